#include "features/fees/data/refresh_fees.h"

#include "app/app_scope.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/challan_view.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <memory>

namespace nivora {
namespace {

using testing::rupees;

// The fixture school with April billed, seen through a scope on its clock. Two stand-ins take
// the place of the families area's providers.
class RefreshFeesTest : public ::testing::Test {
protected:
    RefreshFeesTest() : scope(school.database(), school.folder(), school.clock()) {
        // April is billed before any provider is read, so the values the tests read have challans
        // in them.
        school.bill(2025, 4);
        // Registering them here lets refreshFees reach them after the fee providers, and the first
        // test expects them last in changes.
        scope.fees().familyProvidersStaleAfterFees.add(familyList);
        scope.fees().familyProvidersStaleAfterFees.add(familyDues);
    }

    // Records the name of the provider each time it reports a change.
    void record(ProviderBase& provider, const QString& name) {
        // context is the receiver, so the connection ends when the fixture's context is destroyed.
        // name is copied into the lambda because the reference passed in belongs to the caller.
        QObject::connect(&provider, &ProviderBase::changed, &context,
                         [this, name] { changes << name; });
    }

    // school is declared before scope, so it already exists when scope is built from its database,
    // folder and clock.
    testing::FixtureSchool school;
    AppScope scope;
    Provider<int> familyList{[] { return 1; }};
    // familyDues returns the id it is given, so each family id gets its own entry.
    ProviderFamily<qint64, int> familyDues{[](qint64 familyId) { return int(familyId); }};
    QObject context;
    QStringList changes;
};

TEST_F(RefreshFeesTest, EveryFeeValueIsDroppedInOrderAndTheScreensStateIsKept) {
    // The filters and view are set before anything is read, so the checks at the end show that the
    // refresh keeps the chosen values.
    scope.fees().challanFiltersProvider.setClass(school.classOne);
    scope.fees().challanViewProvider.set(ChallanView::byMonth);
    const ChallanFilters filters = scope.fees().challanFiltersProvider.read();
    // These handles are kept so the test can check afterwards that reading again gives back the
    // same repository and print service.
    const auto challans = scope.fees().challanRepositoryProvider.read();
    const auto printService = scope.fees().challanPrintServiceProvider.read();
    // Reading first gives each provider a value to drop. studentReceiptsProvider is not read here,
    // yet it still reports a change below.
    scope.fees().ledgerPrintServiceProvider.read();
    scope.fees().receiptPrintServiceProvider.read();
    scope.fees().challanListProvider.read();
    scope.fees().billedYearsProvider.read();
    scope.fees().chargeNamesProvider.read();
    scope.fees().studentChallansProvider(school.ali).read();
    scope.fees().studentPaymentsProvider(school.ali).read();
    scope.fees().studentPlansProvider(school.ali).read();
    scope.fees().studentLedgerProvider(school.ali).read();
    scope.fees().studentLedgerProvider(school.sara).read();
    scope.fees().studentConcessionsProvider(school.sara).read();
    familyList.read();
    familyDues(school.ahmedFamily).read();

    // The connections are made only after all the reads, so the reads themselves cannot add
    // anything to changes.
    const std::vector<std::pair<ProviderBase*, QString>> kept = {
        {&scope.fees().challanFiltersProvider, "filters"},
        {&scope.fees().challanViewProvider, "view"},
        {&scope.fees().challanRepositoryProvider, "challan repository"},
        {&scope.fees().concessionRepositoryProvider, "concession repository"},
        {&scope.fees().installmentPlanRepositoryProvider, "plan repository"},
        {&scope.fees().ledgerRepositoryProvider, "ledger repository"},
        {&scope.fees().challanPrintServiceProvider, "challan print"},
        {&scope.fees().ledgerPrintServiceProvider, "ledger print"},
        {&scope.fees().receiptPrintServiceProvider, "receipt print"},
    };
    for (const auto& [provider, name] : kept) {
        record(*provider, name);
    }
    // These are listed in the order refreshFees is expected to drop them. Each per-student
    // provider is recorded as a whole, so it reports one change for all students.
    const std::vector<std::pair<ProviderBase*, QString>> dropped = {
        {&scope.fees().challanListProvider, "list"},
        {&scope.fees().billedYearsProvider, "years"},
        {&scope.fees().chargeNamesProvider, "charge names"},
        {&scope.fees().studentChallansProvider, "challans"},
        {&scope.fees().studentPaymentsProvider, "payments"},
        {&scope.fees().studentReceiptsProvider, "receipts"},
        {&scope.fees().studentPlansProvider, "plans"},
        {&scope.fees().studentLedgerProvider, "ledgers"},
        {&scope.fees().studentConcessionsProvider, "concessions"},
        {&familyList, "family list"},
        {&familyDues, "family dues"},
    };
    for (const auto& [provider, name] : dropped) {
        record(*provider, name);
    }

    refreshFees(scope.fees());

    // Only dropped names appear, each one once. Any kept provider reporting a change would add its
    // name to this list.
    EXPECT_EQ(changes,
              (QStringList{"list", "years", "charge names", "challans", "payments", "receipts",
                           "plans", "ledgers", "concessions", "family list", "family dues"}));
    // Every student's values at once.
    EXPECT_FALSE(scope.fees().studentLedgerProvider(school.ali).hasValue());
    EXPECT_FALSE(scope.fees().studentLedgerProvider(school.sara).hasValue());
    EXPECT_FALSE(familyDues(school.ahmedFamily).hasValue());
    // Reading after the refresh gives back what was set, and the same repository and print
    // service.
    EXPECT_EQ(scope.fees().challanFiltersProvider.read(), filters);
    EXPECT_EQ(scope.fees().challanViewProvider.read(), ChallanView::byMonth);
    EXPECT_EQ(scope.fees().challanRepositoryProvider.read(), challans);
    EXPECT_EQ(scope.fees().challanPrintServiceProvider.read(), printService);
}

// A screen: reads its provider now and again whenever it changes.
class Watcher {
public:
    // Only a Provider<Value> is taken, so a per-student provider is passed as the one entry for
    // that student.
    template <typename Value>
    Watcher(Provider<Value>& provider, QObject& context) {
        // provider is captured by reference, so the Watcher must not outlive it. The lifetime of
        // context bounds the connection.
        const auto load = [this, &provider] {
            provider.read();
            ++loads;
        };
        // The first load counts as 1, so one refresh brings loads to 2.
        load();
        QObject::connect(&provider, &ProviderBase::changed, &context, load);
    }

