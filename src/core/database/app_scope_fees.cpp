/*
 * Builds the fee repositories and print services for the application's scope from providers read
 * through a ProviderContext. Each builder watches only the providers it needs. The three print
 * services all call letterhead, which loads the school profile and reads its logo bytes against
 * the storage directory, so every printout carries the same profile and logo.
 */
#include "core/database/app_scope.h"

#include "core/utils/logo_picker.h"

namespace nivora {

std::shared_ptr<LedgerRepository> AppScope::newLedgerRepository(ProviderContext& context) {
    Database* database = context.watch(databaseProvider);
    return std::make_shared<LedgerRepository>(*database, context.watch(challanRepositoryProvider),
                                              context.watch(installmentPlanRepositoryProvider),
                                              m_clock);
}

// Indexes a student's plans by challan id. If two plans name the same challan, QMap::insert keeps
// the one read later.
QMap<qint64, InstallmentPlan> AppScope::studentPlans(ProviderContext& context, qint64 studentId) {
    QMap<qint64, InstallmentPlan> byChallan;
    for (const InstallmentPlan& plan :
         context.watch(installmentPlanRepositoryProvider)->forStudent(studentId)) {
        byChallan.insert(plan.challanId, plan);
    }
    return byChallan;
}

std::pair<SchoolProfile, std::optional<QByteArray>> AppScope::letterhead(ProviderContext& context) {
    const QString storageDirectory = context.watch(storageDirectoryProvider);
    SchoolProfile profile = context.watch(schoolProfileRepositoryProvider)->load();
    // The logo may be absent; whatever readBytes returns for the profile's path and the storage
    // directory is passed on unchanged, so each print service must cope with printing without one.
    std::optional<QByteArray> logo = LogoPicker::readBytes(profile.logoPath, storageDirectory);
    return {std::move(profile), std::move(logo)};
}

std::shared_ptr<ChallanPrintService> AppScope::challanPrintService(ProviderContext& context) {
    // The structured binding owns both halves of the letterhead pair, so the profile and logo can
    // be moved into the service rather than copied.
    auto [profile, logo] = letterhead(context);
    auto challans = context.watch(challanRepositoryProvider);
    auto plans = context.watch(installmentPlanRepositoryProvider);
    return std::make_shared<ChallanPrintService>(
        std::move(challans), context.watch(appSettingsProvider), std::move(plans),
        std::move(profile), std::move(logo));
}

std::shared_ptr<LedgerPrintService> AppScope::ledgerPrintService(ProviderContext& context) {
    auto [profile, logo] = letterhead(context);
    auto ledgers = context.watch(ledgerRepositoryProvider);
    return std::make_shared<LedgerPrintService>(std::move(ledgers),
                                                context.watch(appSettingsProvider),
                                                std::move(profile), std::move(logo));
}

std::shared_ptr<ReceiptPrintService> AppScope::receiptPrintService(ProviderContext& context) {
    auto [profile, logo] = letterhead(context);
    auto challans = context.watch(challanRepositoryProvider);
    return std::make_shared<ReceiptPrintService>(std::move(challans),
                                                 context.watch(appSettingsProvider),
                                                 std::move(profile), std::move(logo));
}

}  // namespace nivora
