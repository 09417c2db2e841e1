/*
 * Turns one DashboardStats into the rows of headline tiles the dashboard shows: four, four and
 * two. Each tile carries its value already formatted, a caption, and the change against last month
 * where one can be worked out; riseIsGood tells the view whether a rise is welcome, and it is
 * false for outstanding, expenses and defaulters.
 */
#include "features/dashboard/domain/dashboard_tile.h"

#include "features/dashboard/domain/dashboard_stats.h"

#include <cmath>

namespace nivora {

QString DashboardTile::rateText(std::optional<double> rate) {
    if (!rate) {
        return QStringLiteral("—");
    }
    // Rounds to the nearest whole percent: 0.856 gives 86, and a rate above 1 shows more than
    // 100%.
    return QStringLiteral("%1%").arg(static_cast<qint64>(std::llround(*rate * 100)));
}

QList<QList<DashboardTile>> DashboardTile::rowsFor(const DashboardStats& stats) {
    const QString vsLastMonth = QStringLiteral("vs last month");
    // The change of the rate is the difference of two fractions: 0.80 against 0.75 is a rise
    // of 5%.
    std::optional<double> rateChange;
    // Both rates must exist; a month with nothing billed leaves the change empty, so the tile
    // shows no arrow.
    if (stats.collectionRate() && stats.collectionRateLastMonth()) {
        rateChange = *stats.collectionRate() - *stats.collectionRateLastMonth();
    }
    // Net, active students and average fee carry no change, since the stats hold no last-month
    // figure for them.
    return {
        {
            {QStringLiteral("Collected this month"), stats.collected.formatCompact(), vsLastMonth,
             stats.collectedDelta(), true},
            {QStringLiteral("Billed this month"), stats.billed.formatCompact(), vsLastMonth,
             stats.billedDelta(), true},
            {QStringLiteral("Collection rate"), rateText(stats.collectionRate()),
             QStringLiteral("of this month billed"), rateChange, true},
            {QStringLiteral("Total outstanding"), stats.outstanding.formatCompact(),
             QStringLiteral("all unpaid challans"), stats.outstandingDelta(), false},
        },
        {
            {QStringLiteral("Expenses this month"), stats.expenses.formatCompact(), vsLastMonth,
             stats.expensesDelta(), false},
            {QStringLiteral("Net this month"), stats.netThisMonth().formatCompact(),
             QStringLiteral("collected less expenses"), std::nullopt, true},
            {QStringLiteral("Defaulters"), QString::number(stats.defaulters),
             QStringLiteral("students past due"), stats.defaulterDelta(), false},
            {QStringLiteral("Active students"), QString::number(stats.activeStudents),
             QStringLiteral("on roll"), std::nullopt, true},
        },
        {
            {QStringLiteral("New admissions"), QString::number(stats.admissions),
             QStringLiteral("this month"), stats.admissionsDelta(), true},
            {QStringLiteral("Average fee"), stats.averageFeePerStudent().formatCompact(),
             QStringLiteral("per student billed"), std::nullopt, true},
        },
    };
}

}  // namespace nivora
