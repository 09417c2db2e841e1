#include "features/fees/data/refresh_fees.h"

#include "core/database/app_scope.h"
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
        school.bill(2025, 4);
        scope.familyProvidersStaleAfterFees.add(familyList);
        scope.familyProvidersStaleAfterFees.add(familyDues);
    }

    // Records the name of the provider each time it reports a change.
    void record(ProviderBase& provider, const QString& name) {
        QObject::connect(&provider, &ProviderBase::changed, &context,
                         [this, name] { changes << name; });
    }

    testing::FixtureSchool school;
    AppScope scope;
    Provider<int> familyList{[] { return 1; }};
    ProviderFamily<qint64, int> familyDues{[](qint64 familyId) { return int(familyId); }};
    QObject context;
    QStringList changes;
};

TEST_F(RefreshFeesTest, EveryFeeValueIsDroppedInOrderAndTheScreensStateIsKept) {
    scope.challanFiltersProvider.setClass(school.classOne);
    scope.challanViewProvider.set(ChallanView::byMonth);
    const ChallanFilters filters = scope.challanFiltersProvider.read();
    const auto challans = scope.challanRepositoryProvider.read();
    const auto printService = scope.challanPrintServiceProvider.read();
    scope.ledgerPrintServiceProvider.read();
    scope.receiptPrintServiceProvider.read();
    scope.challanListProvider.read();
    scope.billedYearsProvider.read();
    scope.chargeNamesProvider.read();
    scope.studentChallansProvider(school.ali).read();
    scope.studentPaymentsProvider(school.ali).read();
    scope.studentPlansProvider(school.ali).read();
    scope.studentLedgerProvider(school.ali).read();
    scope.studentLedgerProvider(school.sara).read();
    scope.studentConcessionsProvider(school.sara).read();
    familyList.read();
    familyDues(school.ahmedFamily).read();

    const std::vector<std::pair<ProviderBase*, QString>> kept = {
        {&scope.challanFiltersProvider, "filters"},
        {&scope.challanViewProvider, "view"},
        {&scope.challanRepositoryProvider, "challan repository"},
        {&scope.concessionRepositoryProvider, "concession repository"},
        {&scope.installmentPlanRepositoryProvider, "plan repository"},
        {&scope.ledgerRepositoryProvider, "ledger repository"},
        {&scope.challanPrintServiceProvider, "challan print"},
        {&scope.ledgerPrintServiceProvider, "ledger print"},
        {&scope.receiptPrintServiceProvider, "receipt print"},
    };
    for (const auto& [provider, name] : kept) {
        record(*provider, name);
    }
    const std::vector<std::pair<ProviderBase*, QString>> dropped = {
        {&scope.challanListProvider, "list"},
        {&scope.billedYearsProvider, "years"},
        {&scope.chargeNamesProvider, "charge names"},
        {&scope.studentChallansProvider, "challans"},
        {&scope.studentPaymentsProvider, "payments"},
        {&scope.studentReceiptsProvider, "receipts"},
        {&scope.studentPlansProvider, "plans"},
        {&scope.studentLedgerProvider, "ledgers"},
        {&scope.studentConcessionsProvider, "concessions"},
        {&familyList, "family list"},
        {&familyDues, "family dues"},
    };
    for (const auto& [provider, name] : dropped) {
        record(*provider, name);
    }

    refreshFees(scope);

    EXPECT_EQ(changes,
              (QStringList{"list", "years", "charge names", "challans", "payments", "receipts",
                           "plans", "ledgers", "concessions", "family list", "family dues"}));
    // Every student's values at once.
    EXPECT_FALSE(scope.studentLedgerProvider(school.ali).hasValue());
    EXPECT_FALSE(scope.studentLedgerProvider(school.sara).hasValue());
    EXPECT_FALSE(familyDues(school.ahmedFamily).hasValue());
    EXPECT_EQ(scope.challanFiltersProvider.read(), filters);
    EXPECT_EQ(scope.challanViewProvider.read(), ChallanView::byMonth);
    EXPECT_EQ(scope.challanRepositoryProvider.read(), challans);
    EXPECT_EQ(scope.challanPrintServiceProvider.read(), printService);
}

// A screen: reads its provider now and again whenever it changes.
class Watcher {
public:
    template <typename Value>
    Watcher(Provider<Value>& provider, QObject& context) {
        const auto load = [this, &provider] {
            provider.read();
            ++loads;
        };
        load();
        QObject::connect(&provider, &ProviderBase::changed, &context, load);
    }

    int loads = 0;
};

TEST_F(RefreshFeesTest, WhatIsWatchedLoadsAgainWithTheNewDataAndNothingElseIsBuilt) {
    const qint64 april = school.challanOf(school.ali, 2025, 4).id;
    Watcher list(scope.challanListProvider, context);
    Watcher alisLedger(scope.studentLedgerProvider(school.ali), context);
    Watcher sarasLedger(scope.studentLedgerProvider(school.sara), context);
    Watcher alisPayments(scope.studentPaymentsProvider(school.ali), context);
    // Read once, never watched.
    scope.studentChallansProvider(school.ali).read();
    scope.billedYearsProvider.read();

    school.pay(april, rupees(2500), QDate(2025, 4, 8));
    refreshFees(scope);

    EXPECT_EQ(list.loads, 2);
    EXPECT_EQ(alisLedger.loads, 2);
    EXPECT_EQ(sarasLedger.loads, 2);
    EXPECT_EQ(alisPayments.loads, 2);
    EXPECT_EQ(scope.studentLedgerProvider(school.ali).read()->paid(), rupees(2500));
    EXPECT_EQ(scope.studentPaymentsProvider(school.ali).read().size(), 1);
    EXPECT_EQ(scope.challanListProvider.read().at(2).lastPaidOn, QDate(2025, 4, 8));
    EXPECT_FALSE(scope.studentChallansProvider(school.ali).hasValue());
    EXPECT_FALSE(scope.billedYearsProvider.hasValue());
    EXPECT_FALSE(scope.chargeNamesProvider.hasValue());

    // A family provider that is gone drops out of the refresh.
    {
        Provider<int> shortLived{[] { return 0; }};
        scope.familyProvidersStaleAfterFees.add(shortLived);
    }
    refreshFees(scope);
    EXPECT_EQ(list.loads, 3);
}

}  // namespace
}  // namespace nivora
