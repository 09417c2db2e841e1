// The reports that follow challans and charges: the Student Fee Ledger, the Student Fee
// Statement, the Fee Register and the Charge Recovery Report.

#include "features/reports/data/report_repository.h"

#include "core/fmt.h"
#include "core/money.h"
#include "features/fees/data/ledger_repository.h"
#include "features/fees/domain/challan_status.h"
#include "features/reports/domain/report_texts.h"

#include <algorithm>

namespace nivora {

namespace {

// One challan or charge line of a report, with the amounts its totals add up.
struct ChallanLine {
    // These are the display cells in header order. The filters below read the status text at a
    // fixed index of this list, so the cell order must match the report's headers.
    QStringList cells;
    // This is the amount due for the line in integer money units, added into the totals row. In
    // the charge recovery report it holds the charge less its concession.
    qint64 payable = 0;
    // This is the amount received against the line, also added into the totals row.
    qint64 paid = 0;
    // Only the charge recovery report sets this, for its owing count and its sort. The other
    // reports, and its own unbilled lines, leave it at zero.
    qint64 balance = 0;
};

// This is the accessor handed to grouped() so it can reach a line's cells while the line keeps its
// amounts.
const QStringList& cellsOf(const ChallanLine& line) {
    return line.cells;
}

// The status is worked out from the row's due date, net payable and paid, set against the given
// day, rather than read from a stored column. So the same challan can read differently on another
// day.
QString statusOf(const Statement& row, const QDate& today) {
    return challanStatus(QDate::fromString(row.text(QStringLiteral("due_date")), Qt::ISODate),
                         Money(row.integer(QStringLiteral("net_payable"))),
                         Money(row.integer(QStringLiteral("paid"))), today)
        .label();
}

// Both period parts are read as 64-bit integers and narrowed to int before being turned into the
// month label.
QString billingMonthOf(const Statement& row) {
    return ReportTexts::billingMonth(static_cast<int>(row.integer(QStringLiteral("period_year"))),
                                     static_cast<int>(row.integer(QStringLiteral("period_month"))));
}

// A totals row of what was due and what came in: "Total", the count at `at`, then the sums
// due, paid and still owed in the three columns after it.
QStringList dueTotals(qsizetype columns, int at, const QString& count, qint64 due, qint64 paid) {
    // For example, with columns 13 and at 5, the count goes in column 5, and due, paid and due
    // less paid go in 6, 7 and 8. The owed total is the difference of the sums, not a sum of each
    // line's stored balance.
    return ReportTexts::totals(columns, {{at, count},
                                         {at + 1, Money(due).format()},
                                         {at + 2, Money(paid).format()},
                                         {at + 3, Money(due - paid).format()}});
}

// This keeps, in their original order, the lines whose status cell passes the filter. The cell is
// fetched through ReportTable::cell rather than indexed directly.
QList<ChallanLine> kept(const QList<ChallanLine>& lines, StatusFilter status, int statusColumn) {
    QList<ChallanLine> result;
    for (const ChallanLine& line : lines) {
        if (status.keeps(ReportTable::cell(line.cells, statusColumn))) {
            result.append(line);
        }
    }
    return result;
}

}  // namespace

// This builds the student's subtitle label from one row of students joined to classes: name,
// father's name, class with section, and GR number.
QString ReportRepository::studentName(Run& run, qint64 studentId) const {
    const QStringList names =
        query(run,
              [](const Statement& row, const QString&) {
                  return row.text(QStringLiteral("full_name")) + QStringLiteral(" s/o ") +
                         row.text(QStringLiteral("father_name")) + QStringLiteral("  |  ") +
                         row.text(QStringLiteral("class_name")) + QStringLiteral("  |  GR ") +
                         row.text(QStringLiteral("gr_no"));
              },
              QStringLiteral("SELECT s.full_name, s.father_name, s.gr_no,"
                             " cl.name || ' - ' || cl.section AS class_name"
                             " FROM {db}.students s JOIN {db}.classes cl ON cl.id = s.class_id"
                             " WHERE s.id = ?;"),
              {studentId});
    // An unknown id, or a student whose class row is gone so the inner join drops it, falls back
    // to the word Student and the bare id instead of failing.
    return names.isEmpty() ? QStringLiteral("Student ") + QString::number(studentId)
                           : names.constFirst();
}

// This runs one query on challan balances for the student, then filters by status, groups and
// totals. The same Run serves both that query and the name lookup for the subtitle.
ReportTable ReportRepository::studentLedger(Run& run, std::optional<qint64> studentId,
                                            const QDateTime& today, StatusFilter status,
                                            GroupBy groupBy) const {
    const QStringList headers = {"Month",   "Challan", "Due",     "Payable",
                                 "Arrears", "Paid",    "Balance", "Status"};
    // With no student chosen, the report asks for one rather than listing every challan. The
    // headers still go along so the empty table keeps its columns.
    if (!studentId) {
        return needsInput(ReportKind::studentLedger,
                          QStringLiteral("Choose a student to run this report."), headers);
    }
    const QDate day = today.date();
    // Far enough back to reach every archived session the school can have.
    const DateRange range{QDate(day.year() - 25, 1, 1), day};
    // The SQL filters only by student and returns lines oldest billing month first. The range is
    // passed to query() alongside it.
    const QList<ChallanLine> lines = query(
        run,
        [&day](const Statement& row, const QString&) {
            const qint64 payable = row.integer(QStringLiteral("net_payable"));
            const qint64 paid = row.integer(QStringLiteral("paid"));
            // The cells follow the eight headers. The Balance cell shows the stored balance, while
            // the line keeps payable and paid so that the totals are derived from them.
            return ChallanLine{
                {billingMonthOf(row), row.text(QStringLiteral("challan_no")),
                 ReportTexts::storedDate(row.text(QStringLiteral("due_date"))),
                 Money(payable).format(), Money(row.integer(QStringLiteral("arrears"))).format(),
                 Money(paid).format(), Money(row.integer(QStringLiteral("balance"))).format(),
                 statusOf(row, day)},
                payable,
                paid};
        },
        QStringLiteral("SELECT b.period_year, b.period_month, b.challan_no, b.due_date,"
                       " b.net_payable, b.paid, b.balance, b.arrears"
                       " FROM {db}.challan_balances b WHERE b.student_id = ?"
                       " ORDER BY b.period_year, b.period_month;"),
        {*studentId}, range);

    // Only status grouping is honoured here, on the Status column at index 7. Any other choice
    // gives no group column.
    const std::optional<int> groupColumn =
        groupBy == GroupBy::status ? std::optional<int>(7) : std::nullopt;
    ReportTable table;
    table.title = ReportKind(ReportKind::studentLedger).title();
    table.headers = headers;
    // The subtitle costs a second query, for the student's name and label.
    QStringList subtitle{studentName(run, *studentId)};
    if (status != StatusFilter::any) {
        subtitle << status.label();
    }
    table.subtitle = ReportTexts::subtitle(subtitle);
    qint64 payable = 0;
    qint64 paid = 0;
    // Filtering comes before grouping, so the totals cover only the kept lines. Both steps use
    // column 7, which must stay the Status cell.
    for (const ChallanLine& line : grouped(kept(lines, status, 7), groupColumn, cellsOf, groupBy)) {
        table.rows.append(line.cells);
        payable += line.payable;
        paid += line.paid;
    }
    // For example, lines payable 5,000 and 3,000 with 6,000 paid give 8,000, 6,000 and 2,000 under
    // Payable, Paid and Balance. Arrears at column 4 gets no total.
    table.total = ReportTexts::totals(headers.size(), {{3, Money(payable).format()},
                                                       {5, Money(paid).format()},
                                                       {6, Money(payable - paid).format()}});
    table.numericColumns = {3, 4, 5, 6};
    table.toneColumn = 7;
    table.groupColumn = groupColumn;
    return table;
}

// This runs no query of its own and ignores the Run: it builds on the ledger repository's view of
// the student as of the given moment.
ReportTable ReportRepository::studentStatement(Run&, std::optional<qint64> studentId,
                                               const QDateTime& today, GroupBy groupBy) const {
    const QStringList headers = {"Month",  "Date",     "Particulars", "Detail",
                                 "Charge", "Received", "Balance"};
    // A repository built without a ledger source gives the same prompt as having no student
    // chosen.
    if (!studentId || !m_ledgers) {
        return needsInput(ReportKind::studentStatement,
                          QStringLiteral("Choose a student to run this report."), headers);
    }
    // When forStudent returns nothing, this is reported to the user as the student being off the
    // roll.
    const std::optional<StudentLedger> ledger = m_ledgers->forStudent(*studentId, today);
    if (!ledger) {
        return needsInput(ReportKind::studentStatement,
                          QStringLiteral("That student is no longer on the roll."), headers);
    }

    // This turns one ledger entry into cells. Late-payment and status notes are appended to the
    // entry's details, joined by " | ". Zero debits or credits and a missing running balance show
    // as blank rather than as zero.
    const auto cells = [](const QString& month, const LedgerEntry& entry) {
        QStringList detail = entry.details;
        if (entry.paidLate) {
            detail << QStringLiteral("cleared arrears");
        }
        if (entry.status) {
            detail << *entry.status;
        }
        return QStringList{month,
                           Fmt::date(entry.date),
                           entry.title,
                           detail.join(QStringLiteral(" | ")),
                           entry.debit.isZero() ? QString() : entry.debit.format(),
                           entry.credit.isZero() ? QString() : entry.credit.format(),
                           entry.balance ? entry.balance->format() : QString()};
    };
    QList<QStringList> rows;
    // Entries are listed month by month in the ledger's order, each tagged with its challan's
    // billing month. Advance credits follow after all months, under the label Advance.
    for (const LedgerMonth& month : ledger->months) {
        const QDate period = month.challan.period();
        const QString monthText = ReportTexts::billingMonth(period.year(), period.month());
        for (const LedgerEntry& entry : month.entries) {
            rows.append(cells(monthText, entry));
        }
    }
    for (const AdvanceCredit& credit : ledger->advances) {
        rows.append(cells(QStringLiteral("Advance"), credit.entry()));
    }

    // Only month grouping applies, on column 0.
    const std::optional<int> groupColumn =
        groupBy == GroupBy::month ? std::optional<int>(0) : std::nullopt;
    ReportTable table;
    table.title = ReportKind(ReportKind::studentStatement).title();
    table.headers = headers;
    table.subtitle = ReportTexts::subtitle({ledger->student.fullName, ledger->student.className,
                                            QStringLiteral("GR ") + ledger->student.grNo,
                                            QStringLiteral("as at ") + Fmt::date(ledger->today)});
    // Rows here are plain string lists, so the accessor just returns each row.
    table.rows = grouped(
        rows, groupColumn, [](const QStringList& row) { return row; }, groupBy);
    // The totals come from the ledger's own sums, not from the rows shown, and the count is of
    // billed months. Advances add rows but not months.
    table.total = ReportTexts::totals(
        headers.size(), {{3, ReportTexts::count(ledger->months.size(), QStringLiteral("month"),
                                                QStringLiteral("months"))},
                         {4, ledger->billed().format()},
                         {5, ledger->paid().format()},
                         {6, ledger->outstanding().format()}});
    table.numericColumns = {4, 5, 6};
    table.freeTextColumns = {2, 3};
    table.groupColumn = groupColumn;
    return table;
}

// This lists challans issued between from and to, optionally for one class, each with its status
// computed against today's date.
ReportTable ReportRepository::feeRegister(Run& run, const QDate& from, const QDate& to,
                                          const QDateTime& today, std::optional<qint64> classId,
                                          StatusFilter status, GroupBy groupBy) const {
    const QDate day = today.date();
    // The bound values run from, to, then the class id when one is given, matching the order of
    // the date BETWEEN and the class filter placed at %1 after it.
    QVariantList args{from, to};
    if (classId) {
        args << *classId;
    }
    const QList<ChallanLine> lines = query(
        run,
        [&day](const Statement& row, const QString&) {
            const qint64 payable = row.integer(QStringLiteral("net_payable"));
            const qint64 paid = row.integer(QStringLiteral("paid"));
            // The cells follow the thirteen headers set below. The computed status sits at index 9
            // and the billing month at 10, both after the money columns.
            return ChallanLine{
                {row.text(QStringLiteral("challan_no")),
                 ReportTexts::storedDate(row.text(QStringLiteral("issue_date"))),
                 ReportTexts::storedDate(row.text(QStringLiteral("due_date"))),
                 row.text(QStringLiteral("gr_no")), row.text(QStringLiteral("full_name")),
                 row.text(QStringLiteral("class_name")), Money(payable).format(),
                 Money(paid).format(), Money(row.integer(QStringLiteral("balance"))).format(),
                 statusOf(row, day), billingMonthOf(row),
                 ReportTexts::entered(row.optionalText(QStringLiteral("created_at"))),
                 ReportTexts::entered(row.optionalText(QStringLiteral("updated_at")))},
                payable,
                paid};
        },
        QStringLiteral("SELECT b.challan_no, b.issue_date, b.due_date, b.net_payable, b.created_at,"
                       " b.updated_at, b.paid, b.balance, b.period_year, b.period_month, s.gr_no,"
                       " s.full_name, cl.name || ' - ' || cl.section AS class_name"
                       " FROM {db}.challan_balances b JOIN {db}.students s ON s.id = b.student_id"
                       " JOIN {db}.classes cl ON cl.id = s.class_id"
                       " WHERE b.issue_date BETWEEN ? AND ? %1"
                       "ORDER BY b.issue_date, b.challan_no;")
            .arg(classFilter(classId)),
        args, DateRange{from, to});

    // Class, month and status grouping use columns 5, 10 and 9. Any other choice leaves the
    // register ungrouped.
    std::optional<int> groupColumn;
    if (groupBy == GroupBy::klass) {
        groupColumn = 5;
    } else if (groupBy == GroupBy::month) {
        groupColumn = 10;
    } else if (groupBy == GroupBy::status) {
        groupColumn = 9;
    }
    ReportTable table;
    table.title = ReportKind(ReportKind::feeRegister).title();
    table.headers = {"Challan", "Issued",     "Due",         "GR No",   "Student",
                     "Class",   "Payable",    "Paid",        "Balance", "Status",
                     "Month",   "Created on", "Last changed"};
    // Status filtering runs once, and the kept lines feed both the subtitle and the rows.
    const QList<ChallanLine> shown = kept(lines, status, 9);
    QStringList subtitle{ReportTexts::dateSpan(from, to)};
    // With a class chosen, its name is taken from the first shown line's Class cell. If the filter
    // leaves no rows, the class is left out of the subtitle.
    if (classId && !shown.isEmpty()) {
        subtitle << shown.constFirst().cells.at(5);
    }
    if (status != StatusFilter::any) {
        subtitle << status.label();
    }
    table.subtitle = ReportTexts::subtitle(subtitle);
    qint64 payable = 0;
    qint64 paid = 0;
    for (const ChallanLine& line : grouped(shown, groupColumn, cellsOf, groupBy)) {
        table.rows.append(line.cells);
        payable += line.payable;
        paid += line.paid;
    }
    // The count is of rows appended, that is challans after filtering. It sits in column 5, with
    // the sums in columns 6 to 8.
    table.total = dueTotals(table.headers.size(), 5,
                            ReportTexts::count(table.rows.size(), QStringLiteral("challan"),
                                               QStringLiteral("challans")),
                            payable, paid);
    table.numericColumns = {6, 7, 8};
    table.freeTextColumns = {4};
    table.toneColumn = 9;
    table.groupColumn = groupColumn;
    return table;
}

// This lists each billed item named `charge` on challans issued between from and to, optionally
// adds active students never billed it, then filters, groups or sorts, and totals.
ReportTable ReportRepository::chargeRecovery(Run& run, const std::optional<QString>& charge,
                                             std::optional<qint64> classId, const QDate& from,
                                             GroupBy groupBy, bool includeUnbilled,
                                             StatusFilter status, const QDate& to) const {
    const QStringList headers = {"GR No",   "Student", "Class",   "Month",
                                 "Charged", "Paid",    "Balance", "Status"};
    // A blank or whitespace-only charge name is treated the same as no charge chosen.
    if (!charge || charge->trimmed().isEmpty()) {
        return needsInput(ReportKind::chargeRecovery,
                          QStringLiteral("Choose a charge to run this report."), headers);
    }
    const QString notCharged = QStringLiteral("Not charged");

    // The placeholder order is the charge, the date span, then the class, in the order they appear
    // in the SQL.
    QVariantList billedArgs{*charge, from, to};
    if (classId) {
        billedArgs << *classId;
    }
    QList<ChallanLine> lines = query(
        run,
        [](const Statement& row, const QString&) {
            // Charged is the item amount less its concession. For example, charged 1,000 with 400
            // paid and 600 owing reads Part paid; nothing paid reads Not paid; a balance of zero
            // or less reads Paid.
            const qint64 charged =
                row.integer(QStringLiteral("amount")) - row.integer(QStringLiteral("concession"));
            const qint64 paid = row.integer(QStringLiteral("paid"));
            const qint64 balance = row.integer(QStringLiteral("balance"));
            QString state = QStringLiteral("Paid");
            if (balance > 0) {
                state = paid == 0 ? QStringLiteral("Not paid") : QStringLiteral("Part paid");
            }
            return ChallanLine{
                {row.text(QStringLiteral("gr_no")), row.text(QStringLiteral("full_name")),
                 row.text(QStringLiteral("class_name")), billingMonthOf(row),
                 Money(charged).format(), Money(paid).format(), Money(balance).format(), state},
                charged,
                paid,
                balance};
        },
        QStringLiteral("SELECT s.gr_no, s.full_name, cl.name || ' - ' || cl.section AS class_name,"
                       " c.period_year, c.period_month, b.amount, b.concession, b.paid, b.balance"
                       " FROM {db}.challan_item_balances b JOIN {db}.challans c"
                       " ON c.id = b.challan_id JOIN {db}.students s ON s.id = c.student_id"
                       " JOIN {db}.classes cl ON cl.id = s.class_id"
                       " WHERE b.description = ? AND c.issue_date BETWEEN ? AND ? %1"
                       "ORDER BY cl.name, cl.section, s.full_name;")
            .arg(classFilter(classId)),
        billedArgs, DateRange{from, to});

    if (includeUnbilled) {
        // Read from the live data only: a student billed the charge only in an archived
        // session is listed here as well.
        QVariantList args;
        if (classId) {
            args << *classId;
        }
        // Here the class filter comes before the NOT EXISTS subquery in the SQL, so the class id
        // is bound first and the charge and dates after it, the reverse of the billed query.
        args << *charge << from << to;
        // Only active students with no item of this name on a challan issued in the span are
        // added, after the billed lines. No range is passed with this query.
        lines += query(
            run,
            [&notCharged](const Statement& row, const QString&) {
                // Unbilled students get dashes for month and money, the Not charged state and zero
                // amounts, so they add nothing to the sums or to the owing count.
                return ChallanLine{
                    {row.text(QStringLiteral("gr_no")), row.text(QStringLiteral("full_name")),
                     row.text(QStringLiteral("class_name")), QStringLiteral("-"),
                     QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), notCharged}};
            },
            QStringLiteral("SELECT s.gr_no, s.full_name,"
                           " cl.name || ' - ' || cl.section AS class_name"
                           " FROM {db}.students s JOIN {db}.classes cl ON cl.id = s.class_id"
                           " WHERE s.status = 'active' %1"
                           "AND NOT EXISTS (SELECT 1 FROM {db}.challan_items i"
                           " JOIN {db}.challans c ON c.id = i.challan_id"
                           " WHERE c.student_id = s.id AND i.description = ?"
                           " AND c.issue_date BETWEEN ? AND ?)"
                           " ORDER BY cl.name, cl.section, s.full_name;")
                .arg(classFilter(classId)),
            args);
    }

