/*
 * Checks how AlertRepository turns each student's unpaid challans into at most one alert, and how
 * the alert providers keep that summary current. A severity comes from days relative to the due
 * date, where a negative number means the date is still ahead, weighed against the warning and
 * critical settings. The summary also carries outstanding totals, the student's name, class, GR
 * number, father and status, and a fixed sort order. Challans covered by an instalment plan that
 * is being kept raise no alert. The providers drop the cached summary on fee writes and settings
 * saves, and the tests also cover how database failures surface and how SiblingReviewsNotice words
 * its text. Each test bills April and May 2025 and moves the fixed clock with at() before calling
 * load().
 */
#include "features/alerts/data/alert_repository.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database_exception.h"
#include "core/fmt.h"
#include "features/alerts/data/alert_providers.h"
#include "features/alerts/domain/sibling_reviews_notice.h"
#include "features/families/data/family_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/installment_plan_repository.h"
#include "features/fees/data/refresh_fees.h"
#include "support/fixture_school.h"
#include "support/two_months_billed.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nivora {
namespace {

using testing::rupees;

// The cases fix the bands. More than three days before the due date there is no alert. From three
// days ahead through the due day it is info, from the first day past it warning, and critical once
// days reach the critical setting. A warning setting of 31 does not hold day 5 back at info.
TEST(AlertGradeTest, DaysOverdueGiveTheSeverity) {
    struct Case {
        int days;
        int warning;
        int critical;
        std::optional<AlertSeverity> severity;
    };
    const Case cases[] = {
        {-4, 31, 90, std::nullopt},           {-3, 31, 90, AlertSeverity::info},
        {0, 31, 90, AlertSeverity::info},     {1, 31, 90, AlertSeverity::warning},
        {5, 31, 90, AlertSeverity::warning},  // overdue at all is overdue
        {89, 31, 90, AlertSeverity::warning}, {90, 31, 90, AlertSeverity::critical},
        {10, 5, 10, AlertSeverity::critical},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlertRepository::grade(c.days, c.warning, c.critical), c.severity) << c.days;
    }
    // These labels are the strings the alerts screen shows for each severity.
    EXPECT_EQ(AlertSeverity(AlertSeverity::info).label(), QStringLiteral("Due soon"));
    EXPECT_EQ(AlertSeverity(AlertSeverity::warning).label(), QStringLiteral("Overdue"));
    EXPECT_EQ(AlertSeverity(AlertSeverity::critical).label(), QStringLiteral("Long overdue"));
}

// The fixture school with April and May 2025 billed (due on the 10th), nobody paid.
class AlertRepositoryTest : public ::testing::Test {
protected:
    // Billing runs in the constructor, so each test starts with both months unpaid for every
    // billed student.
    AlertRepositoryTest() {
        testing::billAprilAndMay(school);
    }

    // The repository reads the clock at load time, so at() must come before load() for the new day
    // to count.
    void at(const QDate& day) { school.clock().setNow(QDateTime(day, QTime(9, 0))); }
    Challan challan(qint64 student, int month) { return school.challanOf(student, 2025, month); }
    // The payment is dated the 5th of the month, before that month's due date on the 10th.
    void payInFull(qint64 student, int month) {
        school.pay(challan(student, month).id, challan(student, month).balance(),
                   QDate(2025, month, 5));
    }

    // A new repository is built on every call, so the clock and settings in force at that moment
    // apply and nothing is cached between loads.
    AlertSummary load(const AppSettings& settings = AppSettings()) {
        return AlertRepository(school.database(), school.clock(), settings).load();
    }
    // Returns the first alert for the student, or nullopt when the student has no alert at all.
    std::optional<FeeAlert> alertOf(const AlertSummary& summary, qint64 student) {
        for (const FeeAlert& alert : summary.alerts) {
            if (alert.studentId == student) {
                return alert;
            }
        }
        return std::nullopt;
    }

    testing::FixtureSchool school;
};

