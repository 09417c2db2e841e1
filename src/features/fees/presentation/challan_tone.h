#pragma once

#include "core/widgets/pill_tone.h"
#include "features/fees/domain/challan_status.h"

namespace nivora {

// The colour a challan's status pill is shown in, wherever a challan is listed.
inline PillTone challanTone(ChallanStatus status) {
    switch (status) {
        case ChallanStatus::paid:
            return PillTone::success;
        case ChallanStatus::partial:
            return PillTone::info;
        case ChallanStatus::unpaid:
            return PillTone::neutral;
        case ChallanStatus::overdue:
            return PillTone::danger;
    }
    return PillTone::neutral;
}

}  // namespace nivora
