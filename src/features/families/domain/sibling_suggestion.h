#pragma once

#include "features/families/domain/sibling_tier.h"
#include "features/fees/domain/concession.h"
#include "features/students/domain/student.h"

#include <optional>
#include <set>

namespace nivora {

// What the sibling rule gives one active child of a family, beside what the child holds now.
struct SiblingSuggestion {
    Student student;
    // The child's place among the family's active children, from 1.
    int order = 1;
    // The tier covering that place; nothing when the place comes before every tier.
    std::optional<SiblingTier> tier{};
    // The rule's fee heads.
    std::set<qint64> headIds{};
    // The child's current sibling discount, if any.
    std::optional<Concession> current{};

    // The rule gives this child something.
    bool suggestsAny() const { return tier && tier->value != 0; }
    // What the child holds does not match what the rule gives: a different kind, value or
    // set of heads, a discount that also covers charges without a head, a missing discount
    // the rule gives, or a discount the rule does not give.
    bool differs() const;

    bool operator==(const SiblingSuggestion&) const = default;
};

}  // namespace nivora
