#include "features/dashboard/data/dashboard_providers.h"

#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"

namespace nivora {

DashboardProviders::DashboardProviders(CoreProviders& core, StudentProviders& students,
                                       FeeProviders& fees)
    : dashboardRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<DashboardRepository>(*context.watch(core.databaseProvider),
                                                       core.clock());
      }),
      dashboardStatsProvider([this](ProviderContext& context) { return stats(context); }),
      m_students(students),
      m_fees(fees) {}

void DashboardProviders::recomputeAfter(ProviderBase& list) {
    if (!m_recomputeAfter.contains(&list)) {
        m_recomputeAfter.append(&list);
        dashboardStatsProvider.invalidate();
    }
}

DashboardStats DashboardProviders::stats(ProviderContext& context) {
    // The lists are only listened to: reading the fee screen's or the roster's list would run
    // its query for nothing. Any change of theirs works the figures out again.
    context.listen(m_fees.challanListProvider);
    context.listen(m_students.studentListProvider);
    for (const QPointer<ProviderBase>& list : m_recomputeAfter) {
        if (list) {
            context.listen(*list);
        }
    }
    return context.watch(dashboardRepositoryProvider)->load();
}

}  // namespace nivora
