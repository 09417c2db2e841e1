/*
 * Wires up the reports area's providers. The request notifier is built from the core clock. The
 * repository is built from the archive query service, the ledger repository and the clock. The
 * table provider builds the current request's report. The table watches the request and the
 * repository, but only listens to the fee and student lists and to any list registered through
 * runAgainAfter, so their changes rerun the report without their values being computed here.
 */
#include "features/reports/data/report_providers.h"

#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"

namespace nivora {

ReportProviders::ReportProviders(CoreProviders& core, StudentProviders& students,
                                 FeeProviders& fees)
    : reportRequestProvider(core.clock()),
      reportRepositoryProvider([&core, &fees](ProviderContext& context) {
          std::shared_ptr<const ArchiveQueryService> archiveQuery =
              context.watch(core.archiveQueryProvider);
          std::shared_ptr<const LedgerRepository> ledgers =
              context.watch(fees.ledgerRepositoryProvider);
          return std::make_shared<ReportRepository>(std::move(archiveQuery), std::move(ledgers),
                                                    core.clock());
      }),
      reportTableProvider([this](ProviderContext& context) { return reportTable(context); }),
      m_students(students),
      m_fees(fees) {}

void ReportProviders::runAgainAfter(ProviderBase& list) {
    // A list already registered is skipped. Invalidating the table makes its next build listen to
    // the new list as well.
    if (!m_runAgainAfter.contains(&list)) {
        m_runAgainAfter.append(&list);
        reportTableProvider.invalidate();
    }
}

ReportTable ReportProviders::reportTable(ProviderContext& context) {
    // The lists are only listened to, not read: reading the fee screen's list would run its
    // query for nothing. Any change of theirs runs the report again.
    context.listen(m_fees.challanListProvider);
    context.listen(m_students.studentListProvider);
    for (const QPointer<ProviderBase>& list : m_runAgainAfter) {
        // A registered list that has since been destroyed leaves a null QPointer and is skipped.
        if (list) {
            context.listen(*list);
        }
    }
    const ReportRequest request = context.watch(reportRequestProvider);
    return context.watch(reportRepositoryProvider)->build(request);
}

}  // namespace nivora
