#include "features/families/domain/sibling_tier.h"

#include "core/money.h"

#include <QLocale>

#include <cmath>

namespace nivora {

QString SiblingTier::label() const {
    if (value == 0) {
        return QStringLiteral("None");
    }
    if (kind == ConcessionKind::percent) {
        return _trim(static_cast<double>(value) / 100.0) + QLatin1Char('%');
    }
    return Money(value).format();
}

QString SiblingTier::_trim(double number) {
    // Whole numbers within the exact range of a double are written as integers; beyond it
    // (and for infinities and NaN) the shortest text below is already free of decimals.
    constexpr double exactLimit = 9007199254740992.0;
    if (std::isfinite(number) && std::abs(number) < exactLimit && number == std::round(number)) {
        return QString::number(static_cast<qint64>(std::round(number)));
    }
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

}  // namespace nivora
