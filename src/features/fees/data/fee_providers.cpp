/*
 * Wires the fee area's providers. The repository providers watch the core database provider and
 * the clock. The ledger store and the print services in turn watch the repositories they use, and
 * the print services also watch the settings and take the school letterhead when built. The
 * private helpers build the print services and the per-student plan map.
 */
#include "features/fees/data/fee_providers.h"

#include "core/core_providers.h"
#include "core/database/archive_query_service.h"

#include <utility>

namespace nivora {

FeeProviders::FeeProviders(CoreProviders& core)
    : challanRepositoryProvider([&core](ProviderContext& context) {
          Database* database = context.watch(core.databaseProvider);
          // A receipt whose older part went into a session archive is printed whole from it.
          return std::make_shared<ChallanRepository>(*database, core.clock(),
                                                     context.watch(core.archiveQueryProvider));
      }),
      concessionRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<ConcessionRepository>(*context.watch(core.databaseProvider),
                                                        core.clock());
      }),
      installmentPlanRepositoryProvider([&core](ProviderContext& context) {
          return std::make_shared<InstallmentPlanRepository>(*context.watch(core.databaseProvider),
                                                             core.clock());
      }),
      ledgerRepositoryProvider([this, &core](ProviderContext& context) {
          // The ledger store is built from the challan and plan stores it watches, alongside the
          // database.
          Database* database = context.watch(core.databaseProvider);
          return std::make_shared<LedgerRepository>(
              *database, context.watch(challanRepositoryProvider),
              context.watch(installmentPlanRepositoryProvider), core.clock());
      }),
      studentLedgerProvider([this, &core](ProviderContext& context, qint64 studentId) {
          // Each student's ledger is computed with the clock's current time at the moment it is
          // built.
          return context.watch(ledgerRepositoryProvider)->forStudent(studentId, core.clock().now());
      }),
      challanPrintServiceProvider(
          [this](ProviderContext& context) { return challanPrintService(context); }),
      ledgerPrintServiceProvider(
          [this](ProviderContext& context) { return ledgerPrintService(context); }),
      receiptPrintServiceProvider(
          [this](ProviderContext& context) { return receiptPrintService(context); }),
      m_core(core) {}

QMap<qint64, InstallmentPlan> FeeProviders::studentPlans(ProviderContext& context,
                                                         qint64 studentId) {
    // Keyed by challan id; if two plans name one challan, QMap::insert keeps the later one in the
    // repository's order.
    QMap<qint64, InstallmentPlan> byChallan;
    for (const InstallmentPlan& plan :
         context.watch(installmentPlanRepositoryProvider)->forStudent(studentId)) {
        byChallan.insert(plan.challanId, plan);
    }
    return byChallan;
}

std::shared_ptr<ChallanPrintService> FeeProviders::challanPrintService(ProviderContext& context) {
    // The letterhead's profile and logo are moved into the service, which holds them until the
    // provider builds it again.
    Letterhead letterhead = m_core.letterhead(context);
    auto challans = context.watch(challanRepositoryProvider);
    auto plans = context.watch(installmentPlanRepositoryProvider);
    // The challan service gets the plan store too, alongside the challans and the settings.
    return std::make_shared<ChallanPrintService>(
        std::move(challans), context.watch(m_core.appSettingsProvider), std::move(plans),
        std::move(letterhead.profile), std::move(letterhead.logo));
}

std::shared_ptr<LedgerPrintService> FeeProviders::ledgerPrintService(ProviderContext& context) {
    Letterhead letterhead = m_core.letterhead(context);
    auto ledgers = context.watch(ledgerRepositoryProvider);
    return std::make_shared<LedgerPrintService>(
        std::move(ledgers), context.watch(m_core.appSettingsProvider),
        std::move(letterhead.profile), std::move(letterhead.logo));
}

std::shared_ptr<ReceiptPrintService> FeeProviders::receiptPrintService(ProviderContext& context) {
    Letterhead letterhead = m_core.letterhead(context);
    // Receipts are read through the challan store, the one that also reads the session archives.
    auto challans = context.watch(challanRepositoryProvider);
    return std::make_shared<ReceiptPrintService>(
        std::move(challans), context.watch(m_core.appSettingsProvider),
        std::move(letterhead.profile), std::move(letterhead.logo));
}

}  // namespace nivora
