#include "core/utils/number_text.h"

#include <QLocale>

#include <cmath>

namespace nivora {

QString NumberText::trimmed(double number) {
    // Whole numbers within the exact range of a double are written as integers; beyond it
    // (and for infinities and NaN) the shortest text below is already free of decimals.
    constexpr double exactLimit = 9007199254740992.0;
    if (std::isfinite(number) && std::abs(number) < exactLimit && number == std::round(number)) {
        return QString::number(static_cast<qint64>(std::round(number)));
    }
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

}  // namespace nivora
