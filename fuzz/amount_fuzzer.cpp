// Typed amounts: the one reading every amount box goes through (TypedAmount, over
// Money::parse), Validate::amount and the whole-rupee boxes read any text the user can type or
// paste.
#include "core/money.h"
#include "core/money_exception.h"
#include "core/typed_amount.h"
#include "core/validate.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using nivora::Money;
using nivora::TypedAmount;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TypedAmount typed = TypedAmount::read(text);
    const std::optional<Money> amount = Money::parse(text);
    // Whatever a box takes lies between zero and the most a box takes; whatever it refuses
    // says why and counts as zero.
    if (typed.isAmount()) {
        if (typed.value().isNegative() || typed.value() > TypedAmount::largest()) {
            std::abort();
        }
        if (!typed.isEmpty() && amount != typed.value()) {
            std::abort();
        }
        // What the program shows reads back as the same amount.
        if (TypedAmount::read(typed.value().formatNumber()).value() != typed.value()) {
            std::abort();
        }
    } else if (!typed.value().isZero() || !typed.refusal(QStringLiteral("The amount"))) {
        std::abort();
    }
    // Every text the validator accepts is an amount the boxes take.
    if (!nivora::Validate::amount(text) && (!typed.isAmount() || typed.isEmpty())) {
        std::abort();
    }
    if (amount) {
        if (Money::parse(amount->formatNumber()) != amount) {
            std::abort();
        }
        static_cast<void>(amount->format());
        static_cast<void>(amount->formatCompact());
        static_cast<void>(amount->inWords());
    }
    static_cast<void>(Money::wholeRupeesIn(text));

    // The same bytes as a number from a calculation.
    if (size == sizeof(double)) {
        double rupees = 0;
        std::memcpy(&rupees, data, sizeof rupees);
        try {
            static_cast<void>(Money::fromRupees(rupees));
        } catch (const nivora::MoneyException&) {
        }
    }
    return 0;
}
