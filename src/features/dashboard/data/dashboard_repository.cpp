#include "features/dashboard/data/dashboard_repository.h"

#include "core/database/database.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/fees/domain/challan_status.h"

#include <QHash>

#include <array>

namespace nivora {

namespace {

// The month key the statements compare strftime('%Y-%m', ...) with: "2025-03".
QString monthKey(int year, int month) {
    return QStringLiteral("%1-%2")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

QString monthKey(const QDate& month) {
    return monthKey(month.year(), month.month());
}

}  // namespace

DashboardStats DashboardRepository::load() const {
    const QDate today = m_clock.today();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    const QDate endOfLastMonth = thisMonth.addDays(-1);

    DashboardStats stats;
    stats.billed = billedIn(thisMonth);
    stats.collected = collectedIn(thisMonth);
    stats.billedLastMonth = billedIn(lastMonth);
    stats.collectedLastMonth = collectedIn(lastMonth);
    stats.outstanding = outstandingNow();
    stats.outstandingLastMonth = outstandingAsOf(endOfLastMonth);
    stats.expenses = expensesIn(thisMonth);
    stats.expensesLastMonth = expensesIn(lastMonth);
    stats.defaulters = defaulterCount(today);
    stats.defaultersLastMonth = defaulterCount(endOfLastMonth);
    stats.activeStudents = static_cast<int>(m_database.scalar(
        QStringLiteral("SELECT COUNT(*) c FROM students WHERE status = 'active';")));
    stats.admissions = admissionsIn(thisMonth);
    stats.admissionsLastMonth = admissionsIn(lastMonth);
    stats.studentsBilled = static_cast<int>(
        m_database.scalar(QStringLiteral("SELECT COUNT(DISTINCT student_id) c FROM challans"
                                         " WHERE period_year = ? AND period_month = ?;"),
                          thisMonth.year(), thisMonth.month()));
    stats.trend = trend(thisMonth);
    stats.byClass = byClass();
    stats.aging = aging(today);
    stats.topDefaulters = topDefaulters(today);
    return stats;
}

// The billing month decides, not the issue or due date.
Money DashboardRepository::billedIn(const QDate& month) const {
    return Money(m_database.scalar(QStringLiteral("SELECT COALESCE(SUM(net_payable), 0) t"
                                                  " FROM challans"
                                                  " WHERE period_year = ? AND period_month = ?;"),
                                   month.year(), month.month()));
}

// Cash that came in during the month: payments not drawn from an advance, plus advances
// received, less advances paid back. A payment out of an advance was counted when the advance
// came in.
Money DashboardRepository::collectedIn(const QDate& month) const {
    const QString key = monthKey(month);
    return Money(m_database.scalar(
        QStringLiteral("SELECT (SELECT COALESCE(SUM(amount), 0) FROM payments"
                       "         WHERE credit_id IS NULL AND strftime('%Y-%m', paid_on) = ?)"
                       "      + (SELECT COALESCE(SUM(amount), 0) FROM advance_credits"
                       "         WHERE strftime('%Y-%m', received_on) = ?)"
                       "      - (SELECT COALESCE(SUM(amount), 0) FROM advance_refunds"
                       "         WHERE strftime('%Y-%m', refunded_on) = ?) t;"),
        key, key, key));
}

// Overpaid challans do not lower what others owe.
Money DashboardRepository::outstandingNow() const {
    return Money(
        m_database.scalar(QStringLiteral("SELECT COALESCE(SUM(balance), 0) t FROM challan_balances"
                                         " WHERE balance > 0;")));
}

// Everything billed on challans issued by the day, less what was paid towards them by then.
Money DashboardRepository::outstandingAsOf(const QDate& day) const {
    const QString iso = Fmt::iso(day);
    return Money(m_database.scalar(
        QStringLiteral("SELECT COALESCE(SUM(c.net_payable), 0) -"
                       "   COALESCE((SELECT SUM(p.amount) FROM payments p"
                       "             JOIN challans c2 ON c2.id = p.challan_id"
                       "             WHERE p.paid_on <= ? AND c2.issue_date <= ?), 0) t"
                       " FROM challans c WHERE c.issue_date <= ?;"),
        iso, iso, iso));
}

Money DashboardRepository::expensesIn(const QDate& month) const {
    return Money(m_database.scalar(QStringLiteral("SELECT COALESCE(SUM(amount), 0) t"
                                                  " FROM expenses"
                                                  " WHERE strftime('%Y-%m', expense_date) = ?;"),
                                   monthKey(month)));
}

// Today's balances; only the due-date cut-off moves for an earlier day.
int DashboardRepository::defaulterCount(const QDate& day) const {
    return static_cast<int>(
        m_database.scalar(QStringLiteral("SELECT COUNT(DISTINCT student_id) c FROM challan_balances"
                                         " WHERE balance > 0 AND due_date < ?;"),
                          Fmt::iso(day)));
}

// Every status counts: a student admitted and gone in the month was still admitted.
int DashboardRepository::admissionsIn(const QDate& month) const {
    return static_cast<int>(
        m_database.scalar(QStringLiteral("SELECT COUNT(*) c FROM students"
                                         " WHERE strftime('%Y-%m', admission_date) = ?;"),
                          monthKey(month)));
}

// The month totals of all time in two statements; the twelve months are picked from them.
QList<MonthPoint> DashboardRepository::trend(const QDate& month) const {
    QHash<QString, qint64> billed;
    Statement billing = m_database.prepare(
        QStringLiteral("SELECT period_year, period_month, SUM(net_payable) t FROM challans"
                       " GROUP BY period_year, period_month;"));
    while (billing.step()) {
        billed.insert(monthKey(static_cast<int>(billing.integer(QStringLiteral("period_year"))),
                               static_cast<int>(billing.integer(QStringLiteral("period_month")))),
                      billing.integer(QStringLiteral("t")));
    }
    // A month can have a payments row, an advances row and a refunds row: they add up.
    QHash<QString, qint64> collected;
    Statement cash = m_database.prepare(QStringLiteral(
        "SELECT strftime('%Y-%m', paid_on) ym, SUM(amount) t FROM payments"
        " WHERE credit_id IS NULL GROUP BY ym"
        " UNION ALL SELECT strftime('%Y-%m', received_on) ym, SUM(amount) t FROM advance_credits"
        " GROUP BY ym"
        " UNION ALL SELECT strftime('%Y-%m', refunded_on) ym, -SUM(amount) t FROM advance_refunds"
        " GROUP BY ym;"));
    while (cash.step()) {
        collected[cash.text(QStringLiteral("ym"))] += cash.integer(QStringLiteral("t"));
    }

    QList<MonthPoint> points;
    for (int back = 11; back >= 0; --back) {
        const QDate first = month.addMonths(-back);
        const QString key = monthKey(first);
        points.append({first, Money(billed.value(key)), Money(collected.value(key))});
    }
    return points;
}

// Every challan ever raised counts, under the class the student is in now.
QList<ClassRevenue> DashboardRepository::byClass() const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT c.name || ' - ' || c.section AS class_name,"
                                          "        COALESCE(SUM(b.net_payable), 0) billed,"
                                          "        COALESCE(SUM(b.paid), 0) paid,"
                                          "        COUNT(DISTINCT b.student_id) students"
                                          " FROM challan_balances b"
                                          " JOIN students s ON s.id = b.student_id"
                                          " JOIN classes c ON c.id = s.class_id"
                                          " GROUP BY c.id ORDER BY billed DESC;"));
    QList<ClassRevenue> classes;
    while (rows.step()) {
        classes.append({rows.text(QStringLiteral("class_name")),
                        Money(rows.integer(QStringLiteral("billed"))),
                        Money(rows.integer(QStringLiteral("paid"))),
                        static_cast<int>(rows.integer(QStringLiteral("students")))});
    }
    return classes;
}

