#include "core/validate.h"

#include "core/typed_amount.h"
#include "core/utils/digits.h"

#include <algorithm>

namespace nivora {

std::optional<QString> Validate::required(const QString& text, const QString& label) {
    if (text.trimmed().isEmpty()) {
        return label + QStringLiteral(" is required");
    }
    return std::nullopt;
}

std::optional<QString> Validate::amount(const QString& text) {
    const TypedAmount typed = TypedAmount::read(text);
    if (typed.isEmpty()) {
        return QStringLiteral("Amount is required");
    }
    // The form validators keep their own short words; past the most a box takes, the one
    // reading's sentence says how much that is.
    switch (typed.kind()) {
        case TypedAmount::Kind::amount:
            return std::nullopt;
        case TypedAmount::Kind::notAnAmount:
            return QStringLiteral("Enter a valid amount");
        case TypedAmount::Kind::belowZero:
            return QStringLiteral("Amount cannot be negative");
        case TypedAmount::Kind::tooLarge:
            break;
    }
    return typed.refusal(QStringLiteral("Amount"));
}

std::optional<QString> Validate::phone(const QString& text, bool required) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return required ? std::optional<QString>(QStringLiteral("Phone number is required"))
                        : std::nullopt;
    }
    const QString digits = asciiDigitsOf(trimmed);
    if (digits.size() != 11 || !digits.startsWith(QStringLiteral("03"))) {
        return QStringLiteral("Enter an 11-digit number starting 03, e.g. 0300-1234567");
    }
    return std::nullopt;
}

std::optional<QString> Validate::cnic(const QString& text, bool required, const QString& label) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return required ? std::optional<QString>(label + QStringLiteral(" is required"))
                        : std::nullopt;
    }
    // Dashes and spaces may stand anywhere between the digits; a letter or any other sign
    // means a mistyped number, even when thirteen digits remain without it.
    const bool onlyDigitsAndSeparators =
        std::all_of(trimmed.cbegin(), trimmed.cend(), [](QChar character) {
            return isAsciiDigit(character) || character == QLatin1Char('-') || character.isSpace();
        });
    if (!onlyDigitsAndSeparators || asciiDigitsOf(trimmed).size() != 13) {
        return QStringLiteral("Enter a 13-digit ") + label
               + QStringLiteral(", e.g. 35201-1234567-1");
    }
    return std::nullopt;
}

}  // namespace nivora
