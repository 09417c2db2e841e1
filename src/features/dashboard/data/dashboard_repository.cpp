#include "features/dashboard/data/dashboard_repository.h"

#include "core/database/database.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/fees/data/cash_collected.h"
#include "features/fees/domain/challan_status.h"

#include <QSet>

#include <algorithm>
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

// A student's past-due debt while the balances are read.
struct Owing {
    qint64 balance = 0;
    int challans = 0;
    QString oldestDue;
};

}  // namespace

DashboardStats DashboardRepository::load() const {
    const QDate today = m_clock.today();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    const QDate endOfLastMonth = thisMonth.addDays(-1);

    DashboardStats stats;
    // The month totals (billed of all time, collected over the trend's months) serve both
    // this month against last and the trend.
    const MonthTotals totals = monthTotals(thisMonth);
    stats.billed = Money(totals.billed.value(monthKey(thisMonth)));
    stats.collected = Money(totals.collected.value(monthKey(thisMonth)));
    stats.billedLastMonth = Money(totals.billed.value(monthKey(lastMonth)));
    stats.collectedLastMonth = Money(totals.collected.value(monthKey(lastMonth)));
    stats.outstandingLastMonth = outstandingAsOf(endOfLastMonth);
    stats.expenses = expensesIn(thisMonth);
    stats.expensesLastMonth = expensesIn(lastMonth);
    stats.activeStudents = static_cast<int>(m_database.scalar(
        QStringLiteral("SELECT COUNT(*) c FROM students WHERE status = 'active';")));
    stats.admissions = admissionsIn(thisMonth);
    stats.admissionsLastMonth = admissionsIn(lastMonth);
    stats.studentsBilled = static_cast<int>(
        m_database.scalar(QStringLiteral("SELECT COUNT(DISTINCT student_id) c FROM challans"
                                         " WHERE period_year = ? AND period_month = ?;"),
                          thisMonth.year(), thisMonth.month()));
    stats.trend = trend(totals, thisMonth);
    readBalances(stats, today, endOfLastMonth);
    return stats;
}

// Billed by billing month (not the issue or due date), for all time. Collected is the cash
// that came in during each month of the trend, as the collection reports count it.
DashboardRepository::MonthTotals DashboardRepository::monthTotals(const QDate& month) const {
    MonthTotals totals;
    Statement billing = m_database.prepare(
        QStringLiteral("SELECT period_year, period_month, SUM(net_payable) t FROM challans"
                       " GROUP BY period_year, period_month;"));
    while (billing.step()) {
        totals.billed.insert(
            monthKey(static_cast<int>(billing.integer(QStringLiteral("period_year"))),
                     static_cast<int>(billing.integer(QStringLiteral("period_month")))),
            billing.integer(QStringLiteral("t")));
    }
    totals.collected = CashCollected::byMonthIn(m_database, month.addMonths(-(trendMonths - 1)),
                                                month.addMonths(1).addDays(-1));
    return totals;
}

