#include "features/fees/data/refresh_fees.h"

#include "core/database/app_scope.h"

namespace nivora {

void refreshFees(AppScope& scope) {
    scope.challanListProvider.invalidate();
    scope.billedYearsProvider.invalidate();
    scope.chargeNamesProvider.invalidate();
    scope.studentChallansProvider.invalidate();
    scope.studentPaymentsProvider.invalidate();
    scope.studentReceiptsProvider.invalidate();
    scope.studentPlansProvider.invalidate();
    scope.studentLedgerProvider.invalidate();
    scope.studentConcessionsProvider.invalidate();
    scope.familyProvidersStaleAfterFees.invalidateAll();
}

}  // namespace nivora
