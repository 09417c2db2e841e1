#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/leaving_challan.h"

#include <QList>

#include <optional>

namespace nivora {

// A student's money position for a leaving date, split around the month they leave.
struct LeavingPicture {
    // The challans of months after the leaving month, oldest first.
    QList<LeavingChallan> later{};
    std::optional<LeavingChallan> leavingMonth{};
    // The challans of months before the leaving month that are still owed on, oldest first.
    QList<Challan> earlier{};
    // What the student's advances hold now.
    Money advance{};

    // What the earlier challans still ask for.
    Money earlierDues() const {
        Money dues;
        for (const Challan& challan : earlier) {
            dues += challan.balance();
        }
        return dues;
    }

    bool operator==(const LeavingPicture&) const = default;
};

}  // namespace nivora
