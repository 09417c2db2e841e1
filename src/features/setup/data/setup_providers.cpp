/*
 * Builds the setup area's providers from the core ones: each list or map provider reads the
 * academics repository through context.watch, and each family passes the id it is asked for (a fee
 * head or a term) to the matching repository call.
 */
#include "features/setup/data/setup_providers.h"

#include "core/core_providers.h"

namespace nivora {

SetupProviders::SetupProviders(CoreProviders& core)
    : setupControllerProvider(core),
      termListProvider([&core](ProviderContext& context) {
          return context.watch(core.academicsRepositoryProvider)->terms();
      }),
      feeHeadClassMonthsProvider([&core](ProviderContext& context, const qint64& feeHeadId) {
          return context.watch(core.academicsRepositoryProvider)->feeHeadClassMonths(feeHeadId);
      }),
      termClassPeriodsProvider([&core](ProviderContext& context, const qint64& termId) {
          return context.watch(core.academicsRepositoryProvider)->termClassPeriods(termId);
      }),
      termChargesProvider([&core](ProviderContext& context, const qint64& termId) {
          return context.watch(core.academicsRepositoryProvider)->termChargeGrid(termId);
      }) {}

}  // namespace nivora
