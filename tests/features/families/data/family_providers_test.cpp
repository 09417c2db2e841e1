/*
 * Checks how the family providers of an AppScope drop and rebuild their values: which ones report
 * a change, and in what order, after refreshFamilies, refreshFees, a search, a roster or rule
 * invalidation, and a settings save. Each test first reads values, then records the names of
 * providers as they emit changed, and compares that list with the expected order. Other tests
 * check three further things. Dues and reviews keep the month they were built in until they are
 * dropped. A deleted family yields empty optionals. The print service keeps its letterhead until
 * the settings change.
 */
#include "features/families/data/family_providers.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "support/fixture_school.h"
#include "support/test_logo.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <utility>
#include <vector>

namespace nivora {
namespace {

// The fixture school seen through a scope on its own clock (15 May 2025, 10:00).
class FamilyProvidersTest : public ::testing::Test {
protected:
    // The scope runs on the fixture school's database, folder and clock, so every provider reads
    // the fixture's rows and its fixed time.
    FamilyProvidersTest() : scope(school.database(), school.folder(), school.clock()) {}

    FamilyProviders& families() { return scope.families(); }

    // Records the name of each provider each time it reports a change.
    void record(const std::vector<std::pair<ProviderBase*, QString>>& providers) {
        // Each connection uses context as its receiver, so destroying context cuts every recorded
        // connection. The name is copied into the lambda, so the caller's list need not outlive
        // it.
        for (const auto& [provider, name] : providers) {
            QObject::connect(provider, &ProviderBase::changed, &context,
                             [this, name = name] { changes << name; });
        }
    }

    // Reads every value the screens show for the Ahmed family.
    void readAll() {
        // Reading each value first leaves every provider holding something, so each test starts
        // its change lists from the same state.
        const qint64 ahmed = school.ahmedFamily;
        families().familyListProvider.read();
        families().familyProvider(ahmed).read();
        families().familyMembersProvider(ahmed).read();
        families().familyDuesProvider(ahmed).read();
        families().siblingRuleProvider.read();
        families().siblingReviewProvider(ahmed).read();
        families().siblingReviewsProvider.read();
    }

