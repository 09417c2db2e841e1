#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_document.h"
#include "core/printing/print_page_size.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "features/fees/domain/student_ledger.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class LedgerRepository;

// The printed fee ledger of one student. It keeps what it was built with for its whole life;
// a settings save builds a new one, which reads the profile and the logo again.
class LedgerPrintService {
public:
    // `logo` is nothing when the school has no logo file.
    LedgerPrintService(std::shared_ptr<const LedgerRepository> ledgers, AppSettings settings,
                       SchoolProfile profile, std::optional<QByteArray> logo)
        : m_ledgers(std::move(ledgers)),
          m_settings(std::move(settings)),
          m_profile(std::move(profile)),
          m_logo(std::move(logo)) {}

    const std::shared_ptr<const LedgerRepository>& ledgers() const { return m_ledgers; }
    const AppSettings& settings() const { return m_settings; }
    const SchoolProfile& profile() const { return m_profile; }
    const std::optional<QByteArray>& logo() const { return m_logo; }

    // The PDF of the student's ledger as of now, on paper of that size, with "Page n of m" on
    // every page. Throws ChallanPrintException when the student no longer exists; database
    // errors pass on.
    QByteArray build(qint64 studentId, PrintPageSize size) const;
    // The same document before it is written.
    PdfDocument document(qint64 studentId, PrintPageSize size) const;

private:
    PdfBlockPtr _header() const;
    static PdfBlockPtr _student(const StudentLedger& ledger);
    static PdfBlockPtr _summary(const StudentLedger& ledger);
    static PdfBlockPtr _tableHead();
    static PdfBlockPtr _monthBand(const LedgerMonth& month);
    static PdfBlockPtr _monthTable(const LedgerMonth& month);
    static PdfBlockPtr _grandTotal(const StudentLedger& ledger);
    static PdfBlockPtr _advances(const StudentLedger& ledger);

    std::shared_ptr<const LedgerRepository> m_ledgers;
    AppSettings m_settings;
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
