/*
 * Tests the model of the monthly challan generation dialog. It moves from a choose step, with a
 * session, a month, a year and ticked classes, to a check step holding one draft per student, and
 * then commits the drafts that can be billed. Each model is built from the core, student and fee
 * parts of an AppScope over a FixtureSchool, while direct queries on the fixture database count
 * challans and read stored rows. The tests cover ticking rules tied to the chosen session, preview
 * wording and totals, exact discounts at the largest amount, cancelled months, failed previews and
 * commits, and a scope with no database. A last test shows that billing ahead and adding an extra
 * charge refuse a student whose class belongs to an archived session.
 */
#include "features/fees/data/generate_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/typed_amount.h"
#include "features/fees/data/bill_ahead_dialog_model.h"
#include "features/fees/data/extra_charge_dialog_model.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/archived_school.h"
#include "support/fee_invariants.h"
#include "support/fixture_school.h"
#include "support/query_rows.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FixtureSchool;
using testing::rupees;

class GenerateDialogModelTest : public ::testing::Test {
protected:
    // Builds a fresh model on each call, so a test can start a second run after a commit.
    GenerateDialogModel model() {
        return GenerateDialogModel(scope.core(), scope.students(), scope.fees());
    }
    // Each draft as "name|this month|arrears|reason".
    static QStringList shown(const GenerateDialogModel& model) {
        QStringList drafts;
        for (const ChallanDraft& draft : model.drafts()) {
            // value_or("") leaves the reason empty for drafts that will be billed, so their entry
            // ends in a bare separator.
            drafts << QStringList{draft.student.fullName(), draft.netPayable().formatNumber(),
                                  draft.arrears.formatNumber(), draft.skipReason.value_or("")}
                          .join(QLatin1Char('|'));
        }
        return drafts;
    }
    // Counts challans straight from the database, so a preview that writes nothing shows as 0.
    int challans() { return static_cast<int>(challanNumbers(school).size()); }
    QStringList rows(const QString& sql) { return testing::queryRows(school.database(), sql); }
    // Static so the failing-commit cases can read a fixture of their own; ordering by id keeps the
    // before and after lists comparable.
    static QStringList challanNumbers(FixtureSchool& fixture) {
        QStringList numbers;
        Statement rows = fixture.database().prepare(
            QStringLiteral("SELECT challan_no FROM challans ORDER BY id;"));
        while (rows.step()) {
            numbers << rows.text(0);
        }
        return numbers;
    }
    // A second, earlier session with a class of its own.
    qint64 earlierSessionWithNursery() {
        const Session earlier =
            school.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
        const qint64 id =
            school.addClass(QStringLiteral("Nursery"), QStringLiteral("A"), *earlier.id);
        // Both lists are cached by the core providers; invalidating them lets a model built
        // afterwards see the new session and its class.
        scope.core().sessionListProvider.invalidate();
        scope.core().classListProvider.invalidate();
        return id;
    }

    FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(GenerateDialogModelTest, OpensOnTheCurrentMonthOfTheLatestSessionWithNothingTicked) {
    GenerateDialogModel generate = model();
    EXPECT_EQ(generate.step(), GenerateDialogModel::Step::choose);
    EXPECT_EQ(generate.title(), QStringLiteral("Generate fee challans"));
    EXPECT_EQ(generate.primaryLabel(), QStringLiteral("Preview"));
    // May 2025 is the fixture clock's month, and the latest session is the fixture's own.
    EXPECT_EQ(generate.month(), 5);
    EXPECT_EQ(generate.year(), 2025);
    ASSERT_TRUE(generate.session().has_value());
    EXPECT_EQ(generate.session()->id, school.session.id);
    EXPECT_TRUE(generate.classIds().isEmpty());
    EXPECT_FALSE(generate.canAdvance());
    // All three classes of the current session are shown, none is ticked, so the dialog cannot
    // advance.
    EXPECT_EQ(generate.shownClasses().size(), 3);

    generate.setTicked(school.classOne, true);
    EXPECT_TRUE(generate.canAdvance());
    // tickShown ticks every shown class at once, and untickShown clears them all again.
    generate.tickShown();
    EXPECT_EQ(generate.classIds().size(), 3);
    generate.untickShown();
    EXPECT_FALSE(generate.canAdvance());

    // A year the billing month could not be stored under is not taken.
    for (const int year : {0, 25, 1999, 2100}) {
        // Each of 0, 25, 1999 and 2100 is refused and leaves 2025 in place, while 2026 is taken.
        generate.setYear(year);
        EXPECT_EQ(generate.year(), 2025) << year;
    }
    generate.setYear(2026);
    EXPECT_EQ(generate.year(), 2026);
}

TEST_F(GenerateDialogModelTest, ChangingTheSessionUnticksTheClassesOfTheOtherSession) {
    const qint64 nursery = earlierSessionWithNursery();
    GenerateDialogModel generate = model();
    ASSERT_EQ(generate.sessions().size(), 2);
    // The dialog opens on the latest session, so the entry at index 1 is the earlier 2024-25 one.
    const qint64 earlier = *generate.sessions().at(1).id;

    generate.setTicked(school.classOne, true);
    generate.setTicked(school.classTwo, true);
    generate.setSession(earlier);
    // Class One bills under 2025-26 only: billing it under 2024-25 would file its challans
    // under a session it does not belong to.
    EXPECT_TRUE(generate.classIds().isEmpty());
    EXPECT_FALSE(generate.canAdvance());
    ASSERT_EQ(generate.shownClasses().size(), 1);
    EXPECT_EQ(generate.shownClasses().constFirst().id, nursery);

    // Switching back to the current session drops the nursery tick in the same way.
    generate.setTicked(nursery, true);
    generate.setSession(*school.session.id);
    EXPECT_TRUE(generate.classIds().isEmpty());
    // Nor can a class the dialog does not show be ticked.
    generate.setTicked(nursery, true);
    EXPECT_TRUE(generate.classIds().isEmpty());
    generate.setTicked(school.classOne, true);
    ASSERT_TRUE(generate.buildPreview());
    for (const ChallanDraft& draft : generate.drafts()) {
        // Every draft is filed under the session the dialog was on when the preview was built.
        EXPECT_EQ(draft.sessionId, *school.session.id);
    }
}

TEST_F(GenerateDialogModelTest, PreviewsTheTickedClassesAndCommitsTheBillableDrafts) {
    GenerateDialogModel generate = model();
    generate.setTicked(school.classOne, true);
    generate.setTicked(school.classTwo, true);
    ASSERT_TRUE(generate.buildPreview()) << generate.error().toStdString();
    EXPECT_EQ(generate.step(), GenerateDialogModel::Step::check);
    EXPECT_EQ(generate.title(), QStringLiteral("Check before generating"));
    // The inactive student gets a zero draft with its reason and is skipped; the other four are
    // billed, and 3,750 + 3,500 + 3,500 + 8,300 makes the 19,050 billed this month.
    EXPECT_EQ(shown(generate),
              (QStringList{"Hina Ahmed|3,750|0|", "Bilal Ahmed|3,500|0|", "Ali Raza|3,500|0|",
                           "Omar Farooq|0|0|Inactive, not billed", "Sara Khan|8,300|0|"}));
    // Only drafts without a skip reason count, 4 of the 5.
    EXPECT_EQ(generate.willGenerate(), 4);
    EXPECT_EQ(generate.commitLabel(), QStringLiteral("Generate 4 challans"));
    EXPECT_EQ(generate.primaryLabel(), QStringLiteral("Generate 4 challans"));
    EXPECT_EQ(generate.billedThisMonth(), rupees(19'050));
    EXPECT_EQ(generate.arrearsCarried(), Money());
    EXPECT_EQ(generate.monthCaption(), QStringLiteral("May 2025"));
    EXPECT_EQ(generate.skippedTitle(), QStringLiteral("1 student skipped"));
    EXPECT_EQ(generate.skippedReasons(), QStringLiteral("Inactive, not billed"));
    EXPECT_EQ(challans(), 0) << "a preview writes nothing";

    // Back keeps every choice; the next preview is built from the choices of that moment.
    generate.back();
    EXPECT_EQ(generate.step(), GenerateDialogModel::Step::choose);
    EXPECT_EQ(generate.classIds().size(), 2);
    generate.setTicked(school.classThree, true);
    ASSERT_TRUE(generate.buildPreview());
    // Ticking class three adds one more student, who is skipped because that class has no fees
    // set: 6 drafts, 2 skipped.
    EXPECT_EQ(generate.drafts().size(), 6);
    EXPECT_EQ(generate.skippedTitle(), QStringLiteral("2 students skipped"));
    EXPECT_EQ(generate.skippedReasons(),
              QStringLiteral("No fees set for their class · Inactive, not billed"));

    // Reading the list first caches it, so the check after the commit shows that the commit
    // invalidated it.
    scope.fees().challanListProvider.read();
    ASSERT_TRUE(scope.fees().challanListProvider.hasValue());
    EXPECT_EQ(generate.commit(), 4);
    EXPECT_EQ(challans(), 4);
    EXPECT_FALSE(scope.fees().challanListProvider.hasValue()) << "the fee providers refreshed";
    // Runs the shared fee invariant checks over what the commit stored.
    testing::FeeInvariants::expectHeld(school.database());

    // Billed again, every student already has the month: nothing to generate.
    GenerateDialogModel again = model();
    again.setTicked(school.classOne, true);
    ASSERT_TRUE(again.buildPreview());
    // Both class one students already hold May, so each draft is zero with that reason and nothing
    // is left to commit.
    EXPECT_EQ(shown(again), (QStringList{"Ali Raza|0|0|Already has a challan for this month",
                                         "Sara Khan|0|0|Already has a challan for this month"}));
    EXPECT_EQ(again.skippedTitle(), QStringLiteral("2 students skipped"));
    EXPECT_EQ(again.skippedReasons(), QStringLiteral("Already has a challan for this month"));
    EXPECT_EQ(again.commitLabel(), QStringLiteral("Generate 0 challans"));
    EXPECT_FALSE(again.canAdvance());
    EXPECT_EQ(again.billedThisMonth(), Money());
}

TEST_F(GenerateDialogModelTest, TheLargestFeesABoxTakesAreBilledWithTheirDiscountsExact) {
    // Tuition of the largest amount a box takes, a percentage off it for Sara and Hina, and
    // for Ali nearly as much again fixed, spread over his Tuition and Computer Fees.
    const Money largest = TypedAmount::largest();
    school.academics().saveFeeGrid({{school.classOne, {{school.tuition, largest}}},
                                    {school.classTwo, {{school.tuition, largest}}}});
    school.concessions().save(Concession{.studentId = school.ali,
                                         .kind = ConcessionKind::fixed,
                                         .value = largest.paisa() - 100,
                                         .headIds = {school.tuition, school.computer},
                                         .reason = QStringLiteral("Trust"),
                                         .activeFrom = QDate(2025, 5, 1)},
                              school.approval());
    GenerateDialogModel generate = model();
    generate.setTicked(school.classOne, true);
    generate.setTicked(school.classTwo, true);
    ASSERT_TRUE(generate.buildPreview()) << generate.error().toStdString();
    EXPECT_EQ(generate.commit(), 4);
    // Ali's fixed concession of the largest amount less 100 paisa, 99999999900, is split into
    // 99999949900 on Tuition and all 50000 of the Computer Fee; a tenth of the largest Tuition,
    // 10000000000, comes off for Sara and Hina.
    EXPECT_EQ(
        rows("SELECT c.student_id, i.description, i.amount, i.concession, s.amount"
             " FROM challan_concessions s JOIN challan_items i ON i.id = s.challan_item_id"
             " JOIN challans c ON c.id = i.challan_id ORDER BY c.student_id, i.id;"),
        (QStringList{
            QStringLiteral("%1|Tuition Fee|100000000000|99999949900|99999949900").arg(school.ali),
            QStringLiteral("%1|Computer Fee|50000|50000|50000").arg(school.ali),
            QStringLiteral("%1|Tuition Fee|100000000000|10000000000|10000000000").arg(school.sara),
            QStringLiteral("%1|Tuition Fee|100000000000|50000|50000").arg(school.bilal),
            QStringLiteral("%1|Tuition Fee|100000000000|10000000000|10000000000")
                .arg(school.hina)}));
    testing::FeeInvariants::expectHeld(school.database());
}

TEST_F(GenerateDialogModelTest, ACancelledMonthIsMarkedBeforeItIsBilledAgain) {
    // Bills only ali for May, then cancels that challan with a reason and an approval.
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), {school.ali}), 1);
    school.challans().cancelChallan(school.challanOf(school.ali, 2025, 5).id,
                                    QStringLiteral("Billed the wrong class"), school.approval());
    // The date in the mark is the fixture clock's day.
    const QString mark = QStringLiteral("Cancelled on 15/05/2025: Billed the wrong class");

