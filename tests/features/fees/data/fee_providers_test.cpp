/*
 * Tests how the fee providers hang off an AppScope: the repositories they hand out, the challan
 * list and its filters, per-student values, and the print services. Each provider caches what it
 * read until it is invalidated, either directly or because something it depends on changed, such
 * as the database provider or the saved app settings. The scope runs on a FixtureSchool's
 * database, folder and clock, so the times the stores stamp come from the scope's clock. A
 * provider whose load threw keeps that error and throws it again on each read until it is
 * invalidated.
 */
#include "features/fees/data/fee_providers.h"
#include "app/app_scope.h"
#include "core/core_providers.h"

#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "features/fees/domain/challan_view.h"
#include "support/fixture_school.h"
#include "support/test_logo.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

TEST(AppScopeFeesTest, TheFeeStoresWorkOnTheScopeDatabaseAndClock) {
    testing::FixtureSchool school;
    const QDateTime later(QDate(2025, 8, 1), QTime(9, 30));
    // A fixed clock unlike the fixture's, so stamps written through the scope can be told apart
    // from those the fixture writes.
    AppScope scope(school.database(), school.folder(), Clock::fixedAt(later));

    ConcessionRepository& repository = scope.fees().concessionRepository();
    // The same repository object comes back on each call while nothing is invalidated.
    EXPECT_EQ(&repository, &scope.fees().concessionRepository());
    // The fixture already holds one concession for school.sara.
    EXPECT_EQ(repository.forStudent(school.sara).size(), 1);

    const qint64 id = repository.save(Concession{.studentId = school.ali,
                                                 .kind = ConcessionKind::fixed,
                                                 .value = 10000,
                                                 .headIds = {school.tuition},
                                                 .activeFrom = QDate(2025, 8, 1)},
                                      school.approval());
    EXPECT_EQ(repository.forStudent(school.ali).constFirst().id, id);
    // approvedAt equals the fixed clock's time, so the repository stamps the approval with the
    // scope's clock.
    EXPECT_EQ(repository.forStudent(school.ali).constFirst().approvedAt, later);

    // Challans are stamped with the scope's clock.
    ChallanRepository& challans = scope.fees().challanRepository();
    EXPECT_EQ(&challans, &scope.fees().challanRepository());
    // The fixture's own challan store bills August; only September, committed through the scope's
    // repository, should carry the later stamp.
    EXPECT_EQ(school.challans().commit(school.preview(2025, 8, AppSettings(), {school.ali}),
                                       AppSettings()),
              1);
    // Both stores work on the same database, so the scope's repository sees the challan the
    // fixture's store wrote.
    EXPECT_EQ(challans.forStudent(school.ali).size(), 1);
    EXPECT_EQ(challans.commit(school.preview(2025, 9, AppSettings(), {school.ali}), AppSettings()),
              1);
    EXPECT_EQ(challans.forStudentPeriod(school.ali, 2025, 9)->createdAt, later);

    // Invalidating the database provider drops both cached repositories, so the next read builds
    // them again.
    scope.core().databaseProvider.invalidate();
    EXPECT_FALSE(scope.fees().concessionRepositoryProvider.hasValue());
    EXPECT_FALSE(scope.fees().challanRepositoryProvider.hasValue());
}

// April billed for every student of the fixture school (Sara, admitted in May, is not); the
// scope runs on its clock.
class AppScopeFeeProvidersTest : public ::testing::Test {
protected:
    // April is billed in the constructor body, after both members are built; scope is declared
    // after school, so school's database exists when scope takes it.
    AppScopeFeeProvidersTest() : scope(school.database(), school.folder(), school.clock()) {
        school.bill(2025, 4);
    }

    // Reads the cached challan list, loading it again if a setter invalidated it, and returns the
    // student names in the list's order.
    QStringList listed() {
        QStringList names;
        for (const ChallanRow& row : scope.fees().challanListProvider.read()) {
            names << row.fullName;
        }
        return names;
    }

    testing::FixtureSchool school;
    AppScope scope;
};

