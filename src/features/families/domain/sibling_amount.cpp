#include "features/families/domain/sibling_amount.h"

#include "core/money.h"
#include "features/families/domain/sibling_tier.h"
#include "features/fees/domain/typed_amount.h"

namespace nivora {

namespace {

// A minus sign before any digit but 0 ("-0.001") is below zero even where the rounding to
// hundredths leaves nothing; "-0" is zero.
bool belowZero(const QString& text) {
    if (!text.startsWith(QLatin1Char('-'))) {
        return false;
    }
    for (const QChar character : text) {
        if (character >= u'1' && character <= u'9') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<qint64> siblingAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0;
    }
    // Hundredths of a percent and paisa are both the typed number x 100, which is what the
    // fee dialogs' typed-amount reading works out.
    const TypedAmount amount = TypedAmount::read(trimmed);
    if (!amount.isAmount() || belowZero(trimmed)) {
        return std::nullopt;
    }
    return amount.value().paisa();
}

QString siblingAmountText(ConcessionKind kind, qint64 value) {
    if (kind == ConcessionKind::percent) {
        return SiblingTier::_trim(static_cast<double>(value) / 100.0);
    }
    // With its paisa, so a box saved again, or granted from, keeps what was typed.
    return Money(value).plainNumber();
}

}  // namespace nivora
