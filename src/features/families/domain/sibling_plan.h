#pragma once

#include "features/fees/domain/concession_kind.h"

#include <set>

namespace nivora {

// What is to be written for one child when a family's sibling discounts are set.
struct SiblingPlan {
    qint64 studentId = 0;
    ConcessionKind kind = ConcessionKind::percent;
    // Hundredths of a percent or paisa; 0 gives the child no sibling discount.
    qint64 value = 0;
    std::set<qint64> headIds{};
    // The child's place, named in the default reason ("Sibling discount, 2nd child").
    int order = 1;

    bool operator==(const SiblingPlan&) const = default;
};

}  // namespace nivora