TEST_F(AppScopeFeeProvidersTest, TheListFollowsItsFiltersAndEachSetterKeepsTheOthers) {
    ChallanFiltersNotifier& filters = scope.fees().challanFiltersProvider;
    // With no filter set, all three students billed for April are listed.
    EXPECT_EQ(listed(), (QStringList{"Hina Ahmed", "Bilal Ahmed", "Ali Raza"}));

    filters.setClass(school.classTwo);
    // A filter setter invalidates the list, so the next read runs the query again with the new
    // filters.
    EXPECT_FALSE(scope.fees().challanListProvider.hasValue());
    EXPECT_EQ(listed(), (QStringList{"Hina Ahmed", "Bilal Ahmed"}));
    filters.setClass(school.classOne);
    EXPECT_EQ(listed(), (QStringList{"Ali Raza"}));
    filters.setMonth(4);
    filters.setStatus(ChallanStatus::overdue);
    // The search is stored with its leading space, as checked below, and still lets the ali
    // student through.
    filters.setSearch(QStringLiteral(" ali"));
    filters.setYear(2025);
    EXPECT_EQ(listed(), (QStringList{"Ali Raza"}));

    // Clearing only the year leaves the month, class, status and search as they were.
    filters.setYear(std::nullopt);
    const ChallanFilters kept = filters.read();
    EXPECT_FALSE(kept.periodYear().has_value());
    EXPECT_EQ(kept.periodMonth(), 4);
    EXPECT_EQ(kept.classId(), school.classOne);
    EXPECT_EQ(kept.status(), ChallanStatus::overdue);
    EXPECT_EQ(kept.search(), QStringLiteral(" ali"));
    filters.setStatus(ChallanStatus::paid);
    // No April challan of class one is paid, so the paid status empties the list.
    EXPECT_TRUE(listed().isEmpty());
    filters.setClass(std::nullopt);
    filters.setMonth(std::nullopt);
    filters.setStatus(std::nullopt);
    EXPECT_EQ(filters.read().search(), QStringLiteral(" ali"));

    // clear resets to a default ChallanFilters, which isFiltered reports as unfiltered, and all
    // three rows come back.
    filters.clear();
    EXPECT_EQ(filters.read(), ChallanFilters());
    EXPECT_FALSE(filters.read().isFiltered());
    EXPECT_EQ(listed().size(), 3);

    // The view choice is a provider of its own; it starts on the list view and set replaces it.
    EXPECT_EQ(scope.fees().challanViewProvider.read(), ChallanView::list);
    scope.fees().challanViewProvider.set(ChallanView::byMonth);
    EXPECT_EQ(scope.fees().challanViewProvider.read(), ChallanView::byMonth);
}

TEST_F(AppScopeFeeProvidersTest, EachStudentHasItsOwnFeeValues) {
    const Challan alisApril = school.challanOf(school.ali, 2025, 4);
    // alisApril was read before this payment, so its balance less 1000 rupees is what the challan
    // still owes once the payment is in; that is the amount the plan covers.
    school.pay(alisApril.id, testing::rupees(1000), QDate(2025, 4, 8));
    const qint64 plan = scope.fees().installmentPlanRepository().create(
        alisApril.balance() - testing::rupees(1000), alisApril.id, 2, QDate(2025, 6, 1),
        std::nullopt, school.ali);

    // The per-student providers take a student id, and the values for ali and sara are separate
    // from each other.
    EXPECT_EQ(scope.fees().studentChallansProvider(school.ali).read().size(), 1);
    EXPECT_EQ(scope.fees().studentPaymentsProvider(school.ali).read().size(), 1);
    EXPECT_TRUE(scope.fees().studentPaymentsProvider(school.sara).read().isEmpty());
    // Plans come back keyed by challan id, so the April challan's entry is the plan just created.
    EXPECT_EQ(scope.fees().studentPlansProvider(school.ali).read().value(alisApril.id).id, plan);
    EXPECT_TRUE(scope.fees().studentPlansProvider(school.sara).read().isEmpty());
    EXPECT_EQ(scope.fees().studentConcessionsProvider(school.sara).read().size(), 1);
    // Charge names are listed sorted by name.
    EXPECT_EQ(scope.fees().chargeNamesProvider.read(),
              (QStringList{"Admission Fee", "Computer Fee", "Sports Fee", "Tuition Fee"}));
    EXPECT_EQ(scope.fees().billedYearsProvider.read(), QList<int>{2025});

    const std::optional<StudentLedger>& ledger =
        scope.fees().studentLedgerProvider(school.ali).read();
    ASSERT_TRUE(ledger.has_value());
    EXPECT_EQ(ledger->outstanding(), testing::rupees(6800));
    // The ledger's today is the fixture clock's time.
    EXPECT_EQ(ledger->today, school.clock().now());
    EXPECT_TRUE(ledger->months.constFirst().plan.has_value());
    // A student who is gone has no ledger, which is not an error.
    EXPECT_FALSE(scope.fees().studentLedgerProvider(9999).read().has_value());
}

