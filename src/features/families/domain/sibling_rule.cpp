/*
 * Turns the rule into a signature: one position:kind:value part per tier, then "h" with the head
 * ids, all joined by semicolons. std::set keeps the head ids in ascending order.
 */
#include "features/families/domain/sibling_rule.h"

#include <QStringList>

namespace nivora {

QString SiblingRule::signature() const {
    QStringList parts;
    for (const SiblingTier& tier : tiers) {
        parts << QString::number(tier.position) + QLatin1Char(':') + tier.kind.dbValue() +
                     QLatin1Char(':') + QString::number(tier.value);
    }
    QStringList heads;
    for (const qint64 headId : headIds) {
        heads << QString::number(headId);
    }
    parts << QLatin1Char('h') + heads.join(QLatin1Char(','));
    return parts.join(QLatin1Char(';'));
}

}  // namespace nivora
