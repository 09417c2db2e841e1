#include "features/dashboard/data/dashboard_providers.h"

#include "core/core_providers.h"
#include "features/expenses/data/expense_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"

namespace nivora {

DashboardProviders::DashboardProviders(CoreProviders& core, StudentProviders& students,
                                       FeeProviders& fees, ExpenseProviders& expenses)
    : dashboardRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<DashboardRepository>(*context.watch(core.databaseProvider),
                                                       core.clock());
      }),
      dashboardStatsProvider([this](ProviderContext& context) { return stats(context); }),
      m_students(students),
      m_fees(fees),
      m_expenses(expenses) {}

DashboardStats DashboardProviders::stats(ProviderContext& context) {
    // The lists are only listened to: reading the fee screen's, the roster's or the expense
    // page's list would run its query for nothing. Any change of theirs works the figures out
    // again.
    context.listen(m_fees.challanListProvider);
    context.listen(m_students.studentListProvider);
    context.listen(m_expenses.expenseListProvider);
    return context.watch(dashboardRepositoryProvider)->load();
}

}  // namespace nivora
