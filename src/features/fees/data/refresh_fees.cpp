/*
 * Marks each fee provider for re-reading with invalidate(), then all family providers in
 * familyProvidersStaleAfterFees with invalidateAll().
 */
#include "features/fees/data/refresh_fees.h"

#include "features/fees/data/fee_providers.h"

namespace nivora {

void refreshFees(FeeProviders& fees) {
    fees.challanListProvider.invalidate();
    fees.billedYearsProvider.invalidate();
    fees.chargeNamesProvider.invalidate();
    fees.studentChallansProvider.invalidate();
    fees.studentPaymentsProvider.invalidate();
    fees.studentReceiptsProvider.invalidate();
    fees.studentPlansProvider.invalidate();
    fees.studentLedgerProvider.invalidate();
    fees.studentConcessionsProvider.invalidate();
    fees.familyProvidersStaleAfterFees.invalidateAll();
}

}  // namespace nivora
