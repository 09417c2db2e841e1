#pragma once

#include "core/money.h"

#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// How the text of one amount box of the fee dialogs reads, through Money's one typed-amount
// reading: "1,500" and "1250.50" are amounts, an empty box is zero, and a text that is not an
// amount, is below zero or passes the most the box takes is never read as some other amount.
class TypedAmount {
public:
    enum class Kind { amount, notAnAmount, belowZero, tooLarge };

    // The most a box of the fee dialogs takes unless it says otherwise: far beyond any
    // school's fees, it keeps every sum of a dialog's figures inside the range of Money.
    static Money largestAmount() { return Money::fromRupees(1'000'000'000); }

    static TypedAmount read(const QString& text, Money largest = largestAmount());

    Kind kind() const { return m_kind; }
    bool isAmount() const { return m_kind == Kind::amount; }
    // The amount; zero while the text cannot be taken, so a figure built on it stays sound.
    Money value() const { return m_value; }

    // The sentence that refuses the box, `what` naming it ("The amount received") and `most`
    // saying what the largest amount stands for ("the most one receipt takes"); nothing when
    // it reads.
    std::optional<QString> refusal(const QString& what, const QString& most) const;

private:
    TypedAmount(Kind kind, Money value, QString text, Money largest)
        : m_kind(kind), m_value(value), m_text(std::move(text)), m_largest(largest) {}

    Kind m_kind;
    Money m_value;
    // Trimmed, as the refusal quotes it.
    QString m_text;
    Money m_largest;
};

}  // namespace nivora