    // The month's run again: Ali is shown with the cancellation before anything is written.
    GenerateDialogModel generate = model();
    generate.setTicked(school.classOne, true);
    ASSERT_TRUE(generate.buildPreview()) << generate.error().toStdString();
    // The cancelled month does not count as already billed: ali is drafted again for his full
    // amount.
    EXPECT_EQ(shown(generate), (QStringList{"Ali Raza|3,500|0|", "Sara Khan|8,300|0|"}));
    EXPECT_EQ(generate.drafts().at(0).cancelled, mark);
    EXPECT_EQ(generate.drafts().at(1).cancelled, std::nullopt);
    EXPECT_EQ(generate.cancelledTitle(),
              QStringLiteral("1 challan of this month was cancelled before"));
    EXPECT_EQ(generate.cancelledText(),
              QStringLiteral("Generating bills them again, with all their monthly fees. "
                             "Ali Raza: ") +
                  mark);
    // Still nothing is written: the cancellation is only shown in the preview.
    EXPECT_EQ(challans(), 0);

    // So does the extra charge, before it bills the month.
    ExtraChargeDialogModel charge(scope.core(), scope.fees(), school.student(school.ali));
    charge.load();
    ASSERT_EQ(charge.period(), QDate(2025, 5, 1));
    // May has no live challan, since its only one was cancelled.
    EXPECT_FALSE(charge.challan().has_value());
    EXPECT_EQ(charge.destinationText(),
              mark + QStringLiteral(". Adding this charge bills May 2025 again, and brings back "
                                    "all its monthly fees."));
    EXPECT_EQ(challans(), 0);
    // June was never cancelled: the usual words.
    charge.setPeriod(QDate(2025, 6, 1));
    EXPECT_FALSE(charge.cancelled().has_value());
    EXPECT_TRUE(charge.destinationText().startsWith(QStringLiteral("June 2025 has not been")));

