#pragma once

#include "core/money.h"

namespace nivora {

// The part of a payment put on one challan line: how a payment is asked for.
struct PaymentAllocation {
    qint64 itemId = 0;
    Money amount{};

    bool operator==(const PaymentAllocation&) const = default;
};

}  // namespace nivora
