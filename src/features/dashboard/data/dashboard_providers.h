#pragma once

#include "core/state/provider.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/domain/dashboard_stats.h"

#include <memory>

namespace nivora {

class CoreProviders;
class ExpenseProviders;
class FeeProviders;
class StudentProviders;

// The dashboard's providers: the repository and the figures, which are worked out again
// whenever fee data changes (refreshFees), the student list changes or the expense list
// changes (refreshExpenses).
class DashboardProviders {
public:
    DashboardProviders(CoreProviders& core, StudentProviders& students, FeeProviders& fees,
                       ExpenseProviders& expenses);
    DashboardProviders(const DashboardProviders&) = delete;
    DashboardProviders& operator=(const DashboardProviders&) = delete;

    Provider<std::shared_ptr<DashboardRepository>> dashboardRepositoryProvider;
    Provider<DashboardStats> dashboardStatsProvider;

private:
    DashboardStats stats(ProviderContext& context);

    StudentProviders& m_students;
    FeeProviders& m_fees;
    ExpenseProviders& m_expenses;
};

}  // namespace nivora
