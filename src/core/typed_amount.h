#pragma once

#include "core/money.h"

#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// The one reading of what the office types into an amount box, anywhere in the program: fee
// dialogs, the setup wizard, sibling tiers, discounts, write-offs, expenses and their
// schedules. Money::parse reads the number ("1,500" and "1250.50" are amounts, an empty box is
// zero); a text that is not an amount, is below zero or passes the most any box takes is
// never read as some other amount.
class TypedAmount {
public:
    enum class Kind { amount, notAnAmount, belowZero, tooLarge };

    // The most any amount box takes, Rs. 1,000,000,000/- (100 crore): no fee, payment,
    // write-off or expense of a school comes near it, its words fit the printed amount in
    // words, and Money holds millions of such amounts added together, so no sum a screen
    // makes of its boxes can leave Money's range.
    static Money largest() { return Money::fromRupees(1'000'000'000); }

    static TypedAmount read(const QString& text);

    Kind kind() const { return m_kind; }
    bool isAmount() const { return m_kind == Kind::amount; }
    // Nothing but white space was typed; it reads as zero.
    bool isEmpty() const { return m_text.isEmpty(); }
    // The amount; zero while the text cannot be taken, so a figure built on it stays sound.
    Money value() const { return m_value; }

    // The sentence that refuses the box, `what` naming it ("The amount received"); nothing
    // when it reads:
    //   The amount received, "12..5", is not an amount. Type rupees, such as 1500 or 1250.50.
    //   The amount received cannot be below zero.
    //   The amount received is more than Rs. 1,000,000,000/-, the most an amount box takes.
    std::optional<QString> refusal(const QString& what) const;

private:
    TypedAmount(Kind kind, Money value, QString text)
        : m_kind(kind), m_value(value), m_text(std::move(text)) {}

    Kind m_kind;
    Money m_value;
    // Trimmed, as the refusal quotes it.
    QString m_text;
};

}  // namespace nivora