QList<MonthPoint> DashboardRepository::trend(const MonthTotals& totals, const QDate& month) {
    QList<MonthPoint> points;
    for (int back = trendMonths - 1; back >= 0; --back) {
        const QDate first = month.addMonths(-back);
        const QString key = monthKey(first);
        points.append({first, Money(totals.billed.value(key)), Money(totals.collected.value(key))});
    }
    return points;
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

// Every status counts: a student admitted and gone in the month was still admitted.
int DashboardRepository::admissionsIn(const QDate& month) const {
    return static_cast<int>(
        m_database.scalar(QStringLiteral("SELECT COUNT(*) c FROM students"
                                         " WHERE strftime('%Y-%m', admission_date) = ?;"),
                          monthKey(month)));
}

// The balances are worked out once, in one pass, and every figure that reads them is taken
// from that pass: reading challan_balances once per figure costs the dashboard seconds on a
// school with years of challans, and it is worked out again after every fee write.
//   outstanding: every positive balance now; overpaid challans lower nothing.
//   defaulters: students with a positive balance due before today, or, for last month, due
//     before its last day (today's balances, only the cut-off moves).
//   byClass: every challan ever raised, under the class the student is in now.
//   aging: positive balances by how long they have been due.
//   topDefaulters: the ten owing most on past-due challans, whatever their status; of two
//     owing the same, the one with the older debt first, then the one added first.
void DashboardRepository::readBalances(DashboardStats& stats, const QDate& today,
                                       const QDate& endOfLastMonth) const {
    const QString todayIso = Fmt::iso(today);
    const QString lastMonthIso = Fmt::iso(endOfLastMonth);
    qint64 outstanding = 0;
    QSet<qint64> defaulters;
    QSet<qint64> defaultersLastMonth;
    std::array<qint64, 5> bandAmounts{};
    std::array<int, 5> bandCounts{};
    struct ClassTotals {
        qint64 billed = 0;
        qint64 paid = 0;
        QSet<qint64> students;
    };
    QHash<qint64, ClassTotals> classes;
    QHash<qint64, Owing> owing;

    Statement rows = m_database.prepare(
        QStringLiteral("SELECT b.student_id, b.due_date, b.net_payable, b.paid, b.balance,"
                       "        s.class_id"
                       " FROM challan_balances b JOIN students s ON s.id = b.student_id;"));
    while (rows.step()) {
        const qint64 student = rows.integer(0);
        const QString due = rows.text(1);
        const qint64 balance = rows.integer(4);
        ClassTotals& klass = classes[rows.integer(5)];
        klass.billed += rows.integer(2);
        klass.paid += rows.integer(3);
        klass.students.insert(student);
        if (balance <= 0) {
            continue;
        }
        outstanding += balance;
        const std::optional<QDate> dueDay = Fmt::parseIso(due);
        const AgingBucket band = agingBucket(Money(balance), dueDay.value_or(today), today);
        bandAmounts.at(band) += balance;
        bandCounts.at(band) += 1;
        // Stored dates compare as text, as the database compares them.
        if (due < lastMonthIso) {
            defaultersLastMonth.insert(student);
        }
        if (due < todayIso) {
            defaulters.insert(student);
            Owing& debt = owing[student];
            debt.balance += balance;
            debt.challans += 1;
            if (debt.oldestDue.isEmpty() || due < debt.oldestDue) {
                debt.oldestDue = due;
            }
        }
    }

    stats.outstanding = Money(outstanding);
    stats.defaulters = static_cast<int>(defaulters.size());
    stats.defaultersLastMonth = static_cast<int>(defaultersLastMonth.size());
    for (const AgingBucket::Value band : AgingBucket::all()) {
        if (bandAmounts.at(band) > 0) {
            stats.aging.append({band, Money(bandAmounts.at(band)), bandCounts.at(band)});
        }
    }

    Statement names = m_database.prepare(
        QStringLiteral("SELECT id, name || ' - ' || section AS class_name FROM classes;"));
    QHash<qint64, QString> classNames;
    while (names.step()) {
        classNames.insert(names.integer(0), names.text(1));
    }
    QList<qint64> classIds = classes.keys();
    std::sort(classIds.begin(), classIds.end(), [&](qint64 first, qint64 second) {
        const qint64 a = classes.value(first).billed;
        const qint64 b = classes.value(second).billed;
        return a != b ? a > b : first < second;
    });
    for (const qint64 id : classIds) {
        const ClassTotals& totals = classes[id];
        stats.byClass.append({classNames.value(id), Money(totals.billed), Money(totals.paid),
                              static_cast<int>(totals.students.size())});
    }

    QList<qint64> students = owing.keys();
    std::sort(students.begin(), students.end(), [&](qint64 first, qint64 second) {
        const Owing& a = owing[first];
        const Owing& b = owing[second];
        if (a.balance != b.balance) {
            return a.balance > b.balance;
        }
        return a.oldestDue != b.oldestDue ? a.oldestDue < b.oldestDue : first < second;
    });
    Statement student = m_database.prepare(
        QStringLiteral("SELECT s.full_name, s.father_name, s.gr_no,"
                       "        c.name || ' - ' || c.section AS class_name"
                       " FROM students s JOIN classes c ON c.id = s.class_id WHERE s.id = ?;"));
    for (const qint64 id : students.mid(0, topDefaulterCount)) {
        const Owing& debt = owing[id];
        student.reset();
        student.bindAll(id);
        if (!student.step()) {
            continue;
        }
        const std::optional<QDate> oldest = Fmt::parseIso(debt.oldestDue);
        stats.topDefaulters.append(
            {student.text(QStringLiteral("full_name")), student.text(QStringLiteral("father_name")),
             student.text(QStringLiteral("gr_no")), student.text(QStringLiteral("class_name")),
             Money(debt.balance), overdueDays(oldest.value_or(today), today), debt.challans});
    }
}

}  // namespace nivora
