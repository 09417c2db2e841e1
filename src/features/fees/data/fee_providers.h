#pragma once

#include "core/state/provider.h"
#include "core/state/provider_family.h"
#include "core/state/provider_list.h"
#include "features/fees/data/challan_filters_notifier.h"
#include "features/fees/data/challan_print_service.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/challan_view_notifier.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/ledger_print_service.h"
#include "features/fees/data/ledger_repository.h"
#include "features/fees/data/receipt_print_service.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_row.h"
#include "features/fees/domain/concession.h"
#include "features/fees/domain/installment_plan.h"
#include "features/fees/domain/payment.h"
#include "features/fees/domain/receipt_summary.h"
#include "features/fees/domain/student_ledger.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

namespace nivora {

class CoreProviders;

// The fee area's providers: the fee stores, each student's fee data, the fee screen's
// filters, view and list, and the three fee print services. refreshFees drops what a fee
// write makes stale.
class FeeProviders {
public:
    explicit FeeProviders(CoreProviders& core);
    FeeProviders(const FeeProviders&) = delete;
    FeeProviders& operator=(const FeeProviders&) = delete;

    // The challan store and the store of standing discounts, over the open database and the
    // clock; the challan store reads receipts from the session archives too.
    Provider<std::shared_ptr<ChallanRepository>> challanRepositoryProvider;
    Provider<std::shared_ptr<ConcessionRepository>> concessionRepositoryProvider;
    // The instalment plans and the student ledger, over the open database and the clock.
    Provider<std::shared_ptr<InstallmentPlanRepository>> installmentPlanRepositoryProvider;
    Provider<std::shared_ptr<LedgerRepository>> ledgerRepositoryProvider;

    // A student's fee data, one value per student id, each read through its repository.
    ProviderFamily<qint64, QList<Challan>> studentChallansProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(challanRepositoryProvider)->forStudent(studentId);
        }};
    // Newest payment date first, then newest id.
    ProviderFamily<qint64, QList<Payment>> studentPaymentsProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(challanRepositoryProvider)->paymentsForStudent(studentId);
        }};
    // The student's receipts, one per number.
    ProviderFamily<qint64, QList<ReceiptSummary>> studentReceiptsProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(challanRepositoryProvider)->receiptsFor(studentId);
        }};
    // The student's plans by challan id.
    ProviderFamily<qint64, QMap<qint64, InstallmentPlan>> studentPlansProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return studentPlans(context, studentId);
        }};
    // Built for the moment it is built; nothing once the student is gone.
    ProviderFamily<qint64, std::optional<StudentLedger>> studentLedgerProvider;
    // Every discount of the student, ended ones included, newest first.
    ProviderFamily<qint64, QList<Concession>> studentConcessionsProvider{
        [this](ProviderContext& context, qint64 studentId) {
            return context.watch(concessionRepositoryProvider)->forStudent(studentId);
        }};

    // The fee screen: its filters and view, which start afresh with the program and survive
    // every refresh, and the list, which follows the filters. The alerts, the dashboard and
    // the reports watch challanListProvider as the sign that fee data changed.
    ChallanFiltersNotifier challanFiltersProvider;
    ChallanViewNotifier challanViewProvider;
    Provider<QList<ChallanRow>> challanListProvider{[this](ProviderContext& context) {
        const ChallanFilters filters = context.watch(challanFiltersProvider);
        return context.watch(challanRepositoryProvider)->list(filters);
    }};
    // Every line text ever billed, in byte order.
    Provider<QStringList> chargeNamesProvider{[this](ProviderContext& context) {
        return context.watch(challanRepositoryProvider)->chargeNames();
    }};
    // Newest first.
    Provider<QList<int>> billedYearsProvider{[this](ProviderContext& context) {
        return context.watch(challanRepositoryProvider)->billedYears();
    }};

    // The three fee print services. Each reads the school profile and the logo when it is
    // built, and is built again when the settings are saved or a repository it uses changes.
    Provider<std::shared_ptr<ChallanPrintService>> challanPrintServiceProvider;
    Provider<std::shared_ptr<LedgerPrintService>> ledgerPrintServiceProvider;
    Provider<std::shared_ptr<ReceiptPrintService>> receiptPrintServiceProvider;

    // The providers of the families area that a fee write makes stale (the family list, the
    // family dues and the sibling reviews), in the order refreshFees drops them after the fee
    // providers. The families area adds its providers here when it is built.
    ProviderList familyProvidersStaleAfterFees;

    ChallanRepository& challanRepository() { return *challanRepositoryProvider.read(); }
    ConcessionRepository& concessionRepository() { return *concessionRepositoryProvider.read(); }
    InstallmentPlanRepository& installmentPlanRepository() {
        return *installmentPlanRepositoryProvider.read();
    }
    LedgerRepository& ledgerRepository() { return *ledgerRepositoryProvider.read(); }

private:
    QMap<qint64, InstallmentPlan> studentPlans(ProviderContext& context, qint64 studentId);
    std::shared_ptr<ChallanPrintService> challanPrintService(ProviderContext& context);
    std::shared_ptr<LedgerPrintService> ledgerPrintService(ProviderContext& context);
    std::shared_ptr<ReceiptPrintService> receiptPrintService(ProviderContext& context);

    CoreProviders& m_core;
};

}  // namespace nivora
