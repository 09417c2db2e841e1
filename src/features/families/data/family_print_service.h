#pragma once

#include "core/academics/academics_repository.h"
#include "core/printing/pdf_block.h"
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_width.h"
#include "core/printing/print_page_size.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "features/families/data/family_repository.h"
#include "features/families/domain/family_bill.h"
#include "features/families/domain/family_statement.h"
#include "features/fees/data/challan_repository.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

class Clock;
class Database;

// The family documents on paper: a household's challan sheet for one month (all of a
// month's sheets in one document) and its statement over a range of months. It keeps the
// settings, profile and logo it was built with for its whole life; every call reads the
// database afresh through stores of its own over the connection. A family or child that is
// gone raises ChallanPrintException where nothing is left to print; database errors pass on.
class FamilyPrintService {
public:
    // `logo` is nothing when the school has no logo file. "Printed on" reads `clock`.
    FamilyPrintService(Database& database, const Clock& clock, AppSettings settings,
                       SchoolProfile profile, std::optional<QByteArray> logo);

    const AppSettings& settings() const { return m_settings; }
    const SchoolProfile& profile() const { return m_profile; }
    const std::optional<QByteArray>& logo() const { return m_logo; }

    // The family's sheet for the month of `month` (any day of it); nothing when the family is
    // gone. A child is listed when billed for the month, when it still owes for earlier
    // months, or when it is active.
    std::optional<FamilyBill> billFor(qint64 familyId, const QDate& month) const;
    // The families with a child billed for the month of `month`, by name without regard to
    // case.
    QList<qint64> familiesBilledIn(const QDate& month) const;
    // The first day of the latest month any child of the family was billed for; nothing when
    // none was.
    std::optional<QDate> latestBilledMonth(qint64 familyId) const;

    // One sheet per family, each on pages of its own, in the order given, for the month of
    // `month`; families gone or listing no child are left out. Throws ChallanPrintException
    // when no sheet is left.
    QByteArray buildChallans(const QList<qint64>& familyIds, const QDate& month,
                             PrintPageSize size) const;
    QByteArray buildChallan(qint64 familyId, const QDate& month, PrintPageSize size) const;
    // The same documents before they are written.
    PdfDocument challansDocument(const QList<qint64>& familyIds, const QDate& month,
                                 PrintPageSize size) const;

    // The family's statement from the month of `first` to the month of `last`, both included,
    // as read now; nothing when the family is gone. A child is listed when billed in the
    // period or owing today, whatever its status.
    std::optional<FamilyStatement> statementFor(qint64 familyId, const QDate& first,
                                                const QDate& last) const;
    // With "Page n of m" on every page. Throws ChallanPrintException when the family is gone.
    QByteArray buildStatement(qint64 familyId, const QDate& first, const QDate& last,
                              PrintPageSize size) const;
    PdfDocument statementDocument(qint64 familyId, const QDate& first, const QDate& last,
                                  PrintPageSize size) const;

private:
    // Class id to "One - A".
    using ClassLabels = QHash<qint64, QString>;

    const FamilyRepository& _families() const { return m_families; }
    ClassLabels _classLabels() const;
    std::optional<FamilyBill> _billFor(qint64 familyId, const QDate& month,
                                       const ClassLabels& labels) const;

    // The logo decoded once for a document, so its sheets share one picture; null when none
    // is shown.
    PdfBlockPtr _logo() const;
    PdfBlockPtr _header(const QString& title, const PdfBlockPtr& logo) const;
    PdfBlockPtr _challanPage(const FamilyBill& bill, const QDateTime& printedAt,
                             const PdfBlockPtr& logo) const;
    static PdfBlockPtr _billDetails(const FamilyBill& bill, const QDateTime& printedAt);
    static PdfBlockPtr _childrenTable(const FamilyBill& bill);
    static PdfBlockPtr _chargesThisMonth(const FamilyBill& bill);
    static PdfBlockPtr _cutLine();
    static PdfBlockPtr _officeCopy(const FamilyBill& bill);
    PdfBlockPtr _statementPage(const FamilyStatement& statement, const PdfBlockPtr& logo) const;
    static PdfBlockPtr _statementChild(const StatementChild& child);
    // A table with every line drawn, its head row filled and in bold, not repeated on later
    // pages, and an optional total row filled lighter: the family documents' tables. The
    // first `leftAligned` columns are aligned left, the others right.
    static PdfBlockPtr _table(const QStringList& headers, int leftAligned,
                              const QList<QStringList>& rows, const QList<qreal>& widths,
                              const std::optional<QStringList>& total = std::nullopt);
    // The text, "-" when there is none or it is blank.
    static QString _orDash(const std::optional<QString>& text);
    // The amount as money, "-" for zero or for no challan.
    static QString _amount(const std::optional<Money>& amount);

    Database& m_database;
    AppSettings m_settings;
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
    FamilyRepository m_families;
    ChallanRepository m_challans;
    AcademicsRepository m_academics;
};

}  // namespace nivora
