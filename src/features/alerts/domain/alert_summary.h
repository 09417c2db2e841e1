#pragma once

#include "core/money.h"
#include "features/alerts/domain/fee_alert.h"

#include <QList>

namespace nivora {

// Everyone to chase, longest overdue first, and what they owe. A default-built summary has no
// alerts and nothing outstanding.
struct AlertSummary {
    QList<FeeAlert> alerts;
    // The outstanding of every alert that is not merely due soon.
    Money outstanding;

    // Students behind: the alerts that are overdue or long overdue.
    int defaulters() const;
    int countOf(AlertSeverity severity) const;
    bool isEmpty() const { return alerts.isEmpty(); }

    bool operator==(const AlertSummary&) const = default;
};

}  // namespace nivora
