#pragma once

#include "core/money.h"
#include "features/families/domain/family.h"

namespace nivora {

// One row of the family list.
struct FamilySummary {
    Family family{};
    // Every student linked to the family, whatever their status.
    int children = 0;
    // The linked students still on the roll: active and inactive ones.
    int onRoll = 0;
    // The positive balances of every challan of every linked student.
    Money outstanding{};

    bool operator==(const FamilySummary&) const = default;
};

}  // namespace nivora
