#pragma once

#include "features/families/domain/sibling_rule.h"
#include "features/families/domain/sibling_suggestion.h"
#include "features/fees/domain/concession.h"
#include "features/students/domain/student.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// The pure decisions of the sibling rule. Only active children take a place; the members are
// always given in family order.
class SiblingPolicy {
public:
    SiblingPolicy() = delete;

    // What a family's discounts are set from: the ids of its active children in order, "|",
    // then the rule's signature ("12,15|2:percent:1000;h1"). It changes when the rule changes
    // or an active child joins, leaves, moves or changes status.
    static QString basis(const QList<Student>& members, const SiblingRule& rule);

    // One suggestion per active child: its place, the tier of the greatest position not above
    // that place, the rule's heads, and the child's entry in `current` (student id to the
    // child's current sibling discount).
    static QList<SiblingSuggestion> suggest(const QList<Student>& members, const SiblingRule& rule,
                                            const QHash<qint64, Concession>& current);

    // A family whose stored basis is the basis now is settled; otherwise it needs review when
    // some child's discount differs from the rule. So an outdated basis alone asks nothing of
    // the office.
    static bool needsReview(const QString& basis, const std::optional<QString>& storedBasis,
                            const QList<SiblingSuggestion>& suggestions);
};

}  // namespace nivora
