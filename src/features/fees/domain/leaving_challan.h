#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"

namespace nivora {

// A challan as a cancellation sees it: what was paid on it over the counter and what was
// given off it at the counter, which only a void can undo, and what was drawn onto it from the
// student's advances, which a cancellation gives back.
struct LeavingChallan {
    Challan challan{};
    // Payments taken at the counter, whatever their method.
    Money cash{};
    // Payments drawn from an advance.
    Money drawn{};
    // Discounts given off its lines on receipts.
    Money discounted{};

    bool operator==(const LeavingChallan&) const = default;
};

}  // namespace nivora