    int loads = 0;
};

TEST_F(RefreshFeesTest, WhatIsWatchedLoadsAgainWithTheNewDataAndNothingElseIsBuilt) {
    // This is Ali's April challan id, to pay against after the watchers have loaded.
    const qint64 april = school.challanOf(school.ali, 2025, 4).id;
    Watcher list(scope.fees().challanListProvider, context);
    Watcher alisLedger(scope.fees().studentLedgerProvider(school.ali), context);
    Watcher sarasLedger(scope.fees().studentLedgerProvider(school.sara), context);
    Watcher alisPayments(scope.fees().studentPaymentsProvider(school.ali), context);
    // Read once, never watched.
    scope.fees().studentChallansProvider(school.ali).read();
    scope.fees().billedYearsProvider.read();

    // The payment is written after the first loads, so only a refresh can bring it into the
    // watched values.
    school.pay(april, rupees(2500), QDate(2025, 4, 8));
    refreshFees(scope.fees());

    // Each watcher loaded once when it was made and once on the refresh. Sara's ledger reloads
    // too, though only Ali paid, because every student's values are dropped together.
    EXPECT_EQ(list.loads, 2);
    EXPECT_EQ(alisLedger.loads, 2);
    EXPECT_EQ(sarasLedger.loads, 2);
    EXPECT_EQ(alisPayments.loads, 2);
    // The Rs. 2,500 paid on 8 April now shows in the reloaded ledger and payments.
    EXPECT_EQ(scope.fees().studentLedgerProvider(school.ali).read()->paid(), rupees(2500));
    EXPECT_EQ(scope.fees().studentPaymentsProvider(school.ali).read().size(), 1);
    EXPECT_EQ(scope.fees().challanListProvider.read().at(2).lastPaidOn, QDate(2025, 4, 8));
    // Providers that were read once but never watched are dropped and not read again, so nothing
    // beyond what a screen shows is rebuilt.
    EXPECT_FALSE(scope.fees().studentChallansProvider(school.ali).hasValue());
    EXPECT_FALSE(scope.fees().billedYearsProvider.hasValue());
    EXPECT_FALSE(scope.fees().chargeNamesProvider.hasValue());

    // A family provider that is gone drops out of the refresh.
    {
        // shortLived is destroyed at the closing brace while still registered. The refresh after
        // it must skip it and still reach the list, which loads a third time.
        Provider<int> shortLived{[] { return 0; }};
        scope.fees().familyProvidersStaleAfterFees.add(shortLived);
    }
    refreshFees(scope.fees());
    EXPECT_EQ(list.loads, 3);
}

}  // namespace
}  // namespace nivora
