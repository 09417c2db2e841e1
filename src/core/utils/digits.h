#pragma once

#include <QString>

namespace nivora {

// Only 0 to 9 count as digits in typed numbers, phones and CNICs; other scripts' digits,
// which QChar::isDigit accepts, do not.
inline bool isAsciiDigit(QChar character) {
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

// The ASCII digits of a text, in order, everything else dropped.
inline QString asciiDigitsOf(const QString& text) {
    QString digits;
    for (const QChar character : text) {
        if (isAsciiDigit(character)) {
            digits += character;
        }
    }
    return digits;
}

}  // namespace nivora
