/*
 * Sums the credits of the month's entries marked paid late; other entries add nothing.
 */
#include "features/fees/domain/ledger_month.h"

namespace nivora {

Money LedgerMonth::arrearsCleared() const {
    Money sum;
    for (const LedgerEntry& entry : entries) {
        if (entry.paidLate) {
            sum += entry.credit;
        }
    }
    return sum;
}

}  // namespace nivora
