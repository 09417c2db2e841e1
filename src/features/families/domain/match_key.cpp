/*
 * Reduces CNIC or phone text to a key of digits only, used for comparison.
 */
#include "features/families/domain/match_key.h"

namespace nivora {

std::optional<QString> matchKey(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    QString digits;
    digits.reserve(text->size());
    for (const QChar character : *text) {
        if (character >= u'0' && character <= u'9') {
            digits.append(character);
        }
    }
    constexpr qsizetype shortestKey = 7;
    // Fewer than seven digits, such as "12-34" giving "1234", counts as no key at all.
    if (digits.size() < shortestKey) {
        return std::nullopt;
    }
    return digits;
}

}  // namespace nivora
