#pragma once

#include "core/academics/fee_head_kind.h"
#include "core/academics/months.h"
#include "core/money.h"

#include <QString>

#include <optional>

namespace nivora {

// One kind of fee the school charges, one row of fee_heads.
struct FeeHead {
    // Nothing for a head not yet stored.
    std::optional<qint64> id;
    // Unique among fee heads.
    QString name;
    FeeHeadKind kind = FeeHeadKind::tuition;
    // Printed in the fee history; empty when none.
    QString shortCode;
    // The amount billed where the class fee grid has none.
    Money defaultAmount;
    bool isActive = true;
    int sortOrder = 0;
    // The months a seasonal head is charged in; empty for the other kinds.
    MonthSet activeMonths;

    bool hasSeason() const { return !activeMonths.empty(); }

    bool operator==(const FeeHead&) const = default;
};

}  // namespace nivora
