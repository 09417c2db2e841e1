#pragma once

#include "core/printing/pdf_page_format.h"
#include "core/printing/print_page_size.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the preview of one printed fee document gives the preview pane: its title, the file
// name offered for printing and saving, the paper it starts on and the document itself. The
// document is built afresh through the print service every time the pane asks for it, with
// the service read at that moment; a failure passes on to the pane, which shows its sentence
// in place of the pages.
class FeePreview {
public:
    // The PDF bytes of the document on paper of that size.
    using Build = std::function<QByteArray(PrintPageSize size)>;

    // One challan; it starts on the paper the challan layout setting names, read once here,
    // and A5 gives the compact challan.
    static FeePreview challan(CoreProviders& core, FeeProviders& fees, qint64 challanId,
                              const QString& challanNo);
    // One receipt, starting on A5.
    static FeePreview receipt(FeeProviders& fees, const QString& receiptNo);
    // One student's fee ledger, starting on A4.
    static FeePreview ledger(FeeProviders& fees, qint64 studentId, const QString& studentName);

    const QString& title() const { return m_title; }
    // A base name every desktop accepts, whatever the number or name it is made from holds.
    const QString& fileName() const { return m_fileName; }
    PrintPageSize startingSize() const { return m_startingSize; }
    // The size a page format that matches none of the three is built for.
    PrintPageSize fallbackSize() const { return m_fallbackSize; }
    // "A4 (full page)", "A5 (half of A4)" and "US Letter" with their page formats.
    static QList<std::pair<QString, PdfPageFormat>> formats();

    // The document for the page format the pane asks for.
    QByteArray build(const PdfPageFormat& format) const;

private:
    FeePreview(QString title, QString fileName, PrintPageSize startingSize,
               PrintPageSize fallbackSize, Build build);

    QString m_title;
    QString m_fileName;
    PrintPageSize m_startingSize;
    PrintPageSize m_fallbackSize;
    Build m_build;
};

}  // namespace nivora
