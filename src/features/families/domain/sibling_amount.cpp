#include "features/families/domain/sibling_amount.h"

#include "core/money.h"
#include "core/typed_amount.h"
#include "core/utils/number_text.h"

namespace nivora {

std::optional<qint64> siblingAmount(const QString& text) {
    // Hundredths of a percent and paisa are both the typed number x 100, which is what the
    // one typed-amount reading works out.
    const TypedAmount amount = TypedAmount::read(text);
    return amount.isAmount() ? std::optional<qint64>(amount.value().paisa()) : std::nullopt;
}

QString siblingAmountText(ConcessionKind kind, qint64 value) {
    if (kind == ConcessionKind::percent) {
        return NumberText::trimmed(static_cast<double>(value) / 100.0);
    }
    // With its paisa, so a box saved again, or granted from, keeps what was typed.
    return Money(value).plainNumber();
}

}  // namespace nivora