TEST_F(AppScopeFeeProvidersTest, AFailedLoadIsTheProvidersErrorUntilTheNextInvalidation) {
    // Renaming the payments table makes the ledger query fail while the rest of the database stays
    // as it was.
    school.database().execute(QStringLiteral("ALTER TABLE payments RENAME TO payments_away;"));
    EXPECT_THROW(scope.fees().studentLedgerProvider(school.ali).read(), DatabaseException);
    // The second read throws too, because the provider keeps the failed load.
    EXPECT_THROW(scope.fees().studentLedgerProvider(school.ali).read(), DatabaseException);

    school.database().execute(QStringLiteral("ALTER TABLE payments_away RENAME TO payments;"));
    // With the table restored, the kept error is still thrown, because nothing has invalidated the
    // provider.
    EXPECT_THROW(scope.fees().studentLedgerProvider(school.ali).read(), DatabaseException);
    // invalidate is called on the whole family, not on one student's entry, and it clears the
    // error so the next read loads afresh.
    scope.fees().studentLedgerProvider.invalidate();
    EXPECT_TRUE(scope.fees().studentLedgerProvider(school.ali).read().has_value());
}

TEST_F(AppScopeFeeProvidersTest, PrintServicesKeepWhatTheyReadUntilTheSettingsAreSaved) {
    // storeLetterhead saves a school profile with the test logo and returns that profile, so the
    // services' profile and logo can be compared with it.
    SchoolProfile profile = testing::storeLetterhead(scope.core());

    const std::shared_ptr<ChallanPrintService> challan =
        scope.fees().challanPrintServiceProvider.read();
    // The services hold the same repository objects the fee providers hand out.
    EXPECT_EQ(challan->challans(), scope.fees().challanRepositoryProvider.read());
    EXPECT_EQ(challan->plans(), scope.fees().installmentPlanRepositoryProvider.read());
    EXPECT_EQ(challan->profile(), profile);
    EXPECT_EQ(challan->logo(), testing::testLogoPng());
    EXPECT_EQ(challan->settings(), AppSettings());
    const std::shared_ptr<LedgerPrintService> ledger =
        scope.fees().ledgerPrintServiceProvider.read();
    EXPECT_EQ(ledger->ledgers(), scope.fees().ledgerRepositoryProvider.read());
    const std::shared_ptr<ReceiptPrintService> receipt =
        scope.fees().receiptPrintServiceProvider.read();
    EXPECT_EQ(receipt->challans(), scope.fees().challanRepositoryProvider.read());
    EXPECT_EQ(receipt->profile().name, QStringLiteral("Green Valley School"));

    // A changed profile alone reaches the services at their next build.
    profile.name = QStringLiteral("Crescent School");
    profile.logoPath.reset();
    scope.core().schoolProfileRepositoryProvider.read()->save(profile);
    // Saving the profile alone does not invalidate the service provider, so the same service
    // object, still holding the old profile, comes back.
    EXPECT_EQ(scope.fees().challanPrintServiceProvider.read(), challan);

    const AppSettings saved = AppSettings().copyWith({.challanShowPlan = false});
    // Saving the settings rebuilds all three services, and the rebuilt ones also take up the
    // profile saved above, whose cleared logo path leaves them without a logo.
    scope.core().appSettingsProvider.save(saved);
    EXPECT_NE(scope.fees().challanPrintServiceProvider.read(), challan);
    EXPECT_NE(scope.fees().ledgerPrintServiceProvider.read(), ledger);
    EXPECT_NE(scope.fees().receiptPrintServiceProvider.read(), receipt);
    EXPECT_EQ(scope.fees().challanPrintServiceProvider.read()->settings(), saved);
    EXPECT_EQ(scope.fees().ledgerPrintServiceProvider.read()->settings(), saved);
    EXPECT_EQ(scope.fees().receiptPrintServiceProvider.read()->profile().name,
              QStringLiteral("Crescent School"));
    EXPECT_FALSE(scope.fees().challanPrintServiceProvider.read()->logo().has_value());
}

TEST_F(AppScopeFeeProvidersTest, ALogoThatIsNoPictureIsLeftOffAndTheChallanStillPrints) {
    // The stored logo bytes are not an image, so the service holds no logo.
    testing::storeLetterhead(scope.core(), "not a picture");

    const std::shared_ptr<ChallanPrintService> challan =
        scope.fees().challanPrintServiceProvider.read();
    EXPECT_FALSE(challan->logo().has_value());
    // The assert below guards against a missing challan before the build is tried.
    const qint64 challanId =
        school.database().scalar(QStringLiteral("SELECT MIN(id) FROM challans;"));
    ASSERT_NE(challanId, 0);
    // A PDF begins with the %PDF header, so this shows a document was built without the logo.
    EXPECT_TRUE(challan->build(challanId, PrintPageSize::a4).startsWith("%PDF"));
}

}  // namespace
}  // namespace nivora
