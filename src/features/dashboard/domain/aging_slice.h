#pragma once

#include "core/money.h"
#include "features/fees/domain/aging_bucket.h"

namespace nivora {

// The positive balances of one aging band.
struct AgingSlice {
    AgingBucket bucket = AgingBucket::current;
    Money amount;
    // Challans in the band.
    int count = 0;

    bool operator==(const AgingSlice&) const = default;
};

}  // namespace nivora
