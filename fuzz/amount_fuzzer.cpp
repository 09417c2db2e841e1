// Typed amounts: Money::parse, Validate::amount and the whole-rupee boxes read any text the
// user can type or paste.
#include "core/money.h"
#include "core/money_exception.h"
#include "core/validate.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using nivora::Money;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Money> amount = Money::parse(text);
    // Every text the validator accepts becomes an amount.
    if (!nivora::Validate::amount(text) && !amount) {
        std::abort();
    }
    if (amount) {
        // What the program shows reads back as the same amount.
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
