#pragma once

#include "features/families/domain/sibling_tier.h"

#include <QList>
#include <QString>

#include <set>

namespace nivora {

// The school's one sibling discount rule: what each child place gets, and the fee heads the
// discount comes off.
struct SiblingRule {
    // In ascending position, as stored.
    QList<SiblingTier> tiers{};
    std::set<qint64> headIds{};

    // A text that changes whenever the rule does: "2:percent:500;3:fixed:700;h1,3", or "h"
    // for an empty rule.
    QString signature() const;

    bool operator==(const SiblingRule&) const = default;
};

}  // namespace nivora
