#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace nivora {

// The stored text and the label of one value of a fee enumeration. Each enumeration keeps
// one table of these in the order of its values, so a value's number is its row.
struct ValueTexts {
    const char* dbValue;
    const char* label;
};

// The value whose stored text is exactly `text`; nothing for any other text.
template <typename Value, std::size_t Count>
std::optional<Value> valueStoredAs(const std::array<ValueTexts, Count>& texts,
                                   const QString& text) {
    for (std::size_t index = 0; index < Count; ++index) {
        if (QLatin1StringView(texts[index].dbValue) == text) {
            return static_cast<Value>(index);
        }
    }
    return std::nullopt;
}

template <std::size_t Count>
QString storedTextOf(const std::array<ValueTexts, Count>& texts, std::size_t index) {
    return QString::fromLatin1(texts.at(index).dbValue);
}

template <std::size_t Count>
QString labelOf(const std::array<ValueTexts, Count>& texts, std::size_t index) {
    return QString::fromUtf8(texts.at(index).label);
}

}  // namespace nivora