    testing::FixtureSchool school;
    AppScope scope;
    // Declared after scope, so it is destroyed first and its connections are gone before the
    // providers are.
    QObject context;
    QStringList changes;
};

TEST_F(FamilyProvidersTest, RefreshFamiliesDropsTheFamilyValuesAndTheRosterInOrder) {
    // Search and selection are set before the refresh to show that refreshFamilies keeps them.
    families().familySearchProvider.set(QStringLiteral("Ahm"));
    families().selectedFamilyIdProvider.set(school.ahmedFamily);
    // Held so the check below can show the refresh leaves the same repository object in place.
    const auto repository = families().familyRepositoryProvider.read();
    readAll();
    ASSERT_EQ(families().familyListProvider.read().size(), 1);

    record({{&families().familyRepositoryProvider, "family repository"},
            {&families().siblingRepositoryProvider, "sibling repository"},
            {&families().familySearchProvider, "search"},
            {&families().selectedFamilyIdProvider, "selection"},
            {&families().siblingRuleProvider, "rule"},
            {&families().familyListProvider, "list"},
            {&families().familyDuesProvider, "dues"},
            {&families().familyProvider, "family"},
            {&families().familyMembersProvider, "members"},
            {&families().siblingReviewProvider, "review"},
            {&families().siblingReviewsProvider, "reviews"},
            {&scope.students().studentListProvider, "roster"}});
    refreshFamilies(families());
    // Only derived values are dropped: lists before per-family values, and the roster last.
    // Repository, sibling repository, search, selection and rule stay silent.
    EXPECT_EQ(changes,
              (QStringList{"list", "dues", "family", "members", "review", "reviews", "roster"}));
    EXPECT_FALSE(families().familyDuesProvider(school.ahmedFamily).hasValue());
    EXPECT_FALSE(families().familyMembersProvider(school.ahmedFamily).hasValue());
    EXPECT_EQ(families().familySearchProvider.read(), QStringLiteral("Ahm"));
    EXPECT_EQ(families().selectedFamilyIdProvider.read(), school.ahmedFamily);
    EXPECT_EQ(families().familyRepositoryProvider.read(), repository);
    EXPECT_TRUE(families().siblingRuleProvider.hasValue());

    // A fee write drops what shows fee figures, after the fee values, in this order.
    readAll();
    // The earlier connections stay, so clearing the list is all that is needed before adding the
    // fee concessions provider.
    changes.clear();
    record({{&scope.fees().studentConcessionsProvider, "fee concessions"}});
    refreshFees(scope.fees());
    EXPECT_EQ(changes, (QStringList{"fee concessions", "list", "dues", "review", "reviews"}));
    // The family record and its members hold no fee figures, so the fee refresh leaves their
    // values.
    EXPECT_TRUE(families().familyProvider(school.ahmedFamily).hasValue());
    EXPECT_TRUE(families().familyMembersProvider(school.ahmedFamily).hasValue());
}

TEST_F(FamilyProvidersTest, TheSearchRebuildsOnlyTheListAndTheRosterRebuildsTheReviews) {
    readAll();
    record({{&families().familyListProvider, "list"},
            {&families().familyDuesProvider, "dues"},
            {&families().siblingReviewsProvider, "reviews"},
            {&families().siblingReviewProvider, "review"}});
    // Only the list depends on the search, so dues and reviews stay silent; no family matches
    // "nobody".
    families().familySearchProvider.set(QStringLiteral("nobody"));
    EXPECT_EQ(changes, QStringList{"list"});
    EXPECT_TRUE(families().familyListProvider.read().isEmpty());

    // The reviews run again when the roster or the rule changes.
    changes.clear();
    scope.students().studentListProvider.invalidate();
    EXPECT_EQ(changes, (QStringList{"review", "reviews"}));
    // The roster invalidation dropped review and reviews, so they are read again before the rule
    // is invalidated.
    readAll();
    changes.clear();
    families().siblingRuleProvider.invalidate();
    EXPECT_EQ(changes, (QStringList{"review", "reviews"}));
}

TEST_F(FamilyProvidersTest, WatchedReviewsFollowAWriteAndAGoneFamilyYieldsNothing) {
    int loads = 0;
    // Reads the reviews and counts each read. Connected to changed, it acts as a screen that
    // reloads on every change.
    const auto load = [&] {
        families().siblingReviewsProvider.read();
        ++loads;
    };
    load();
    QObject::connect(&families().siblingReviewsProvider, &ProviderBase::changed, &context, load);
    // No rule yet, so Hina's discount is more than the rule gives.
    ASSERT_EQ(families().siblingReviewsProvider.read().count(), 1);
    EXPECT_EQ(families().siblingReviewsProvider.read().families.at(0).id, school.ahmedFamily);

    // A rule her discount matches: nothing to review.
    families().siblingRepository().saveRule(SiblingRule{
        .tiers = {SiblingTier{.position = 2, .value = 1000}}, .headIds = {school.tuition}});
    // One invalidation of the rule gives one change on the reviews and so one reload, taking loads
    // from 1 to 2.
    families().siblingRuleProvider.invalidate();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(families().siblingReviewsProvider.read().count(), 0);

    // Deleting the selected family: after the refresh its values are nothing.
    families().selectedFamilyIdProvider.set(school.ahmedFamily);
    families().familyDuesProvider(school.ahmedFamily).read();
    // The family is removed straight through the repository, so no provider is dropped until
    // refreshFamilies runs.
    families().familyRepository().remove(school.ahmedFamily);
    loads = 0;
    refreshFamilies(families());
    // Once for the reviews themselves, once more for the roster read again.
    EXPECT_EQ(loads, 2);
    // A family that no longer exists gives empty optionals rather than the values held before.
    EXPECT_FALSE(families().familyDuesProvider(school.ahmedFamily).read());
    EXPECT_FALSE(families().siblingReviewProvider(school.ahmedFamily).read());
    EXPECT_FALSE(families().familyProvider(school.ahmedFamily).read());
    // Hina, now in no family, still holds her sibling discount.
    EXPECT_TRUE(families().siblingReviewsProvider.read().families.isEmpty());
    ASSERT_EQ(families().siblingReviewsProvider.read().orphans.size(), 1);
    EXPECT_EQ(families().siblingReviewsProvider.read().orphans.at(0).id(), school.hina);
}

TEST_F(FamilyProvidersTest, DuesAndReviewsKeepTheirMonthUntilTheyAreDropped) {
    Clock& clock = scope.core().clock();
    // Half an hour before the end of May, so May is still the first unbilled month.
    clock.setNow(QDateTime(QDate(2025, 5, 31), QTime(23, 30)));
    const std::optional<FamilyDues> may = families().familyDuesProvider(school.ahmedFamily).read();
    ASSERT_TRUE(may);
    EXPECT_EQ(may->asOf, clock.now());
    EXPECT_EQ(families().siblingReviewProvider(school.ahmedFamily).read()->firstUnbilled,
              QDate(2025, 5, 1));

    // One hour later is 00:30 on 1 June, yet the held dues and review still show May's time and
    // month.
    clock.advance(std::chrono::hours(1));
    EXPECT_EQ(families().familyDuesProvider(school.ahmedFamily).read()->asOf, may->asOf);
    EXPECT_EQ(families().siblingReviewProvider(school.ahmedFamily).read()->firstUnbilled,
              QDate(2025, 5, 1));

    // The refresh drops them, so the rebuilt values take the clock's new now and June.
    refreshFamilies(families());
    EXPECT_EQ(families().familyDuesProvider(school.ahmedFamily).read()->asOf, clock.now());
    EXPECT_EQ(families().siblingReviewProvider(school.ahmedFamily).read()->firstUnbilled,
              QDate(2025, 6, 1));
}

TEST_F(FamilyProvidersTest, ThePrintServiceKeepsItsLetterheadUntilTheSettingsAreSaved) {
    // Stores a school profile and logo through the core scope and returns the profile the service
    // should show.
    SchoolProfile profile = testing::storeLetterhead(scope.core());

    const std::shared_ptr<FamilyPrintService> service =
        families().familyPrintServiceProvider.read();
    EXPECT_EQ(service->profile(), profile);
    EXPECT_EQ(service->logo(), testing::testLogoPng());
    EXPECT_EQ(service->settings(), AppSettings());
    EXPECT_EQ(service->familiesBilledIn(QDate(2025, 5, 1)), QList<qint64>());

    // Family and fee writes leave it; a changed profile waits for the next build.
    profile.name = QStringLiteral("Crescent School");
    profile.logoPath.reset();
    // Saved through the repository alone; the family and fee refreshes that follow still return
    // the same service object.
    scope.core().schoolProfileRepositoryProvider.read()->save(profile);
    refreshFamilies(families());
    refreshFees(scope.fees());
    EXPECT_EQ(families().familyPrintServiceProvider.read(), service);

    const AppSettings saved = AppSettings().copyWith({.challanShowLogo = false});
    // Saving the settings rebuilds the service. The rebuilt one also reads the profile saved
    // above, with its new name and no logo, since logoPath was reset.
    scope.core().appSettingsProvider.save(saved);
    const std::shared_ptr<FamilyPrintService> rebuilt =
        families().familyPrintServiceProvider.read();
    EXPECT_NE(rebuilt, service);
    EXPECT_EQ(rebuilt->settings(), saved);
    EXPECT_EQ(rebuilt->profile().name, QStringLiteral("Crescent School"));
    EXPECT_FALSE(rebuilt->logo().has_value());
}

}  // namespace
}  // namespace nivora
