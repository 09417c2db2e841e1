/*
 * Makes the sibling-discount decisions for one family from its members in family order. basis
 * combines the active children's ids with the rule signature. suggest gives each active child a
 * place and a tier, and pairs it with the discount the child holds now. needsReview compares the
 * stored basis with the current one and, when they differ, checks whether any suggestion differs.
 */
#include "features/families/domain/sibling_policy.h"

#include <QStringList>

#include <algorithm>

namespace nivora {

QString SiblingPolicy::basis(const QList<Student>& members, const SiblingRule& rule) {
    QStringList ids;
    for (const Student& member : members) {
        // Active children without an id add nothing to the basis.
        if (member.status() == StudentStatus::active && member.id()) {
            ids << QString::number(*member.id());
        }
    }
    return ids.join(QLatin1Char(',')) + QLatin1Char('|') + rule.signature();
}

QList<SiblingSuggestion> SiblingPolicy::suggest(const QList<Student>& members,
                                                const SiblingRule& rule,
                                                const QHash<qint64, Concession>& current) {
    QList<SiblingSuggestion> suggestions;
    int order = 0;
    for (const Student& member : members) {
        if (member.status() != StudentStatus::active) {
            continue;
        }
        ++order;
        std::optional<SiblingTier> tier;
        for (const SiblingTier& candidate : rule.tiers) {
            // Tiers are scanned in their stored ascending order, so the last one at or below the
            // place wins. With tiers at 2 and 3, the 4th child gets the tier at 3 and the 1st
            // child gets none.
            if (candidate.position <= order) {
                tier = candidate;
            }
        }
        std::optional<Concession> held;
        if (member.id()) {
            const auto found = current.constFind(*member.id());
            if (found != current.constEnd()) {
                held = *found;
            }
        }
        suggestions.append(SiblingSuggestion{.student = member,
                                             .order = order,
                                             .tier = tier,
                                             .headIds = rule.headIds,
                                             .current = held});
    }
    return suggestions;
}

bool SiblingPolicy::needsReview(const QString& basis, const std::optional<QString>& storedBasis,
                                const QList<SiblingSuggestion>& suggestions) {
    if (storedBasis == basis) {
        return false;
    }
    return std::any_of(suggestions.begin(), suggestions.end(),
                       [](const SiblingSuggestion& suggestion) { return suggestion.differs(); });
}

}  // namespace nivora
