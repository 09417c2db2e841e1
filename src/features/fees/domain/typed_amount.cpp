/*
 * Reads one amount box's text into a TypedAmount and words its refusal. The text is trimmed first
 * and an empty box means zero; otherwise Money::parse decides, and a parsed amount is checked
 * against zero and then against the box's largest amount. Each refused kind carries a zero value,
 * with the trimmed text and the limit kept for the message.
 */
#include "features/fees/domain/typed_amount.h"

#include <QRegularExpression>

namespace nivora {

TypedAmount TypedAmount::read(const QString& text, Money largest) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return TypedAmount(Kind::amount, Money(), trimmed, largest);
    }
    const std::optional<Money> amount = Money::parse(trimmed);
    if (!amount) {
        // Digits that Money cannot hold are a number too large, not a mistyped one.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9,]*(\\.[0-9]*)?$"));
        static const QRegularExpression digit(QStringLiteral("[0-9]"));
        // The digit check keeps texts such as "," or "." or "-", which the pattern alone accepts,
        // reading as not an amount.
        const bool isNumber = number.match(trimmed).hasMatch() && trimmed.contains(digit);
        return TypedAmount(isNumber ? Kind::tooLarge : Kind::notAnAmount, Money(), trimmed,
                           largest);
    }
    // A negative amount is refused as below zero before the size check, so a text such as -5 is
    // never called too large.
    if (amount->isNegative()) {
        return TypedAmount(Kind::belowZero, Money(), trimmed, largest);
    }
    if (*amount > largest) {
        return TypedAmount(Kind::tooLarge, Money(), trimmed, largest);
    }
    return TypedAmount(Kind::amount, *amount, trimmed, largest);
}

std::optional<QString> TypedAmount::refusal(const QString& what, const QString& most) const {
    switch (m_kind) {
        case Kind::amount:
            return std::nullopt;
        case Kind::notAnAmount:
            return what + QStringLiteral(", \"") + m_text +
                   QStringLiteral("\", is not an amount. Type rupees, such as 1500 or 1250.50.");
        case Kind::belowZero:
            return what + QStringLiteral(" cannot be below zero.");
        case Kind::tooLarge:
            // Too large falls out of the switch to the sentence that quotes the limit, formatted
            // by Money.
            break;
    }
    return what + QStringLiteral(" is more than ") + m_largest.format() + QStringLiteral(", ") +
           most + QLatin1Char('.');
}

}  // namespace nivora
