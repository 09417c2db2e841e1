#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace nivora {

// The fee history of one challan as its printed history table shows it.
struct ChallanFeeTrail {
    // The distinct fee codes of the challan's lines, in line order.
    QStringList feeCodes{};
    // The distinct months payments against it were made in, each as its first day, earliest
    // first.
    QList<QDate> paidMonths{};

    bool operator==(const ChallanFeeTrail&) const = default;
};

}  // namespace nivora
