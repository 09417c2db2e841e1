#pragma once

#include "features/dashboard/domain/dashboard_stats.h"
#include "features/students/domain/birthday.h"

#include <QDate>
#include <QList>
#include <QScrollArea>

namespace nivora {

class AgingBar;
class ClassRevenueChart;
class CollectionTrendChart;
class DefaulterList;
class KpiTile;
class UpcomingBirthdaysCard;

// The dashboard's figures as one scrolling column: three rows of tiles, the week's birthdays,
// the collection trend, billing by class beside the age of the arrears, and the top
// defaulters.
class DashboardBody : public QScrollArea {
    Q_OBJECT

public:
    explicit DashboardBody(QWidget* parent = nullptr);

    void setStats(const DashboardStats& stats);
    void setBirthdays(const QList<Birthday>& birthdays, const QDate& today);

    // The tiles, row by row.
    const QList<QList<KpiTile*>>& tiles() const { return m_tiles; }
    CollectionTrendChart* trendChart() const { return m_trend; }
    ClassRevenueChart* classChart() const { return m_classes; }
    AgingBar* agingBar() const { return m_aging; }
    DefaulterList* defaulterList() const { return m_defaulters; }
    UpcomingBirthdaysCard* birthdaysCard() const { return m_birthdays; }

    static constexpr int chartCardHeight = 300;

private:
    QList<QList<KpiTile*>> m_tiles;
    UpcomingBirthdaysCard* m_birthdays;
    CollectionTrendChart* m_trend;
    ClassRevenueChart* m_classes;
    AgingBar* m_aging;
    DefaulterList* m_defaulters;
};

}  // namespace nivora
