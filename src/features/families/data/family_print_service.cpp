/*
 * Turns stored families and challans into printable PDF documents. Per family, the month sheet is
 * built as a FamilyBill from the family's members, each child's challan for that month, its items
 * and its earlier arrears. The statement is built as a FamilyStatement from each child's challans
 * in a range of months plus everything it still owes. challansDocument and statementDocument lay
 * these out as PdfSections, one per family. The build methods only write those documents to PDF
 * bytes. Class labels, the logo and the printed time are read once per document and shared by all
 * of its sheets.
 */
#include "features/families/data/family_print_service.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/printing/pdf_section.h"
#include "core/printing/print_look.h"
#include "core/utils/clock.h"
#include "features/families/domain/month_range_choice.h"
#include "features/fees/domain/challan_print_exception.h"

namespace nivora {

namespace {

// What the child still owes on these challans: each counted only while something is due, so
// an overpaid month never lowers another's debt.
Money positiveBalances(const QList<Challan>& challans) {
    // For example, balances of 500, -200 and 300 sum to 800, not 600. The overpaid month adds
    // nothing.
    Money sum;
    for (const Challan& challan : challans) {
        if (challan.balance() > Money()) {
            sum += challan.balance();
        }
    }
    return sum;
}

}  // namespace

// The repositories are built here over the same database and clock, so every later read goes
// through them.
FamilyPrintService::FamilyPrintService(Database& database, const Clock& clock, AppSettings settings,
                                       SchoolProfile profile, std::optional<QByteArray> logo)
    : m_database(database),
      m_settings(std::move(settings)),
      m_profile(std::move(profile)),
      m_logo(std::move(logo)),
      m_families(database, clock),
      m_challans(database, clock),
      m_academics(database) {}

FamilyPrintService::ClassLabels FamilyPrintService::_classLabels() const {
    ClassLabels labels;
    for (const SchoolClass& schoolClass : m_academics.classes()) {
        // Keyed by class id, with 0 for a class without one. A child whose class is missing gets
        // an empty label later.
        labels.insert(schoolClass.id.value_or(0), schoolClass.label());
    }
    return labels;
}

std::optional<FamilyBill> FamilyPrintService::billFor(qint64 familyId, const QDate& month) const {
    // Reads the class labels for this one call. challansDocument reads them once and passes them
    // to _billFor for every family.
    return _billFor(familyId, month, _classLabels());
}

std::optional<FamilyBill> FamilyPrintService::_billFor(qint64 familyId, const QDate& month,
                                                       const ClassLabels& labels) const {
    std::optional<Family> family = _families().byId(familyId);
    if (!family) {
        return std::nullopt;
    }
    // Any day of the month is turned into its first day, and both challan queries use that year
    // and month.
    FamilyBill bill{.family = std::move(*family), .month = MonthRangeChoice::firstOfMonth(month)};
    for (const Student& child : _families().members(familyId)) {
        // The month's challan and the positive balances before it, read as two answers rather
        // than every challan of the child: the month's sheets of a whole school read thousands.
        const qint64 studentId = child.id().value_or(0);
        std::optional<Challan> challan =
            m_challans.forStudentPeriod(studentId, bill.month.year(), bill.month.month());
        const Money earlierDue =
            m_challans.arrearsFor(studentId, bill.month.year(), bill.month.month());
        // A child off the roll, or kept off billing, is listed only while it has something on
        // the sheet; an active child always is, so a missed bill shows.
        if (!challan && earlierDue.isZero() && child.status() != StudentStatus::active) {
            continue;
        }
        QList<ChallanItem> items =
            challan ? m_challans.itemsFor(challan->id) : QList<ChallanItem>();
        bill.rows.append(FamilyBillRow{.student = child,
                                       .classLabel = labels.value(child.classId()),
                                       .challan = std::move(challan),
                                       .items = std::move(items),
                                       .earlier = earlierDue});
    }
    return bill;
}

QList<qint64> FamilyPrintService::familiesBilledIn(const QDate& month) const {
    // A family qualifies when at least one of its students has a challan for that year and month.
    // Names are compared without case, and the id keeps equal names in a fixed order.
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT f.id FROM families f WHERE f.id IN (SELECT s.family_id FROM challans c"
        "  JOIN students s ON s.id = c.student_id"
        "  WHERE c.period_year = ? AND c.period_month = ?)"
        " ORDER BY f.name COLLATE NOCASE, f.id;"));
    rows.bindAll(month.year(), month.month());
    QList<qint64> ids;
    while (rows.step()) {
        ids.append(rows.integer(QStringLiteral("id")));
    }
    return ids;
}