TEST_F(AlertRepositoryTest, OneAlertPerStudentGradedByTheOldestUnpaidChallan) {
    // Ali paid April; Sara, admitted in May, was not billed for it.
    payInFull(school.ali, 4);
    // Bilal pays his May challan and owes 500 more on April's than Hina owes on hers.
    payInFull(school.bilal, 5);
    // On 7 May, May's challan (due 10 May) is at -3 days, and April's (due 10 April) is 20 + 7 =
    // 27 days past due.
    at(QDate(2025, 5, 7));  // May due in 3 days, April 27 days overdue

    const AlertSummary summary = load();
    // Ali owes only May, so he is graded on that challan alone.
    const FeeAlert ali = *alertOf(summary, school.ali);
    EXPECT_EQ(ali.severity, AlertSeverity::info);
    EXPECT_EQ(ali.days, -3);
    EXPECT_EQ(ali.unpaid, 1);
    EXPECT_EQ(ali.outstanding, challan(school.ali, 5).balance());

    // Hina is graded by her oldest unpaid challan (April), but her unpaid count and outstanding
    // cover both months.
    const FeeAlert hina = *alertOf(summary, school.hina);
    EXPECT_EQ(hina.severity, AlertSeverity::warning);
    EXPECT_EQ(hina.days, 27);
    EXPECT_EQ(hina.unpaid, 2);  // April overdue and May not yet due
    EXPECT_EQ(hina.outstanding,
              challan(school.hina, 4).balance() + challan(school.hina, 5).balance());
    EXPECT_EQ(hina.fullName, QStringLiteral("Hina Ahmed"));
    EXPECT_EQ(hina.className, QStringLiteral("Two - A"));
    EXPECT_EQ(hina.grNo, QStringLiteral("104"));
    EXPECT_EQ(hina.fatherName, QStringLiteral("Father of Hina Ahmed"));

    // Longest overdue first; of equal age, the one owing more.
    ASSERT_GE(summary.alerts.size(), 3);
    // Pairwise check of the order: days descending, and outstanding descending among equal days.
    for (qsizetype index = 1; index < summary.alerts.size(); ++index) {
        const FeeAlert& before = summary.alerts.at(index - 1);
        const FeeAlert& after = summary.alerts.at(index);
        EXPECT_TRUE(before.days > after.days ||
                    (before.days == after.days && before.outstanding >= after.outstanding));
    }
    // Bilal and Hina are both 27 days overdue: the one owing more comes first.
    auto indexOf = [&](qint64 student) {
        // Yields the alert's position; a student without an alert gives the list's size.
        return std::find_if(summary.alerts.begin(), summary.alerts.end(),
                            [&](const FeeAlert& alert) { return alert.studentId == student; }) -
               summary.alerts.begin();
    };
    const FeeAlert bilal = *alertOf(summary, school.bilal);
    ASSERT_EQ(bilal.days, hina.days);
    ASSERT_NE(bilal.outstanding, hina.outstanding);
    // Comparing the two booleans keeps the check true whichever of the two owes more, as long as
    // the larger debt comes first.
    EXPECT_EQ(indexOf(school.bilal) < indexOf(school.hina), bilal.outstanding > hina.outstanding);

    // The summary's outstanding leaves out those only due soon.
    Money behind;
    // Rebuilds the summary's outstanding by hand: info alerts are not yet behind, so they are left
    // out.
    for (const FeeAlert& alert : summary.alerts) {
        if (alert.severity != AlertSeverity::info) {
            behind += alert.outstanding;
        }
    }
    EXPECT_EQ(summary.outstanding, behind);
    EXPECT_EQ(summary.defaulters(),
              summary.countOf(AlertSeverity::warning) + summary.countOf(AlertSeverity::critical));
    // Ali and Sara owe only May, which is not yet due on 7 May.
    EXPECT_EQ(summary.countOf(AlertSeverity::info), 2);  // Ali and Sara
}

