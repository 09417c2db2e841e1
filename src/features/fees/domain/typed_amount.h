#pragma once

#include "core/money.h"

#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// What an amount box of a fee dialog holds, read through Money::parse: empty reads as zero,
// "1,250.50" as itself; letters, a minus or a figure past `largest` do not read, and say so
// in a sentence naming the box.
class TypedAmount {
public:
    enum class Kind { amount, notAnAmount, belowZero, tooLarge };

    static TypedAmount read(const QString& text, Money largest);

    Kind kind() const { return m_kind; }
    bool reads() const { return m_kind == Kind::amount; }
    // The amount; zero when the text does not read.
    Money value() const { return m_value; }

    // The sentence refusing the box called `what` ("The amount received"), ending in
    // `largestIs` when the figure is too large (", the most one receipt takes."); nothing when
    // the text reads.
    std::optional<QString> refusal(const QString& what, const QString& largestIs) const;

private:
    TypedAmount(Kind kind, Money value, QString text, Money largest)
        : m_kind(kind), m_value(value), m_text(std::move(text)), m_largest(largest) {}

    Kind m_kind;
    Money m_value;
    QString m_text;
    Money m_largest;
};

}  // namespace nivora
