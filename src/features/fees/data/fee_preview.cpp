/*
 * Describes the previews of challans, receipts and ledgers. Each factory fixes a title, a
 * SafeFileName-built name ending in .pdf, the starting and fallback paper, and a closure that asks
 * the matching print service for the bytes. build maps the pane's page format to a paper size,
 * using the fallback when none matches, and calls that closure, so every request makes the
 * document again.
 */
#include "features/fees/data/fee_preview.h"

#include "core/core_providers.h"
#include "core/utils/safe_file_name.h"
#include "features/fees/data/fee_providers.h"

#include <exception>

namespace nivora {

namespace {

const QString pdf = QStringLiteral(".pdf");

}  // namespace

FeePreview::FeePreview(QString title, QString fileName, PrintPageSize startingSize,
                       PrintPageSize fallbackSize, Build build)
    : m_title(std::move(title)),
      m_fileName(std::move(fileName)),
      m_startingSize(startingSize),
      m_fallbackSize(fallbackSize),
      m_build(std::move(build)) {}

FeePreview FeePreview::challan(CoreProviders& core, FeeProviders& fees, qint64 challanId,
                               const QString& challanNo) {
    // Settings that cannot be read leave the challan on A4; building it then shows why.
    PrintPageSize startingSize = PrintPageSize::a4;
    try {
        startingSize = PrintPageSize::fromDb(core.appSettingsProvider.read().challanPageFormat());
    } catch (const std::exception&) {
    }
    // The starting size is also the fallback, so a page format matching no paper builds the
    // challan on the paper the layout setting named.
    return FeePreview(QStringLiteral("Print preview: ") + challanNo,
                      SafeFileName::from(QStringLiteral("Challan-") + challanNo, pdf), startingSize,
                      startingSize, [&fees, challanId](PrintPageSize size) {
                          // fees is captured by reference and the service provider is read at each
                          // call, so a rebuilt service is used; the FeeProviders must outlive the
                          // preview.
                          return fees.challanPrintServiceProvider.read()->build(challanId, size);
                      });
}

FeePreview FeePreview::receipt(FeeProviders& fees, const QString& receiptNo) {
    return FeePreview(QStringLiteral("Receipt: ") + receiptNo,
                      SafeFileName::from(QStringLiteral("Receipt-") + receiptNo, pdf),
                      PrintPageSize::a5, PrintPageSize::a5, [&fees, receiptNo](PrintPageSize size) {
                          // The receipt number is captured by value, so the preview keeps its own
                          // copy.
                          return fees.receiptPrintServiceProvider.read()->build(receiptNo, size);
                      });
}

FeePreview FeePreview::ledger(FeeProviders& fees, qint64 studentId, const QString& studentName) {
    return FeePreview(QStringLiteral("Fee ledger: ") + studentName,
                      SafeFileName::from(QStringLiteral("Fee-ledger-") + studentName, pdf),
                      PrintPageSize::a4, PrintPageSize::a4, [&fees, studentId](PrintPageSize size) {
                          return fees.ledgerPrintServiceProvider.read()->build(studentId, size);
                      });
}

QList<std::pair<QString, PdfPageFormat>> FeePreview::formats() {
    return PrintPageSize::pageFormatChoices();
}

QByteArray FeePreview::build(const PdfPageFormat& format) const {
    return m_build(PrintPageSize::fromPdfFormat(format, m_fallbackSize));
}

}  // namespace nivora