TEST_F(AlertRepositoryTest, DueDatesAheadAndTheCriticalSetting) {
    // With April paid, each of these students has only May's challan (due 10 May) open.
    for (const qint64 student : {school.ali, school.bilal, school.hina}) {
        payInFull(student, 4);
    }
    struct Case {
        QDate today;
        std::optional<AlertSeverity> severity;
        int days;
    };
    // 6 May is four days ahead, one more than the info band allows. 8 August is 90 days after 10
    // May (31 + 30 + 31 - 2), which reaches the default critical setting.
    const Case cases[] = {
        {QDate(2025, 5, 6), std::nullopt, 0},  // due in 4 days
        {QDate(2025, 5, 7), AlertSeverity::info, -3},
        {QDate(2025, 5, 10), AlertSeverity::info, 0},
        {QDate(2025, 5, 11), AlertSeverity::warning, 1},
        {QDate(2025, 8, 7), AlertSeverity::warning, 89},
        {QDate(2025, 8, 8), AlertSeverity::critical, 90},
    };
    for (const Case& c : cases) {
        at(c.today);
        const std::optional<FeeAlert> ali = alertOf(load(), school.ali);
        // ASSERT stops the loop at the first date where having an alert disagrees with the
        // expected case.
        ASSERT_EQ(ali.has_value(), c.severity.has_value()) << Fmt::iso(c.today).toStdString();
        if (ali) {
            EXPECT_EQ(ali->severity, *c.severity) << Fmt::iso(c.today).toStdString();
            EXPECT_EQ(ali->days, c.days);
        }
    }
    // A lower critical setting moves the same student up.
    at(QDate(2025, 6, 9));
    EXPECT_EQ(
        alertOf(load(AppSettings().copyWith({.alertWarningDays = 10, .alertCriticalDays = 30})),
                school.ali)
            ->severity,
        AlertSeverity::critical);
}

TEST_F(AlertRepositoryTest, AChallanOnAPlanBeingKeptRaisesNoAlert) {
    payInFull(school.bilal, 5);
    const Challan april = challan(school.bilal, 4);
    InstallmentPlanRepository plans(school.database(), school.clock());
    // The plan covers April's whole balance for Bilal, with its first date on 20 May.
    plans.create(april.balance(), april.id, 2, QDate(2025, 5, 20), std::nullopt, school.bilal);

    // 15 May is 35 days past 10 April, which would be a warning without the plan.
    at(QDate(2025, 5, 15));  // 35 days past the challan's due date, no instalment due yet
    EXPECT_FALSE(alertOf(load(), school.bilal));

    // The first instalment falls due unpaid: the challan counts again, from its own due date.
    at(QDate(2025, 5, 21));
    std::optional<FeeAlert> bilal = alertOf(load(), school.bilal);
    ASSERT_TRUE(bilal);
    // 20 days left in April plus 21 in May make 41 days from the challan's own due date, not from
    // the instalment date.
    EXPECT_EQ(bilal->days, 41);
    EXPECT_EQ(bilal->outstanding, april.balance());

    // Paying the first instalment keeps the plan again.
    const Money first =
        plans.forStudent(school.bilal).constFirst().installments.constFirst().amount;
    // Only the first instalment is paid, so the challan keeps a balance, yet the alert goes away
    // again.
    school.pay(april.id, first, QDate(2025, 5, 21));
    EXPECT_FALSE(alertOf(load(), school.bilal));
}

TEST_F(AlertRepositoryTest, AStudentWhoLeftKeepsTheirAlertWithTheirStatus) {
    // Marking Hina as left is written straight to the table, so the repository sees it on the next
    // load.
    school.database().execute(
        QStringLiteral("UPDATE students SET status = 'left', left_on = '2025-05-01' WHERE id = ?;"),
        school.hina);
    at(QDate(2025, 5, 15));
    const FeeAlert hina = *alertOf(load(), school.hina);
    EXPECT_EQ(hina.status, StudentStatus::left);
    // On 15 May, April is 35 days overdue, so she stays a warning whatever her status.
    EXPECT_EQ(hina.severity, AlertSeverity::warning);
}

class AlertProvidersTest : public AlertRepositoryTest {
protected:
    // The scope is wired to the same database, folder and clock as the fixture, so its providers
    // read the billed months.
    AlertProvidersTest() : scope(school.database(), school.folder(), school.clock()) {}

