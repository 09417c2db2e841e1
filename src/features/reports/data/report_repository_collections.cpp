// What came in, who owes, and how each class stands: the Daily Fee Collection Report, the Fee
// Defaulter List and the Class Wise Fee Report.

#include "features/reports/data/report_repository.h"

#include "core/fmt.h"
#include "core/money.h"
#include "features/fees/data/cash_collected.h"
#include "features/fees/domain/aging_bucket.h"
#include "features/fees/domain/challan_status.h"
#include "features/fees/domain/payment_method.h"
#include "features/reports/domain/report_texts.h"
#include "features/students/domain/student_status.h"

namespace nivora {

namespace {

// Pairs a row's display cells with its amount as an integer, so the footer total is summed without
// parsing formatted money.
struct AmountRow {
    QStringList cells;
    qint64 amount = 0;
};

// Projection grouped() uses to read a row's cells when grouping.
const QStringList& cellsOf(const AmountRow& row) {
    return row.cells;
}

}  // namespace

// Wraps CashCollected::movements() as subquery x. The challan join is a LEFT JOIN because a
// movement may have no challan, so the student comes from the movement first and from the challan
// second. challan_no falls back to the movement's entry text. WHERE 1 is always true, which lets
// the class filter follow it either way. ORDER BY 1 sorts on the day.
ReportTable ReportRepository::dailyCollection(Run& run, const QDate& from, const QDate& to,
                                              std::optional<qint64> classId,
                                              GroupBy groupBy) const {
    // Every movement of cash the dashboard counts, with who it came from; the challan's
    // number for a payment, "Advance" or "Refund" for the others.
    const QString sql =
        QStringLiteral("SELECT x.day AS paid_on, x.amount, x.method, x.reference, x.received_by,"
                       " x.created_at, COALESCE(c.challan_no, x.entry) AS challan_no,"
                       " s.full_name, s.gr_no, cl.name || ' - ' || cl.section AS class_name"
                       " FROM (") +
        CashCollected::movements() +
        QStringLiteral(") x LEFT JOIN {db}.challans c ON c.id = x.challan_id"
                       " JOIN {db}.students s ON s.id = COALESCE(x.student_id, c.student_id)"
                       " JOIN {db}.classes cl ON cl.id = s.class_id"
                       " WHERE 1 %1ORDER BY 1;")
            .arg(classFilter(classId));
    // The movements subquery's own arguments come first, matching where its placeholders sit in
    // the statement; the class id follows them.
    QVariantList args = CashCollected::arguments(from, to);
    if (classId) {
        args << *classId;
    }
    const QList<AmountRow> rows = query(
        run,
        [](const Statement& row, const QString&) {
            const qint64 amount = row.integer(QStringLiteral("amount"));
            // Date is the day of the movement and Entered on is the time it was recorded; the
            // method's label comes through PaymentMethod::fromDb.
            return AmountRow{
                {ReportTexts::storedDate(row.text(QStringLiteral("paid_on"))),
                 ReportTexts::entered(row.optionalText(QStringLiteral("created_at"))),
                 row.text(QStringLiteral("challan_no")), row.text(QStringLiteral("gr_no")),
                 row.text(QStringLiteral("full_name")), row.text(QStringLiteral("class_name")),
                 PaymentMethod::fromDb(row.text(QStringLiteral("method"))).label(),
                 row.text(QStringLiteral("reference")), row.text(QStringLiteral("received_by")),
                 Money(amount).format()},
                amount};
        },
        sql, args, DateRange{from, to});

    // Class is column 5 and Method column 6; any other GroupBy leaves no group column.
    std::optional<int> groupColumn;
    if (groupBy == GroupBy::klass) {
        groupColumn = 5;
    } else if (groupBy == GroupBy::method) {
        groupColumn = 6;
    }
    ReportTable table;
    table.title = ReportKind(ReportKind::dailyCollection).title();
    table.headers = {"Date",  "Entered on", "Challan",   "GR No",       "Student",
                     "Class", "Method",     "Reference", "Received by", "Amount"};
    QStringList subtitle{ReportTexts::dateSpan(from, to)};
    // Under a class filter, the first row's Class cell (column 5) names the class in the subtitle.
    if (classId && !rows.isEmpty()) {
        subtitle << rows.constFirst().cells.at(5);
    }
    table.subtitle = ReportTexts::subtitle(subtitle);
    qint64 total = 0;
    for (const AmountRow& row : grouped(rows, groupColumn, cellsOf, groupBy)) {
        table.rows.append(row.cells);
        total += row.amount;
    }
    // The entry count goes under Received by (column 8) and the amount total under Amount (column
    // 9).
    table.total = ReportTexts::totals(
        table.headers.size(), {{8, ReportTexts::count(table.rows.size(), QStringLiteral("entry"),
                                                      QStringLiteral("entries"))},
                               {9, Money(total).format()}});
    table.numericColumns = {9};
    // Student, Reference and Received by hold free text.
    table.freeTextColumns = {4, 7, 8};
    table.groupColumn = groupColumn;
    return table;
}

// Produces one row per student with a positive balance on an overdue challan, largest outstanding
// first. Only the date part of today is used.
ReportTable ReportRepository::defaulters(Run& run, const QDateTime& today,
                                         std::optional<qint64> classId, GroupBy groupBy) const {
    struct Defaulter {
        QStringList cells;
        qint64 outstanding = 0;
    };
    const QDate day = today.date();
    // The day binds to b.due_date < ?, so a challan due today is not counted yet. The class id,
    // when given, binds after it.
    QVariantList args{day};
    if (classId) {
        args << *classId;
    }
    // Only challans whose due date has passed; students of every status, also those already
    // off the roll, since what they owe is still owed.
    const QList<Defaulter> rows = query(
        run,
        [&day](const Statement& row, const QString&) {
            // Outstanding, the unpaid count and the oldest due date are per student, from SUM,
            // COUNT and MIN over that student's overdue balances. Both Days and Aging are measured
            // from the oldest due date to day.
            const qint64 outstanding = row.integer(QStringLiteral("outstanding"));
            const QString oldestText = row.text(QStringLiteral("oldest_due"));
            const QDate oldestDue = QDate::fromString(oldestText, Qt::ISODate);
            QString name = row.text(QStringLiteral("full_name"));
            const StudentStatus status = StudentStatus::fromDb(row.text(QStringLiteral("status")));
            // A student no longer on the roll gets the status label in brackets after the name,
            // which shows why a former student is still listed.
            if (!status.isOnRoll()) {
                name += QStringLiteral(" (") + status.label() + QLatin1Char(')');
            }
            const std::optional<QString> family = row.optionalText(QStringLiteral("family_name"));
            const std::optional<QString> phone = row.optionalText(QStringLiteral("guardian_phone"));
            // A missing phone leaves the cell blank and a missing family shows "-".
            return Defaulter{
                {row.text(QStringLiteral("gr_no")), row.text(QStringLiteral("roll_no")), name,
                 row.text(QStringLiteral("father_name")), family.value_or(QStringLiteral("-")),
                 row.text(QStringLiteral("class_name")), phone ? Fmt::phone(*phone) : QString(),
                 QString::number(row.integer(QStringLiteral("unpaid"))),
                 QString::number(overdueDays(oldestDue, day)),
                 agingBucket(Money(outstanding), oldestDue, day).label(),
                 Money(outstanding).format()},
                outstanding};
        },
        QStringLiteral(
            "SELECT s.gr_no, s.roll_no, s.full_name, s.father_name, s.guardian_phone, s.status,"
            " cl.name || ' - ' || cl.section AS class_name, SUM(b.balance) outstanding,"
            " COUNT(*) unpaid, MIN(b.due_date) oldest_due, f.name family_name"
            " FROM {db}.challan_balances b JOIN {db}.students s ON s.id = b.student_id"
            " JOIN {db}.classes cl ON cl.id = s.class_id"
            " LEFT JOIN {db}.families f ON f.id = s.family_id"
            " WHERE b.balance > 0 AND b.due_date < ? %1"
            "GROUP BY s.id ORDER BY outstanding DESC;")
            .arg(classFilter(classId)),
        args);

    // Class is column 5, Aging column 9 and Family column 4.
    std::optional<int> groupColumn;
    if (groupBy == GroupBy::klass) {
        groupColumn = 5;
    } else if (groupBy == GroupBy::aging) {
        groupColumn = 9;
    } else if (groupBy == GroupBy::family) {
        groupColumn = 4;
    }
    ReportTable table;
    table.title = ReportKind(ReportKind::defaulterList).title();
    table.headers = {"GR No", "Roll",     "Student", "Father", "Family",     "Class",
                     "Phone", "Challans", "Days",    "Aging",  "Outstanding"};
    QStringList subtitle{QStringLiteral("As at ") + Fmt::date(day)};
    if (classId && !rows.isEmpty()) {
        subtitle << rows.constFirst().cells.at(5);
    }
    table.subtitle = ReportTexts::subtitle(subtitle);
    qint64 total = 0;
    for (const Defaulter& row : grouped(
             rows, groupColumn, [](const Defaulter& row) { return row.cells; }, groupBy)) {
        table.rows.append(row.cells);
        total += row.outstanding;
    }
    // The defaulter count goes under Aging (column 9) and the outstanding total under Outstanding
    // (column 10).
    table.total =
        ReportTexts::totals(table.headers.size(),
                            {{9, ReportTexts::count(table.rows.size(), QStringLiteral("defaulter"),
                                                    QStringLiteral("defaulters"))},
                             {10, Money(total).format()}});
    // Challans, Days and Outstanding are numeric, and the Aging column (9) carries the row's tone.
    table.numericColumns = {7, 8, 10};
    table.freeTextColumns = {2, 3, 4};
    table.toneColumn = 9;
    table.groupColumn = groupColumn;
    return table;
}

// Produces one row per class over all billing to date, highest billed first. A challan counts
// under its student's present class. COUNT(DISTINCT b.student_id) counts each student once,
// however many challans they have.
ReportTable ReportRepository::classWise(Run& run) const {
    struct ClassRow {
        QStringList cells;
        qint64 billed = 0;
        qint64 paid = 0;
    };
    // A challan counts under the student's present class.
    const QList<ClassRow> rows = query(
        run,
        [](const Statement& row, const QString&) {
            // A class billed 50000 with 40000 paid shows 10000 outstanding and a rate of
            // ReportTexts::percent(40000, 50000).
            const qint64 billed = row.integer(QStringLiteral("billed"));
            const qint64 paid = row.integer(QStringLiteral("paid"));
            return ClassRow{{row.text(QStringLiteral("class_name")),
                             QString::number(row.integer(QStringLiteral("students"))),
                             QString::number(row.integer(QStringLiteral("challans"))),
                             Money(billed).format(), Money(paid).format(),
                             Money(billed - paid).format(), ReportTexts::percent(paid, billed)},
                            billed,
                            paid};
        },
        QStringLiteral("SELECT cl.name || ' - ' || cl.section AS class_name,"
                       " COUNT(DISTINCT b.student_id) students, COUNT(*) challans,"
                       " COALESCE(SUM(b.net_payable), 0) billed, COALESCE(SUM(b.paid), 0) paid"
                       " FROM {db}.challan_balances b JOIN {db}.students s ON s.id = b.student_id"
                       " JOIN {db}.classes cl ON cl.id = s.class_id"
                       " GROUP BY cl.id ORDER BY billed DESC;"));

    ReportTable table;
    table.title = ReportKind(ReportKind::classWise).title();
    table.subtitle = QStringLiteral("All billing to date");
    table.headers = {"Class", "Students", "Challans", "Billed", "Collected", "Outstanding", "Rate"};
    // The grand totals are summed from the raw per-class amounts, not from the formatted cells.
    qint64 billed = 0;
    qint64 paid = 0;
    for (const ClassRow& row : rows) {
        table.rows.append(row.cells);
        billed += row.billed;
        paid += row.paid;
    }
    // The overall rate shows "-" when nothing is billed, so percent() is never given a zero total
    // here.
    table.total = ReportTexts::totals(
        table.headers.size(),
        {{3, Money(billed).format()},
         {4, Money(paid).format()},
         {5, Money(billed - paid).format()},
         {6, billed == 0 ? QStringLiteral("-") : ReportTexts::percent(paid, billed)}});
    table.numericColumns = {1, 2, 3, 4, 5, 6};
    return table;
}

}  // namespace nivora
