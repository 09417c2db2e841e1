/*
 * Builds the expenses area's repository over the core database and clock, and reads the receipt
 * storage folder from the core providers.
 */
#include "features/expenses/data/expense_providers.h"

#include "core/core_providers.h"

namespace nivora {

ExpenseProviders::ExpenseProviders(CoreProviders& core)
    : expenseRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<ExpenseRepository>(*context.watch(core.databaseProvider),
                                                     core.clock());
      }),
      m_core(core) {}

QString ExpenseProviders::storageDirectory() const {
    return m_core.storageDirectoryProvider.read();
}

}  // namespace nivora
