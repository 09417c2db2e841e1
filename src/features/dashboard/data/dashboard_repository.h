#pragma once

#include "features/dashboard/domain/dashboard_stats.h"

#include <QDate>
#include <QString>

namespace nivora {

class Clock;
class Database;

// Works out the dashboard's figures from the live database in one pass of read-only
// statements (archived sessions are not read). Nothing is kept between loads.
class DashboardRepository {
public:
    DashboardRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // Every figure as of the clock's current moment. A database error fails the whole load
    // with DatabaseException.
    DashboardStats load() const;

    // How many top defaulters the dashboard lists.
    static constexpr int topDefaulterCount = 10;

private:
    Money billedIn(const QDate& month) const;
    Money collectedIn(const QDate& month) const;
    Money outstandingNow() const;
    Money outstandingAsOf(const QDate& day) const;
    Money expensesIn(const QDate& month) const;
    int defaulterCount(const QDate& day) const;
    int admissionsIn(const QDate& month) const;
    QList<MonthPoint> trend(const QDate& month) const;
    QList<ClassRevenue> byClass() const;
    QList<AgingSlice> aging(const QDate& today) const;
    QList<DefaulterRow> topDefaulters(const QDate& today) const;

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
