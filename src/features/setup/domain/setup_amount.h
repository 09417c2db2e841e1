#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

namespace nivora {

// What one amount box of the setup wizard holds: an amount in rupees, read through Money's one
// typed-amount reading ("1500", "1,500.50"; an empty box is nothing owed), or the sentence that
// says why the text is not one. A minus sign, a decimal point or a digit too many is never
// dropped to make the text fit: such a text is refused and the amount before it stays.
struct SetupAmount {
    // The most one box takes: far above any fee a school charges, and small enough that the
    // fees of a whole school over many years add up well within what Money holds.
    static constexpr qint64 largestRupees = 100'000'000;

    std::optional<Money> amount;
    // Set when there is no amount.
    QString problem;

    static SetupAmount read(const QString& text);
};

}  // namespace nivora
