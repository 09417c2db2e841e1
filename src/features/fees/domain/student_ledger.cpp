/*
 * Derives a ledger's totals by summing one figure per month, or per advance, through one shared
 * helper.
 */
#include "features/fees/domain/student_ledger.h"

namespace nivora {

namespace {

// Adds up what `amount` returns for each item, starting from a default Money, so an empty list
// yields that.
template <typename Item, typename Amount>
Money sumOf(const QList<Item>& items, Amount amount) {
    Money sum;
    for (const Item& item : items) {
        sum += amount(item);
    }
    return sum;
}

}  // namespace

Money StudentLedger::billed() const {
    return sumOf(months, [](const LedgerMonth& month) { return month.challan.netPayable; });
}

Money StudentLedger::paid() const {
    return sumOf(months, [](const LedgerMonth& month) { return month.challan.paid; });
}

Money StudentLedger::concession() const {
    return sumOf(months, [](const LedgerMonth& month) { return month.challan.concessionTotal; });
}

Money StudentLedger::outstanding() const {
    // A negative month balance offsets positive ones rather than being dropped: balances of 500
    // and -200 give 300.
    return sumOf(months, [](const LedgerMonth& month) { return month.challan.balance(); });
}

Money StudentLedger::advanceHeld() const {
    return sumOf(advances, [](const AdvanceCredit& advance) { return advance.remaining(); });
}

// Each month counts only its late-paid credits, through LedgerMonth::arrearsCleared.
Money StudentLedger::arrearsCleared() const {
    return sumOf(months, [](const LedgerMonth& month) { return month.arrearsCleared(); });
}

}  // namespace nivora
