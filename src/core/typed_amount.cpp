#include "core/typed_amount.h"

#include <QRegularExpression>

namespace nivora {

namespace {

// A minus sign before any digit but 0 ("-0.001") is below zero even where the rounding to
// paisa leaves nothing; "-0" is zero.
bool belowZero(const QString& text) {
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    return text.startsWith(QLatin1Char('-')) && text.contains(nonZeroDigit);
}

}  // namespace

TypedAmount TypedAmount::read(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return TypedAmount(Kind::amount, Money(), trimmed);
    }
    const std::optional<Money> amount = Money::parse(trimmed);
    if (!amount) {
        // Digits that Money cannot hold are a number too large (or too far below zero), not a
        // mistyped one.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9,]*(\\.[0-9]*)?$"));
        static const QRegularExpression digit(QStringLiteral("[0-9]"));
        if (!number.match(trimmed).hasMatch() || !trimmed.contains(digit)) {
            return TypedAmount(Kind::notAnAmount, Money(), trimmed);
        }
        return TypedAmount(belowZero(trimmed) ? Kind::belowZero : Kind::tooLarge, Money(), trimmed);
    }
    if (amount->isNegative() || belowZero(trimmed)) {
        return TypedAmount(Kind::belowZero, Money(), trimmed);
    }
    if (*amount > largest()) {
        return TypedAmount(Kind::tooLarge, Money(), trimmed);
    }
    return TypedAmount(Kind::amount, *amount, trimmed);
}

std::optional<QString> TypedAmount::refusal(const QString& what) const {
    switch (m_kind) {
        case Kind::amount:
            return std::nullopt;
        case Kind::notAnAmount:
            return what + QStringLiteral(", \"") + m_text +
                   QStringLiteral("\", is not an amount. Type rupees, such as 1500 or 1250.50.");
        case Kind::belowZero:
            return what + QStringLiteral(" cannot be below zero.");
        case Kind::tooLarge:
            break;
    }
    return what + QStringLiteral(" is more than ") + largest().format() +
           QStringLiteral(", the most an amount box takes.");
}

}  // namespace nivora
