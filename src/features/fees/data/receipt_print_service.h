#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_document.h"
#include "core/printing/print_page_size.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "features/fees/domain/receipt.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class ChallanRepository;

// The printed receipt, read back through the challan repository by its number. It keeps
// what it was built with for its whole life; a settings save builds a new one, which reads
// the profile and the logo again.
class ReceiptPrintService {
public:
    // `logo` is nothing when the school has no logo file.
    ReceiptPrintService(std::shared_ptr<const ChallanRepository> challans, AppSettings settings,
                        SchoolProfile profile, std::optional<QByteArray> logo)
        : m_challans(std::move(challans)),
          m_settings(std::move(settings)),
          m_profile(std::move(profile)),
          m_logo(std::move(logo)) {}

    const std::shared_ptr<const ChallanRepository>& challans() const { return m_challans; }
    const AppSettings& settings() const { return m_settings; }
    const SchoolProfile& profile() const { return m_profile; }
    const std::optional<QByteArray>& logo() const { return m_logo; }

    // The PDF of the receipt as it is stored now, on paper of that size. Throws
    // ChallanPrintException when no payment and no advance carries the number, or when an
    // archive that may hold part of it cannot be read; database errors pass on.
    QByteArray build(const QString& receiptNo, PrintPageSize size) const;
    // The same document before it is written.
    PdfDocument document(const QString& receiptNo, PrintPageSize size) const;

private:
    PdfBlockPtr _header() const;
    static PdfBlockPtr _details(const Receipt& receipt);
    static PdfBlockPtr _lines(const Receipt& receipt);
    static PdfBlockPtr _totals(const Receipt& receipt);
    static PdfBlockPtr _signature();

    std::shared_ptr<const ChallanRepository> m_challans;
    AppSettings m_settings;
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
