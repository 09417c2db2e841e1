#pragma once

#include "features/dashboard/domain/dashboard_stats.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace nivora {

class Clock;
class Database;

// Works out the dashboard's figures from the live database in one pass of read-only
// statements (archived sessions are not read), each table read once where it can be.
// Nothing is kept between loads.
class DashboardRepository {
public:
    DashboardRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // Every figure as of the clock's current moment. A database error fails the whole load
    // with DatabaseException.
    DashboardStats load() const;

    // How many top defaulters the dashboard lists.
    static constexpr int topDefaulterCount = 10;
    // How many months the trend shows, ending with the current one.
    static constexpr int trendMonths = 12;

private:
    // What was billed for each month and what came in during it, by month key ("2025-03"):
    // billing for all time, cash over the trend's months up to the end of `month`.
    struct MonthTotals {
        QHash<QString, qint64> billed;
        QHash<QString, qint64> collected;
    };
    MonthTotals monthTotals(const QDate& month) const;
    Money outstandingAsOf(const QDate& day) const;
    Money expensesIn(const QDate& month) const;
    int admissionsIn(const QDate& month) const;
    static QList<MonthPoint> trend(const MonthTotals& totals, const QDate& month);
    // Everything read from the challans' balances, in one pass over them.
    void readBalances(DashboardStats& stats, const QDate& today,
                      const QDate& endOfLastMonth) const;

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