std::optional<QDate> FamilyPrintService::latestBilledMonth(qint64 familyId) const {
    // Each month is encoded as year * 12 + month - 1 so that MAX picks the latest. For example,
    // March 2024 gives 24290, which decodes to year 24290 / 12 = 2024 and month 24290 % 12 + 1 =
    // 3.
    Statement row = m_database.prepare(
        QStringLiteral("SELECT MAX(c.period_year * 12 + c.period_month - 1) AS latest"
                       " FROM challans c JOIN students s ON s.id = c.student_id"
                       " WHERE s.family_id = ?;"));
    row.bindAll(familyId);
    // With no challans for the family, MAX yields NULL and the result is nothing.
    if (!row.step() || row.isNull(QStringLiteral("latest"))) {
        return std::nullopt;
    }
    const qint64 latest = row.integer(QStringLiteral("latest"));
    return QDate(static_cast<int>(latest / 12), static_cast<int>(latest % 12) + 1, 1);
}

QByteArray FamilyPrintService::buildChallans(const QList<qint64>& familyIds, const QDate& month,
                                             PrintPageSize size) const {
    return challansDocument(familyIds, month, size).toPdf();
}

QByteArray FamilyPrintService::buildChallan(qint64 familyId, const QDate& month,
                                            PrintPageSize size) const {
    return buildChallans({familyId}, month, size);
}

PdfDocument FamilyPrintService::challansDocument(const QList<qint64>& familyIds, const QDate& month,
                                                 PrintPageSize size) const {
    // The first of the month is fixed here, so the title and every family's bill use the same
    // month.
    const QDate first = MonthRangeChoice::firstOfMonth(month);
    PdfDocument document(QStringLiteral("Family challans ") + Fmt::monthYear(first));
    const ClassLabels labels = _classLabels();
    // One printed time for the whole document, so every sheet shows the same moment.
    const QDateTime printedAt = m_challans.clock().now();
    const PdfBlockPtr logo = _logo();
    bool any = false;
    for (qint64 familyId : familyIds) {
        const std::optional<FamilyBill> bill = _billFor(familyId, first, labels);
        // A gone family or one that lists no child is skipped without error. Only when every
        // family was skipped does the call throw.
        if (!bill || bill->rows.isEmpty()) {
            continue;
        }
        // Every family starts on a page of its own; a long sheet simply runs on.
        PdfSection section(size.pageFormat().withMargins(PrintLook::pageMargins()));
        section.add(_challanPage(*bill, printedAt, logo));
        document.addSection(std::move(section));
        any = true;
    }
    if (!any) {
        // For example, a single id gives "No child in this family has anything for" followed by
        // the month and year.
        throw ChallanPrintException(QStringLiteral("No child in ") +
                                    (familyIds.size() == 1 ? QStringLiteral("this family")
                                                           : QStringLiteral("these families")) +
                                    QStringLiteral(" has anything for ") + Fmt::monthYear(first) +
                                    QStringLiteral("."));
    }
    return document;
}

std::optional<FamilyStatement> FamilyPrintService::statementFor(qint64 familyId, const QDate& first,
                                                                const QDate& last) const {
    std::optional<Family> family = _families().byId(familyId);
    if (!family) {
        return std::nullopt;
    }
    FamilyStatement statement{.family = std::move(*family),
                              .from = MonthRangeChoice::firstOfMonth(first),
                              .to = MonthRangeChoice::firstOfMonth(last)};
    const ClassLabels labels = _classLabels();
    for (const Student& child : _families().members(familyId)) {
        // All of the child's challans are read. Those inside the range, both ends included, are
        // printed, while the outstanding amount counts every challan. A child owing from before
        // the range is therefore still listed.
        const QList<Challan> all = m_challans.forStudent(child.id().value_or(0));
        QList<Challan> inRange;
        for (const Challan& challan : all) {
            if (challan.period() >= statement.from && challan.period() <= statement.to) {
                inRange.append(challan);
            }
        }
        const Money owed = positiveBalances(all);
        if (inRange.isEmpty() && owed.isZero()) {
            continue;
        }
        statement.children.append(StatementChild{.student = child,
                                                 .classLabel = labels.value(child.classId()),
                                                 .challans = std::move(inRange),
                                                 .outstanding = owed});
    }
    // Set after the reads, so it is the moment the statement was put together.
    statement.printedAt = m_challans.clock().now();
    return statement;
}

QByteArray FamilyPrintService::buildStatement(qint64 familyId, const QDate& first,
                                              const QDate& last, PrintPageSize size) const {
    return statementDocument(familyId, first, last, size).toPdf();
}

PdfDocument FamilyPrintService::statementDocument(qint64 familyId, const QDate& first,
                                                  const QDate& last, PrintPageSize size) const {
    const std::optional<FamilyStatement> statement = statementFor(familyId, first, last);
    if (!statement) {
        throw ChallanPrintException(QStringLiteral("This family no longer exists."));
    }
    PdfSection section(size.pageFormat().withMargins(PrintLook::pageMargins()));
    // The page footer is added only to the statement. The challan sheets in challansDocument get
    // none.
    section.footer(PrintLook::pageFooter());
    section.add(_statementPage(*statement, _logo()));
    PdfDocument document(QStringLiteral("Family statement ") + statement->family.name);
    document.addSection(std::move(section));
    return document;
}

}  // namespace nivora