    AppScope scope;
};

TEST_F(AlertProvidersTest, TheSummaryFollowsFeeWritesAndTheSavedThresholds) {
    // April 63 days overdue.
    scope.core().clock().setNow(QDateTime(QDate(2025, 6, 12), QTime(9, 0)));
    Provider<AlertSummary>& summary = scope.alerts().alertSummaryProvider;
    EXPECT_EQ(alertOf(summary.read(), school.ali)->severity, AlertSeverity::warning);
    // Reading the summary does not fill the challan list, so the summary runs its own query.
    EXPECT_FALSE(scope.fees().challanListProvider.hasValue());

    // A fee write drops the cached summary; it reloads on the next read.
    refreshFees(scope.fees());
    EXPECT_FALSE(summary.hasValue());

    // Saving settings also drops the summary, and the reload uses the new critical setting of 60.
    scope.core().appSettingsProvider.save(
        scope.core().appSettingsProvider.read().copyWith({.alertCriticalDays = 60}));
    EXPECT_FALSE(summary.hasValue());
    EXPECT_EQ(alertOf(summary.read(), school.ali)->severity, AlertSeverity::critical);
}

TEST_F(AlertProvidersTest, ADatabaseFailureIsCarriedAsTheError) {
    // With the plans table renamed, the load's query fails, and read() rethrows the
    // DatabaseException naming that table.
    school.database().execute(
        QStringLiteral("ALTER TABLE installment_plans RENAME TO installment_plans_gone;"));
    try {
        scope.alerts().alertSummaryProvider.read();
        FAIL() << "the load should fail";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("installment_plans"))) << error.what();
    }
}

TEST_F(AlertProvidersTest, SiblingReviewsFollowTheFamiliesArea) {
    Provider<std::optional<SiblingReviewNames>>& names = scope.alerts().siblingReviewNamesProvider;
    // The first read holds a value with an empty list: nobody needs a sibling review yet.
    ASSERT_TRUE(names.read());
    EXPECT_TRUE(names.read()->students.isEmpty());

    // Hina leaves the Ahmed family but keeps her sibling discount.
    school.database().execute(
        QStringLiteral("UPDATE students SET family_id = NULL, sibling_order = NULL WHERE id = ?;"),
        school.hina);
    // Refreshing the families area makes the names provider load again.
    refreshFamilies(scope.families());
    ASSERT_TRUE(names.read());
    EXPECT_EQ(names.read()->students, QStringList{QStringLiteral("Hina Ahmed")});

    // Reviews that cannot be read show no bar.
    school.database().execute(QStringLiteral("ALTER TABLE families RENAME TO families_gone;"));
    refreshFamilies(scope.families());
    EXPECT_EQ(names.read(), std::nullopt);
}

TEST(SiblingReviewsNoticeTest, NamesFiveAndCountsTheRest) {
    // An empty input gives no notice at all.
    EXPECT_FALSE(SiblingReviewsNotice::of({}));
    const std::optional<SiblingReviewsNotice> few =
        SiblingReviewsNotice::of({{QStringLiteral("Ahmed")}, {QStringLiteral("Zara Malik")}});
    ASSERT_TRUE(few);
    EXPECT_EQ(few->title, QStringLiteral("Sibling discounts to review (2)"));
    EXPECT_EQ(few->text,
              QStringLiteral("Ahmed, Zara Malik (in no family). A child has joined or left, or the "
                             "sibling discount changed. Review them under Families; a student in "
                             "no family ends theirs from their Discounts tab."));

    const std::optional<SiblingReviewsNotice> seven =
        SiblingReviewsNotice::of({{"A", "B", "C", "D", "E", "F"}, {QStringLiteral("Zara Malik")}});
    EXPECT_EQ(seven->title, QStringLiteral("Sibling discounts to review (7)"));
    EXPECT_TRUE(seven->text.startsWith(QStringLiteral("A, B, C, D, E and 2 more. A child")));
}

}  // namespace
}  // namespace nivora
