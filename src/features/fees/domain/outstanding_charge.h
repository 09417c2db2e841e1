#pragma once

#include "features/fees/domain/challan_item.h"

namespace nivora {

// A challan line that still has a balance, offered for payment.
struct OutstandingCharge {
    ChallanItem item{};
    qint64 challanId = 0;
    int periodYear = 0;
    int periodMonth = 1;

    bool operator==(const OutstandingCharge&) const = default;
};

}  // namespace nivora
