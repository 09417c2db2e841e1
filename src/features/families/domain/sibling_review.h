#pragma once

#include "features/families/domain/family.h"
#include "features/families/domain/sibling_suggestion.h"

#include <QDate>
#include <QList>

namespace nivora {

// The sibling-discount review of one family.
struct SiblingReview {
    Family family{};
    // One per active child, in family order.
    QList<SiblingSuggestion> suggestions{};
    // The first day of the first month, from the as-of month on, in which none of the active
    // children has a challan: where new discounts reach fresh challans.
    QDate firstUnbilled{};
    bool needsReview = false;

    bool operator==(const SiblingReview&) const = default;
};

}  // namespace nivora