    QList<ChallanLine> shown;
    for (const ChallanLine& line : lines) {
        const QString& state = line.cells.at(7);
        // Not charged lines bypass the status filter, so choosing a status still lists students
        // never billed when those were asked for.
        if (state == notCharged || status.keeps(state)) {
            shown.append(line);
        }
    }
    std::optional<int> groupColumn;
    if (groupBy == GroupBy::klass) {
        groupColumn = 2;
    } else if (groupBy == GroupBy::status) {
        groupColumn = 7;
    }
    // Grouped output keeps the grouped order. Ungrouped output is sorted largest balance first,
    // with ties ordered by student name, and the sort is stable so equal lines keep query order.
    // Unbilled lines sort among the zero-balance ones.
    if (groupColumn) {
        shown = grouped(shown, groupColumn, cellsOf, groupBy);
    } else {
        std::stable_sort(shown.begin(), shown.end(),
                         [](const ChallanLine& a, const ChallanLine& b) {
                             if (a.balance != b.balance) {
                                 return a.balance > b.balance;
                             }
                             return a.cells.at(1) < b.cells.at(1);
                         });
    }

    ReportTable table;
    table.title = ReportKind(ReportKind::chargeRecovery).title();
    table.headers = headers;
    qint64 charged = 0;
    qint64 paid = 0;
    // This counts lines with a positive balance. For example, 12 lines of which 5 still owe give
    // "5 of 12 still to pay".
    qsizetype owing = 0;
    for (const ChallanLine& line : shown) {
        table.rows.append(line.cells);
        charged += line.payable;
        paid += line.paid;
        owing += line.balance > 0 ? 1 : 0;
    }
    QStringList subtitle{*charge, ReportTexts::dateSpan(from, to)};
    if (classId && !shown.isEmpty()) {
        subtitle << shown.constFirst().cells.at(2);
    }
    if (status != StatusFilter::any) {
        subtitle << status.label();
    }
    if (includeUnbilled) {
        subtitle << QStringLiteral("including those never billed it");
    }
    subtitle << QStringLiteral("%1 of %2 still to pay").arg(owing).arg(shown.size());
    table.subtitle = ReportTexts::subtitle(subtitle);
    // The student count goes in column 3, with charged, paid and charged less paid in columns 4 to
    // 6. Unbilled students count toward the student total.
    table.total = dueTotals(
        headers.size(), 3,
        ReportTexts::count(shown.size(), QStringLiteral("student"), QStringLiteral("students")),
        charged, paid);
    table.numericColumns = {4, 5, 6};
    table.freeTextColumns = {1};
    table.toneColumn = 7;
    table.groupColumn = groupColumn;
    return table;
}

}  // namespace nivora