QList<AgingSlice> DashboardRepository::aging(const QDate& today) const {
    constexpr std::array<AgingBucket::Value, 5> bands = AgingBucket::all();
    std::array<qint64, 5> amounts{};
    std::array<int, 5> counts{};
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT balance, due_date FROM challan_balances WHERE balance > 0;"));
    while (rows.step()) {
        const qint64 balance = rows.integer(QStringLiteral("balance"));
        const std::optional<QDate> due = Fmt::parseIso(rows.text(QStringLiteral("due_date")));
        const AgingBucket band = agingBucket(Money(balance), due.value_or(today), today);
        amounts.at(band) += balance;
        counts.at(band) += 1;
    }
    QList<AgingSlice> slices;
    for (const AgingBucket::Value band : bands) {
        if (amounts.at(band) > 0) {
            slices.append({band, Money(amounts.at(band)), counts.at(band)});
        }
    }
    return slices;
}

// Only challans already past their due date count, whatever the student's status. Of two
// students owing the same, the one with the older debt comes first, then the one added first.
QList<DefaulterRow> DashboardRepository::topDefaulters(const QDate& today) const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT s.id, s.full_name, s.father_name, s.gr_no,"
                       "        c.name || ' - ' || c.section AS class_name,"
                       "        SUM(b.balance) outstanding,"
                       "        COUNT(*) unpaid,"
                       "        MIN(b.due_date) oldest_due"
                       " FROM challan_balances b"
                       " JOIN students s ON s.id = b.student_id"
                       " JOIN classes c ON c.id = s.class_id"
                       " WHERE b.balance > 0 AND b.due_date < ?"
                       " GROUP BY s.id ORDER BY outstanding DESC, oldest_due, s.id LIMIT ?;"));
    rows.bindAll(Fmt::iso(today), topDefaulterCount);
    QList<DefaulterRow> defaulters;
    while (rows.step()) {
        const std::optional<QDate> oldest = Fmt::parseIso(rows.text(QStringLiteral("oldest_due")));
        defaulters.append(
            {rows.text(QStringLiteral("full_name")), rows.text(QStringLiteral("father_name")),
             rows.text(QStringLiteral("gr_no")), rows.text(QStringLiteral("class_name")),
             Money(rows.integer(QStringLiteral("outstanding"))),
             overdueDays(oldest.value_or(today), today),
             static_cast<int>(rows.integer(QStringLiteral("unpaid")))});
    }
    return defaulters;
}

}  // namespace nivora
