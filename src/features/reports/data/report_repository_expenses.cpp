// Money out, money in against money out, and birthdays: the Expense Register, Expenses vs
// Collection and the Birthday List.

#include "features/reports/data/report_repository.h"

#include "features/fees/data/cash_collected.h"

#include "core/fmt.h"
#include "core/money.h"
#include "features/fees/domain/payment_method.h"
#include "features/reports/domain/report_texts.h"
#include "features/students/domain/birthday.h"
#include "features/students/domain/birthday_source.h"

#include <QHash>

namespace nivora {

namespace {

// A month's key as the statements give it: "2025-03".
QString monthKey(const QDate& month) {
    // Zero-pads the year to four digits and the month to two: year 2025, month 3 gives "2025-03",
    // the same form as substr(expense_date, 1, 7).
    return QStringLiteral("%1-%2")
        .arg(month.year(), 4, 10, QLatin1Char('0'))
        .arg(month.month(), 2, 10, QLatin1Char('0'));
}

// Sums by month key; a row is a month key and an amount.
QHash<QString, qint64> summed(const QList<std::pair<QString, qint64>>& rows) {
    // A month that appears in several rows has its amounts added together; a month in no row is
    // simply absent from the hash.
    QHash<QString, qint64> sums;
    for (const auto& [key, amount] : rows) {
        sums[key] += amount;
    }
    return sums;
}

// Both monthly queries must name their columns m and t for this reader to work.
std::pair<QString, qint64> monthAmount(const Statement& row, const QString&) {
    return {row.text(QStringLiteral("m")), row.integer(QStringLiteral("t"))};
}

}  // namespace

// Lists expenses dated in the range, by date and then id. The LEFT JOIN keeps an expense with no
// matching category and labels it "Uncategorized".
ReportTable ReportRepository::expenseRegister(Run& run, const QDate& from, const QDate& to,
                                              GroupBy groupBy) const {
    struct ExpenseLine {
        QStringList cells;
        qint64 amount = 0;
    };
    const QList<ExpenseLine> lines = query(
        run,
        [](const Statement& row, const QString&) {
            const qint64 amount = row.integer(QStringLiteral("amount"));
            return ExpenseLine{
                {ReportTexts::storedDate(row.text(QStringLiteral("expense_date"))),
                 ReportTexts::entered(row.optionalText(QStringLiteral("created_at"))),
                 row.text(QStringLiteral("category_name")), row.text(QStringLiteral("paid_to")),
                 PaymentMethod::fromDb(row.text(QStringLiteral("method"))).label(),
                 row.text(QStringLiteral("reference")), Money(amount).format()},
                amount};
        },
        QStringLiteral("SELECT e.expense_date, e.created_at, e.amount, e.paid_to, e.method,"
                       " e.reference, COALESCE(c.name, 'Uncategorized') AS category_name"
                       " FROM {db}.expenses e LEFT JOIN {db}.expense_categories c"
                       " ON c.id = e.category_id WHERE e.expense_date BETWEEN ? AND ?"
                       " ORDER BY e.expense_date, e.id;"),
        {from, to});

    // Only GroupBy::category groups this table, on Category (column 2).
    const std::optional<int> groupColumn =
        groupBy == GroupBy::category ? std::optional<int>(2) : std::nullopt;
    ReportTable table;
    table.title = ReportKind(ReportKind::expenseRegister).title();
    table.subtitle = ReportTexts::dateSpan(from, to);
    table.headers = {"Date", "Entered on", "Category", "Paid to", "Method", "Reference", "Amount"};
    qint64 total = 0;
    for (const ExpenseLine& line : grouped(
             lines, groupColumn, [](const ExpenseLine& line) { return line.cells; }, groupBy)) {
        table.rows.append(line.cells);
        total += line.amount;
    }
    // The expense count goes under Reference (column 5) and the total under Amount (column 6).
    table.total = ReportTexts::totals(
        table.headers.size(), {{5, ReportTexts::count(table.rows.size(), QStringLiteral("expense"),
                                                      QStringLiteral("expenses"))},
                               {6, Money(total).format()}});
    table.numericColumns = {6};
    // Category, Paid to and Reference hold free text.
    table.freeTextColumns = {2, 3, 5};
    table.groupColumn = groupColumn;
    return table;
}

ReportTable ReportRepository::expensesVsCollection(Run& run, const QDate& from,
                                                   const QDate& to) const {
    // Collections come from CashCollected::byMonth() and spending from expenses grouped by the
    // month prefix of expense_date; both are folded into month keys.
    const QHash<QString, qint64> collected =
        summed(query(run, monthAmount, CashCollected::byMonth(),
                     CashCollected::arguments(from, to), DateRange{from, to}));
    const QHash<QString, qint64> spent = summed(
        query(run, monthAmount,
              QStringLiteral("SELECT substr(expense_date, 1, 7) m, SUM(amount) t FROM {db}.expenses"
                             " WHERE expense_date BETWEEN ? AND ? GROUP BY m;"),
              {from, to}));

    ReportTable table;
    table.title = ReportKind(ReportKind::expensesVsCollection).title();
    table.headers = {"Month", "Collected", "Spent", "Net", "Result"};
    qint64 collectedTotal = 0;
    qint64 spentTotal = 0;
    // Every month from from's month through to's month gets a row, including empty ones, since
    // QHash::value gives 0 for an absent key. From 2025-01-20 to 2025-03-05 gives January,
    // February and March. Invalid dates give no rows and zero totals.
    if (from.isValid() && to.isValid()) {
        const QDate last(to.year(), to.month(), 1);
        for (QDate month(from.year(), from.month(), 1); month <= last; month = month.addMonths(1)) {
            const QString key = monthKey(month);
            const qint64 in = collected.value(key);
            const qint64 out = spent.value(key);
            const qint64 net = in - out;
            // A net of exactly zero reads "Level".
            QString result = QStringLiteral("Level");
            if (net > 0) {
                result = QStringLiteral("Surplus");
            } else if (net < 0) {
                result = QStringLiteral("Deficit");
            }
            table.rows.append({ReportTexts::billingMonth(month.year(), month.month()),
                               Money(in).format(), Money(out).format(), Money(net).format(),
                               result});
            collectedTotal += in;
            spentTotal += out;
        }
    }
    const qint64 net = collectedTotal - spentTotal;
    // A shortfall is shown as a positive amount: a net of -1500 prints Money(1500) followed by "
    // short".
    table.subtitle =
        ReportTexts::subtitle({ReportTexts::dateSpan(from, to),
                               net < 0 ? Money(-net).format() + QStringLiteral(" short")
                                       : Money(net).format() + QStringLiteral(" left over")});
    table.total = ReportTexts::totals(table.headers.size(), {{1, Money(collectedTotal).format()},
                                                             {2, Money(spentTotal).format()},
                                                             {3, Money(net).format()}});
    table.numericColumns = {1, 2, 3};
    // The Result column carries each row's tone.
    table.toneColumn = 4;
    return table;
}

// Only students with status 'active' and a stored dob are candidates. birthdaysBetween then keeps
// those whose birthday falls in the range.
ReportTable ReportRepository::birthdayList(Run& run, const QDate& from, const QDate& to,
                                           std::optional<qint64> classId, GroupBy groupBy) const {
    // Only the class id is bound, since the date range is applied in code by birthdaysBetween
    // rather than in SQL.
    QVariantList args;
    if (classId) {
        args << *classId;
    }
    const QList<BirthdaySource> candidates = query(
        run,
        [](const Statement& row, const QString&) {
            return BirthdaySource{
                .id = row.integer(QStringLiteral("id")),
                .name = row.text(QStringLiteral("full_name")),
                .fatherName = row.text(QStringLiteral("father_name")),
                .grNo = row.text(QStringLiteral("gr_no")),
                .className = row.text(QStringLiteral("class_name")),
                .guardianPhone = row.optionalText(QStringLiteral("guardian_phone")),
                // A date of birth that does not read as a date has no birthday to list.
                .dob = QDate::fromString(row.text(QStringLiteral("dob")), Qt::ISODate)};
        },
        QStringLiteral("SELECT s.id, s.full_name, s.father_name, s.gr_no, s.guardian_phone,"
                       " s.dob, cl.name || ' - ' || cl.section AS class_name"
                       " FROM {db}.students s JOIN {db}.classes cl ON cl.id = s.class_id"
                       " WHERE s.status = 'active' AND s.dob IS NOT NULL %1;")
            .arg(classFilter(classId)),
        args);

    QList<QStringList> rows;
    // Turns is the birthday's year less the birth year: a student born in 2015 with a birthday
    // listed in 2025 shows 10.
    for (const Birthday& birthday : birthdaysBetween(candidates, from, to)) {
        rows.append({Fmt::date(birthday.on()), birthday.name(), birthday.fatherName(),
                     birthday.className(), birthday.grNo(), Fmt::date(birthday.dob()),
                     QString::number(birthday.on().year() - birthday.dob().year()),
                     birthday.guardianPhone() ? Fmt::phone(*birthday.guardianPhone()) : QString()});
    }

    const std::optional<int> groupColumn =
        groupBy == GroupBy::klass ? std::optional<int>(3) : std::nullopt;
    ReportTable table;
    table.title = ReportKind(ReportKind::birthdayList).title();
    table.headers = {"Birthday", "Student",       "Father", "Class",
                     "GR No",    "Date of birth", "Turns",  "Guardian phone"};
    QStringList subtitle{ReportTexts::dateSpan(from, to)};
    // Under a class filter, the first row's Class cell (column 3) names the class.
    if (classId && !rows.isEmpty()) {
        subtitle << rows.constFirst().at(3);
    }
    table.subtitle = ReportTexts::subtitle(subtitle);
    // The rows are plain string lists, so the projection returns the row itself.
    table.rows = grouped(
        rows, groupColumn, [](const QStringList& row) { return row; }, groupBy);
    // The student count goes under Guardian phone, the last column; this list has no amount total.
    table.total = ReportTexts::totals(
        table.headers.size(), {{7, ReportTexts::count(table.rows.size(), QStringLiteral("student"),
                                                      QStringLiteral("students"))}});
    // Turns is the only numeric column; Student and Father hold free text.
    table.numericColumns = {6};
    table.freeTextColumns = {1, 2};
    table.groupColumn = groupColumn;
    return table;
}

}  // namespace nivora
