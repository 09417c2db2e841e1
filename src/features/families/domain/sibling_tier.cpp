/*
 * Formats a tier as a label, with percent values divided by 100 and trimmed, so 1250 gives
 * "12.5%", and fixed values formatted as Money.
 */
#include "features/families/domain/sibling_tier.h"

#include "core/money.h"
#include "core/utils/number_text.h"

namespace nivora {

QString SiblingTier::label() const {
    // Zero is checked first, so either kind shows "None".
    if (value == 0) {
        return QStringLiteral("None");
    }
    if (kind == ConcessionKind::percent) {
        return _trim(static_cast<double>(value) / 100.0) + QLatin1Char('%');
    }
    return Money(value).format();
}

QString SiblingTier::_trim(double number) {
    return NumberText::trimmed(number);
}

}  // namespace nivora
