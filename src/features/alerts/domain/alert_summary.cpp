/*
 * Counts alerts by severity; defaulters sums the overdue and long overdue counts, so due-soon
 * students are left out.
 */
#include "features/alerts/domain/alert_summary.h"

#include <algorithm>

namespace nivora {

int AlertSummary::defaulters() const {
    return countOf(AlertSeverity::warning) + countOf(AlertSeverity::critical);
}

int AlertSummary::countOf(AlertSeverity severity) const {
    // A linear scan of every alert on each call.
    return static_cast<int>(std::count_if(alerts.begin(), alerts.end(), [&](const FeeAlert& alert) {
        return alert.severity == severity;
    }));
}

}  // namespace nivora
