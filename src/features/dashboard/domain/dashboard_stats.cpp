/*
 * Derives the dashboard's comparison figures from the totals stored in DashboardStats. Each rate
 * or change goes through ratio or change, which return nothing rather than divide by zero, so a
 * tile can show no figure instead of an infinite one.
 */
#include "features/dashboard/domain/dashboard_stats.h"

namespace nivora {

namespace {

std::optional<double> ratio(qint64 value, qint64 of) {
    if (of == 0) {
        return std::nullopt;
    }
    return static_cast<double>(value) / static_cast<double>(of);
}

std::optional<double> change(qint64 now, qint64 before) {
    if (before == 0) {
        return std::nullopt;
    }
    // Relative change: 120 now against 100 before gives 0.2; 0 now against 100 gives -1.
    return (static_cast<double>(now) - static_cast<double>(before)) / static_cast<double>(before);
}

}  // namespace

std::optional<double> DashboardStats::collectionRate() const {
    return ratio(collected.paisa(), billed.paisa());
}

std::optional<double> DashboardStats::collectionRateLastMonth() const {
    return ratio(collectedLastMonth.paisa(), billedLastMonth.paisa());
}

std::optional<double> DashboardStats::billedDelta() const {
    return change(billed.paisa(), billedLastMonth.paisa());
}

std::optional<double> DashboardStats::collectedDelta() const {
    return change(collected.paisa(), collectedLastMonth.paisa());
}

std::optional<double> DashboardStats::outstandingDelta() const {
    return change(outstanding.paisa(), outstandingLastMonth.paisa());
}

std::optional<double> DashboardStats::expensesDelta() const {
    return change(expenses.paisa(), expensesLastMonth.paisa());
}

std::optional<double> DashboardStats::defaulterDelta() const {
    // Counts use the same change as money: 6 defaulters against 4 gives 0.5.
    return change(defaulters, defaultersLastMonth);
}

std::optional<double> DashboardStats::admissionsDelta() const {
    return change(admissions, admissionsLastMonth);
}

Money DashboardStats::netThisMonth() const {
    return collected - expenses;
}

Money DashboardStats::averageFeePerStudent() const {
    if (studentsBilled == 0) {
        return Money();
    }
    // Integer division of paisa: 1000 billed to 3 students gives 333.
    return Money(billed.paisa() / studentsBilled);
}

bool DashboardStats::isEmpty() const {
    // Only this month's billing, the outstanding total and the trend decide; expenses or
    // admissions alone still leave it empty.
    if (!billed.isZero() || !outstanding.isZero()) {
        return false;
    }
    for (const MonthPoint& point : trend) {
        if (!point.billed.isZero() || !point.collected.isZero()) {
            return false;
        }
    }
    return true;
}

}  // namespace nivora