    // A corrected challan can still be issued, under a new number.
    EXPECT_EQ(generate.commit(), 2);
    // The reissued challan gets a new number, QV-2505-0002.
    EXPECT_EQ(school.challanOf(school.ali, 2025, 5).challanNo, QStringLiteral("QV-2505-0002"));
    GenerateDialogModel again = model();
    again.setTicked(school.classOne, true);
    ASSERT_TRUE(again.buildPreview());
    // Once May holds a live challan again, no cancellation is reported.
    EXPECT_EQ(again.cancelledTitle(), std::nullopt);
    testing::FeeInvariants::expectHeld(school.database());
}

TEST_F(GenerateDialogModelTest, AFailedCommitKeepsTheDraftsAndItsSentenceWithNothingStored) {
    struct Case {
        const char* name;
        // Runs after the preview and before the commit, to break the state in the case's own way.
        std::function<void(FixtureSchool&, AppScope&)> breakIt;
        QString sentenceStart;
    };
    const QList<Case> cases = {
        // Another run stored Ali's May in between: the whole run is refused.
        {"stale draft",
         [](FixtureSchool& fixture, AppScope&) {
             // A second store bills ali's May after the preview, so ali's draft is stale at commit
             // time.
             fixture.bill(2025, 5, AppSettings(), {fixture.ali});
         },
         QStringLiteral("Could not generate challans: ")},
        // The settings cannot be read at the commit: a failure that is not the fee store's
        // own still shows its sentence.
        {"settings unreadable",
         [](FixtureSchool& fixture, AppScope& appScope) {
             fixture.database().execute(QStringLiteral("DROP TABLE app_settings;"));
             appScope.core().appSettingsProvider.invalidate();
         },
         QString()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case gets its own fixture and scope, since breaking one would spoil the next.
        FixtureSchool fixture;
        AppScope appScope(fixture.database(), fixture.folder(), fixture.clock());
        GenerateDialogModel generate(appScope.core(), appScope.students(), appScope.fees());
        generate.setTicked(fixture.classOne, true);
        ASSERT_TRUE(generate.buildPreview());
        test.breakIt(fixture, appScope);
        const QStringList before = challanNumbers(fixture);
        // A failed commit gives nullopt instead of a count.
        EXPECT_EQ(generate.commit(), std::nullopt);
        EXPECT_FALSE(generate.error().isEmpty());
        EXPECT_TRUE(generate.error().startsWith(test.sentenceStart))
            << generate.error().toStdString();
        EXPECT_EQ(generate.step(), GenerateDialogModel::Step::check);
        EXPECT_EQ(generate.drafts().size(), 2);
        // The challan numbers match those before the commit, so no draft of the run was stored.
        EXPECT_EQ(challanNumbers(fixture), before);
        // Going back keeps the sentence; the next attempt starts afresh.
        generate.back();
        EXPECT_FALSE(generate.error().isEmpty());
    }
}

TEST_F(GenerateDialogModelTest, AFailedPreviewStaysOnTheFirstStepWithItsSentence) {
    GenerateDialogModel generate = model();
    generate.setTicked(school.classOne, true);
    // Dropping concession_heads makes building the drafts fail, and the error names that table.
    school.database().execute(QStringLiteral("DROP TABLE concession_heads;"));
    EXPECT_FALSE(generate.buildPreview());
    EXPECT_EQ(generate.step(), GenerateDialogModel::Step::choose);
    EXPECT_TRUE(generate.error().contains(QStringLiteral("concession_heads")))
        << generate.error().toStdString();
    EXPECT_TRUE(generate.drafts().isEmpty());
}

TEST_F(GenerateDialogModelTest, SessionsThatCannotBeReadOfferNothingToBill) {
    // This scope has no database, and the dialog shows no session and no class.
    AppScope noDatabase(school.folder(), school.clock());
    GenerateDialogModel generate(noDatabase.core(), noDatabase.students(), noDatabase.fees());
    EXPECT_TRUE(generate.sessions().isEmpty());
    EXPECT_FALSE(generate.session().has_value());
    EXPECT_TRUE(generate.shownClasses().isEmpty());
    // Ticking a class that is not shown has no effect, so the dialog still cannot advance or
    // preview.
    generate.setTicked(school.classOne, true);
    EXPECT_FALSE(generate.canAdvance());
    EXPECT_FALSE(generate.buildPreview());
    EXPECT_EQ(generate.step(), GenerateDialogModel::Step::choose);
}

// None of the three ways of billing offers an archived session, even switched back on: the
// monthly run leaves it out of its sessions, and billing ahead or adding an extra charge for a
// student whose class is still in it says why and writes nothing.
TEST(BillingAnArchivedSessionTest, NoDialogOffersIt) {
    testing::ArchivedSchool school;
    // Marks every session active, so the archived session is not left out by that flag alone.
    school.database().execute(QStringLiteral("UPDATE sessions SET is_active = 1;"));
    const qint64 nursery =
        school.addClass(QStringLiteral("Nursery"), QStringLiteral("A"), school.olderSession);
    // Moves ali into a class of the archived session, so both per-student dialogs come up against
    // it.
    school.database().execute(QStringLiteral("UPDATE students SET class_id = ? WHERE id = ?;"),
                              nursery, school.ali);
    AppScope scope{school.database(), school.folder(), school.clock()};
    const qint64 challansBefore =
        school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM challans;"));

    const GenerateDialogModel generate(scope.core(), scope.students(), scope.fees());
    ASSERT_EQ(generate.sessions().size(), 1);
    EXPECT_EQ(generate.sessions().constFirst().id, school.session.id);
    EXPECT_EQ(generate.session()->id, school.session.id);

    const QString refused = QStringLiteral(
        "This student's class belongs to the session 2024-25, which is archived. Put them in a "
        "class of the current session first.");
    BillAheadDialogModel ahead(scope.core(), scope.fees(), school.student(school.ali));
    // refusalOf runs the call and returns the sentence of the FeeWriteException it throws.
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { ahead.load(); }), refused);
    EXPECT_TRUE(ahead.drafts().isEmpty());
    ExtraChargeDialogModel charge(scope.core(), scope.fees(), school.student(school.ali));
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { charge.load(); }), refused);
    // The challan count is unchanged: both refusals come before anything is written.
    EXPECT_EQ(school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM challans;")),
              challansBefore);
}

}  // namespace
}  // namespace nivora
