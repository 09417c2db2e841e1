// Money the school did not keep: Voided Receipts, the Discounts Register, and Cancellations,
// Write-offs and Refunds.

#include "features/reports/data/report_repository.h"

#include "core/fmt.h"
#include "core/money.h"
#include "features/fees/domain/payment_method.h"
#include "features/reports/domain/report_texts.h"

namespace nivora {

namespace {

// Pairs a report row's display cells with its amount as an integer, so the footer total is summed
// from raw values rather than read back from formatted money.
struct AmountLine {
    QStringList cells;
    qint64 amount = 0;
};

// Projection handed to grouped() so it can read a line's cells when grouping on a column.
const QStringList& cellsOf(const AmountLine& line) {
    return line.cells;
}

// Turns the stored source of a discount into its label. "sibling" and "manual" come from
// challan_concessions.source, while "counter" and "unitemised" are the literals the register's
// query gives its other two branches. Any other value is shown as stored rather than blanked.
QString discountKind(const QString& stored) {
    if (stored == QLatin1String("sibling")) {
        return QStringLiteral("Sibling discount");
    }
    if (stored == QLatin1String("manual")) {
        return QStringLiteral("Standing discount");
    }
    if (stored == QLatin1String("counter")) {
        return QStringLiteral("At the counter");
    }
    if (stored == QLatin1String("unitemised")) {
        return QStringLiteral("Standing discount (not itemised)");
    }
    return stored;
}

// Gives the label for an adjustment kind. "refunded" is the literal the refunds branch of the
// adjustments query supplies, the other kinds come from challan_adjustments.kind, and an unknown
// kind passes through unchanged.
QString adjustmentKind(const QString& stored) {
    if (stored == QLatin1String("cancelled")) {
        return QStringLiteral("Challan cancelled");
    }
    if (stored == QLatin1String("written_off")) {
        return QStringLiteral("Written off");
    }
    if (stored == QLatin1String("refunded")) {
        return QStringLiteral("Advance refunded");
    }
    return stored;
}

// Billing months as one number, so a range of months is a BETWEEN.
qint64 monthIndex(const QDate& day) {
    // Consecutive months get consecutive numbers across a year's end: December 2024 is 2024*12+12
    // = 24300 and January 2025 is 24301. This is the same formula the register's query applies to
    // period_year and period_month.
    return static_cast<qint64>(day.year()) * 12 + day.month();
}

}  // namespace

// Lists the receipts voided in the range, ordered by the time of voiding and then by id.
ReportTable ReportRepository::voidedReceipts(Run& run, const QDate& from, const QDate& to) const {
    // substr(voided_at, 1, 10) keeps only the date part of the stored timestamp, so the BETWEEN
    // compares day against day and a receipt voided at any hour of the last day still falls
    // inside.
    const QList<AmountLine> lines = query(
        run,
        [](const Statement& row, const QString&) {
            const qint64 amount = row.integer(QStringLiteral("amount"));
            const qint64 discounts = row.integer(QStringLiteral("discounts"));
            // An empty method stays blank instead of being read through PaymentMethod::fromDb, a
            // receipt with no number shows "Unnumbered", and a zero discount leaves its cell empty
            // rather than printing a zero amount.
            const QString method = row.text(QStringLiteral("method"));
            return AmountLine{
                {ReportTexts::entered(row.optionalText(QStringLiteral("voided_at"))),
                 row.optionalText(QStringLiteral("receipt_no"))
                     .value_or(QStringLiteral("Unnumbered")),
                 ReportTexts::storedDate(row.text(QStringLiteral("paid_on"))),
                 row.text(QStringLiteral("student_name")), row.text(QStringLiteral("gr_no")),
                 row.text(QStringLiteral("class_name")),
                 method.isEmpty() ? QString() : PaymentMethod::fromDb(method).label(),
                 Money(amount).format(), discounts == 0 ? QString() : Money(discounts).format(),
                 row.text(QStringLiteral("reason")), row.text(QStringLiteral("voided_by"))},
                amount};
        },
        QStringLiteral("SELECT * FROM {db}.voided_receipts"
                       " WHERE substr(voided_at, 1, 10) BETWEEN ? AND ? ORDER BY voided_at, id;"),
        {from, to});

    ReportTable table;
    table.title = ReportKind(ReportKind::voidedReceipts).title();
    table.subtitle = ReportTexts::dateSpan(from, to);
    table.headers = {"Voided on", "Receipt", "Receipt date", "Student", "GR No",    "Class",
                     "Method",    "Amount",  "Discounts",    "Reason",  "Voided by"};
    // Only the receipt amounts are totalled; discounts appear on each row but are not summed.
    qint64 total = 0;
    for (const AmountLine& line : lines) {
        table.rows.append(line.cells);
        total += line.amount;
    }
    // The receipt count goes under Method (column 6), beside the amount total under Amount (column
    // 7).
    table.total = ReportTexts::totals(
        table.headers.size(), {{6, ReportTexts::count(table.rows.size(), QStringLiteral("receipt"),
                                                      QStringLiteral("receipts"))},
                               {7, Money(total).format()}});
    // Amount and Discounts are the numeric columns; Student, Reason and Voided by hold free text.
    table.numericColumns = {7, 8};
    table.freeTextColumns = {3, 9, 10};
    return table;
}

// Lists every discount by the month its challan is billed for. classId narrows the list to one
// class. groupBy chooses the grouping column by month, kind, class or family, and any other choice
// leaves no group column.
ReportTable ReportRepository::concessionRegister(Run& run, const QDate& from, const QDate& to,
                                                 std::optional<qint64> classId,
                                                 GroupBy groupBy) const {
    // Every discount on a challan billed in the range's months: those of standing discounts
    // line by line, those given at the counter, and what remains of the challan's discount
    // total once those and its write-offs are taken off. Write-offs stay in the live data when
    // a session is archived, so they are always read from there: an archived write-off is
    // never mistaken for a discount. The archives are those of the whole months, so a
    // session that ended in the middle of the range's first month still gives that month.
    const DateRange months{QDate(from.year(), from.month(), 1),
                           QDate(to.year(), to.month(), 1).addMonths(1).addDays(-1)};
    // The query's bounds are month indices, not dates. With from 2025-03-15 and to 2025-05-10, the
    // query keeps billing months 24303 to 24305. months widens the same span to 2025-03-01 through
    // 2025-05-31 (June 1 less a day). The class id is appended last, after the two month bounds it
    // follows in the statement.
    QVariantList args{monthIndex(from), monthIndex(to)};
    if (classId) {
        args << *classId;
    }
    // Three branches are stacked: each itemised concession with its stored source, each counter
    // waiver labelled "counter" with "Receipt " and its number as the reason, and one "unitemised"
    // remainder per challan with a concession total. A challan with a total of 1500, itemised
    // concessions of 1000, waivers of 200 and a write-off of 300 leaves a remainder of 0, which
    // x.amount > 0 drops; a write-off of 100 would leave a line of 200. The remainder's item id of
    // 2147483647 sorts it after the challan's itemised lines.
    const QList<AmountLine> lines = query(
        run,
        [](const Statement& row, const QString&) {
            const qint64 amount = row.integer(QStringLiteral("amount"));
            // A student without a family shows "-" in the Family column.
            const std::optional<QString> family = row.optionalText(QStringLiteral("family_name"));
            // The Student cell joins name and GR number as "name (GR)", so the register carries no
            // separate GR column.
            return AmountLine{
                {ReportTexts::billingMonth(
                     static_cast<int>(row.integer(QStringLiteral("period_year"))),
                     static_cast<int>(row.integer(QStringLiteral("period_month")))),
                 row.text(QStringLiteral("full_name")) + QStringLiteral(" (") +
                     row.text(QStringLiteral("gr_no")) + QLatin1Char(')'),
                 row.text(QStringLiteral("class_name")), family.value_or(QStringLiteral("-")),
                 discountKind(row.text(QStringLiteral("kind"))), row.text(QStringLiteral("reason")),
                 row.text(QStringLiteral("charge")), Money(amount).format()},
                amount};
        },
        QStringLiteral(
            "SELECT c.period_year, c.period_month, s.full_name, s.gr_no,"
            " cl.name || ' - ' || cl.section AS class_name, f.name AS family_name,"
            " x.kind, x.reason, x.charge, x.amount"
            " FROM ("
            "  SELECT i.challan_id AS challan_id, cc.source AS kind, cc.reason AS reason,"
            "  i.description AS charge, cc.amount AS amount, i.id AS item_id"
            "  FROM {db}.challan_concessions cc JOIN {db}.challan_items i"
            "  ON i.id = cc.challan_item_id"
            "  UNION ALL"
            "  SELECT i.challan_id, 'counter', 'Receipt ' || COALESCE(w.receipt_no, ''),"
            "  i.description, w.amount, i.id"
            "  FROM {db}.payment_waivers w JOIN {db}.challan_items i"
            "  ON i.id = w.challan_item_id"
            "  UNION ALL"
            "  SELECT ch.id, 'unitemised', NULL, 'Not itemised',"
            "  ch.concession_total"
            "  - COALESCE((SELECT SUM(cc.amount) FROM {db}.challan_concessions cc"
            "   JOIN {db}.challan_items i ON i.id = cc.challan_item_id"
            "   WHERE i.challan_id = ch.id), 0)"
            "  - COALESCE((SELECT SUM(w.amount) FROM {db}.payment_waivers w"
            "   JOIN {db}.challan_items i ON i.id = w.challan_item_id"
            "   WHERE i.challan_id = ch.id), 0)"
            "  - COALESCE((SELECT SUM(a.amount) FROM main.challan_adjustments a"
            "   WHERE a.kind = 'written_off' AND a.challan_no = ch.challan_no"
            "   AND a.student_id = ch.student_id AND a.period_year = ch.period_year"
            "   AND a.period_month = ch.period_month), 0),"
            "  2147483647"
            "  FROM {db}.challans ch WHERE ch.concession_total > 0"
            " ) x JOIN {db}.challans c ON c.id = x.challan_id"
            " JOIN {db}.students s ON s.id = c.student_id"
            " JOIN {db}.classes cl ON cl.id = s.class_id"
            " LEFT JOIN {db}.families f ON f.id = s.family_id"
            " WHERE x.amount > 0 AND c.period_year * 12 + c.period_month BETWEEN ? AND ? %1"
            "ORDER BY c.period_year, c.period_month, s.full_name, c.id, x.item_id;")
            .arg(classFilter(classId)),
        args, months);

    // The indexes point into the headers below: Month 0, Class 2, Family 3, Kind 4.
    std::optional<int> groupColumn;
    if (groupBy == GroupBy::month) {
        groupColumn = 0;
    } else if (groupBy == GroupBy::kind) {
        groupColumn = 4;
    } else if (groupBy == GroupBy::klass) {
        groupColumn = 2;
    } else if (groupBy == GroupBy::family) {
        groupColumn = 3;
    }
    ReportTable table;
    table.title = ReportKind(ReportKind::concessionRegister).title();
    table.headers = {"Month", "Student", "Class", "Family", "Kind", "Reason", "Charge", "Amount"};
    // "by month billed" tells the reader that the range selects challans by billing month, not by
    // when a discount was given.
    QStringList subtitle{Fmt::monthYear(from) + QStringLiteral(" to ") + Fmt::monthYear(to) +
                         QStringLiteral(", by month billed")};
    // With a class filter every row belongs to that class, so the first row's Class cell names it;
    // an empty result adds no class name.
    if (classId && !lines.isEmpty()) {
        subtitle << lines.constFirst().cells.at(2);
    }
    table.subtitle = ReportTexts::subtitle(subtitle);
    qint64 total = 0;
    // The total is summed in the same pass that fills the rows, from the integer amounts rather
    // than the formatted cells.
    for (const AmountLine& line : grouped(lines, groupColumn, cellsOf, groupBy)) {
        table.rows.append(line.cells);
        total += line.amount;
    }
    // The discount count goes under Charge (column 6) and the summed amount under Amount (column
    // 7).
    table.total = ReportTexts::totals(
        table.headers.size(), {{6, ReportTexts::count(table.rows.size(), QStringLiteral("discount"),
                                                      QStringLiteral("discounts"))},
                               {7, Money(total).format()}});
    table.numericColumns = {7};
    // Family, Reason and Charge hold free text; Amount is the only numeric column.
    table.freeTextColumns = {3, 5, 6};
    table.groupColumn = groupColumn;
    return table;
}

// Merges challan adjustments, filtered on the date part of done_at, with advance refunds, filtered
// on refunded_on. ORDER BY 1 sorts both kinds together on the time column.
ReportTable ReportRepository::adjustments(Run& run, const QDate& from, const QDate& to) const {
    // A refund's time is its created_at, or its refunded_on when that is null, and its reference
    // is the receipt number of its credit, or empty. The from/to pair is bound twice, once for
    // each branch's BETWEEN.
    const QList<AmountLine> lines = query(
        run,
        [](const Statement& row, const QString&) {
            const qint64 amount = row.integer(QStringLiteral("amount"));
            return AmountLine{
                {ReportTexts::entered(row.optionalText(QStringLiteral("at"))),
                 adjustmentKind(row.text(QStringLiteral("kind"))), row.text(QStringLiteral("ref")),
                 row.text(QStringLiteral("student_name")), row.text(QStringLiteral("gr_no")),
                 row.text(QStringLiteral("class_name")), Money(amount).format(),
                 row.text(QStringLiteral("reason")), row.text(QStringLiteral("who"))},
                amount};
        },
        QStringLiteral(
            "SELECT done_at AS at, kind, challan_no AS ref, student_name, gr_no, class_name,"
            " amount, reason, done_by AS who FROM {db}.challan_adjustments"
            " WHERE substr(done_at, 1, 10) BETWEEN ? AND ?"
            " UNION ALL"
            " SELECT COALESCE(r.created_at, r.refunded_on), 'refunded',"
            " COALESCE(a.receipt_no, ''), s.full_name, s.gr_no,"
            " cl.name || ' - ' || cl.section, r.amount, r.reason, r.refunded_by"
            " FROM {db}.advance_refunds r JOIN {db}.advance_credits a ON a.id = r.credit_id"
            " JOIN {db}.students s ON s.id = r.student_id"
            " JOIN {db}.classes cl ON cl.id = s.class_id"
            " WHERE r.refunded_on BETWEEN ? AND ?"
            " ORDER BY 1;"),
        {from, to, from, to}, DateRange{from, to});

    ReportTable table;
    table.title = ReportKind(ReportKind::adjustments).title();
    table.subtitle = ReportTexts::dateSpan(from, to);
    table.headers = {"Done on", "What",   "Challan / receipt", "Student", "GR No", "Class",
                     "Amount",  "Reason", "Approved by"};
    qint64 total = 0;
    for (const AmountLine& line : lines) {
        table.rows.append(line.cells);
        total += line.amount;
    }
    // The entry count goes under Class (column 5) and the amount total under Amount (column 6).
    table.total = ReportTexts::totals(
        table.headers.size(), {{5, ReportTexts::count(table.rows.size(), QStringLiteral("entry"),
                                                      QStringLiteral("entries"))},
                               {6, Money(total).format()}});
    table.numericColumns = {6};
    // Student, Reason and Approved by are the free-text columns.
    table.freeTextColumns = {3, 7, 8};
    return table;
}

}  // namespace nivora
