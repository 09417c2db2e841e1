/*
 * Maps Gender to and from its stored text and display label; fromDb returns the value whose
 * dbValue equals the text exactly.
 */
#include "features/students/domain/gender.h"

namespace nivora {

std::optional<Gender> Gender::fromDb(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Absent text and text that matches no value's dbValue both give no gender.
    for (const Value value : all()) {
        if (Gender(value).dbValue() == *text) {
            return Gender(value);
        }
    }
    return std::nullopt;
}

QString Gender::dbValue() const {
    return m_value == male ? QStringLiteral("male") : QStringLiteral("female");
}

QString Gender::label() const {
    return m_value == male ? QStringLiteral("Male") : QStringLiteral("Female");
}

}  // namespace nivora
