#pragma once

#include "core/state/provider.h"
#include "features/dashboard/data/dashboard_repository.h"
#include "features/dashboard/domain/dashboard_stats.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// The dashboard's providers: the repository and the figures, which are worked out again
// whenever fee data changes (refreshFees), the student list changes, or a list added with
// recomputeAfter changes.
class DashboardProviders {
public:
    DashboardProviders(CoreProviders& core, StudentProviders& students, FeeProviders& fees);
    DashboardProviders(const DashboardProviders&) = delete;
    DashboardProviders& operator=(const DashboardProviders&) = delete;

    Provider<std::shared_ptr<DashboardRepository>> dashboardRepositoryProvider;
    Provider<DashboardStats> dashboardStatsProvider;

    // A list of an area built later whose change must work the figures out again (the
    // expense list): the figures listen to it from now on.
    void recomputeAfter(ProviderBase& list);

private:
    DashboardStats stats(ProviderContext& context);

    StudentProviders& m_students;
    FeeProviders& m_fees;
    QList<QPointer<ProviderBase>> m_recomputeAfter;
};

}  // namespace nivora
