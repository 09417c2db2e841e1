#pragma once

#include "core/state/provider.h"
#include "core/utils/report_table.h"
#include "features/reports/data/report_repository.h"
#include "features/reports/data/report_request_notifier.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// The reports area's providers: the request, which lives as long as the program, the
// repository, and the table of the current request, which runs again whenever the request
// changes, fee data changes (refreshFees) or the student list changes, and on invalidation
// (the Refresh button).
class ReportProviders {
public:
    ReportProviders(CoreProviders& core, StudentProviders& students, FeeProviders& fees);
    ReportProviders(const ReportProviders&) = delete;
    ReportProviders& operator=(const ReportProviders&) = delete;

    ReportRequestNotifier reportRequestProvider;
    Provider<std::shared_ptr<ReportRepository>> reportRepositoryProvider;
    Provider<ReportTable> reportTableProvider;

    // A list of an area built later whose change must run the report again (the expense list):
    // the table listens to it from now on.
    void runAgainAfter(ProviderBase& list);

    ReportRepository& reportRepository() { return *reportRepositoryProvider.read(); }

private:
    ReportTable reportTable(ProviderContext& context);

    StudentProviders& m_students;
    FeeProviders& m_fees;
    QList<QPointer<ProviderBase>> m_runAgainAfter;
};

}  // namespace nivora
