/*
 * Checks the model behind a student's discount list. The fixture builds a school and an app scope
 * over the same database. Each test writes concessions through the school, then builds a fresh
 * model per student and loads it before reading. The titles helper flattens each card to "title |
 * state label", so a whole list can be compared in one expectation. The labels for what a
 * concession covers and when it runs are static functions, so the first test checks them without
 * loading anything.
 */
#include "features/students/data/student_discounts_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FixtureSchool;
using Model = StudentDiscountsModel;

class StudentDiscountsModelTest : public ::testing::Test {
protected:
    // Builds the model for one student and loads it at once, so it reflects the database and clock
    // as they stand at the call; the June check relies on building a second model after moving the
    // clock.
    Model loaded(qint64 studentId) {
        Model model(scope.core(), scope.students(), scope.fees(), studentId);
        model.load();
        return model;
    }
    // Saves under the fixture's approval and returns the new id; the detail lines below expect
    // that approval to read "approved by Nadia".
    qint64 give(Concession concession) {
        return school.concessions().save(concession, school.approval());
    }
    static QStringList titles(const QList<Model::Card>& cards) {
        QStringList texts;
        for (const Model::Card& card : cards) {
            texts << card.title + QStringLiteral(" | ") + Model::stateLabel(card.state);
        }
        return texts;
    }

    FixtureSchool school;
    // Declared after school because members are initialised in declaration order, and the scope is
    // built over the school's database, folder and clock.
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(StudentDiscountsModelTest, CoversAndPeriodLabelsNameWhatAndWhen) {
    QMap<qint64, FeeHead> heads;
    for (const auto& [id, name] : {std::pair{1, "Tuition"}, std::pair{2, "Transport"}}) {
        FeeHead head;
        head.id = id;
        head.name = QString::fromUtf8(name);
        heads.insert(id, head);
    }
    // Each case lists the head ids, whether charges added by hand are covered, and the expected
    // label; only heads 1 and 2 exist in the map.
    const struct {
        std::set<qint64> headIds;
        bool extra;
        const char* covers;
    } cases[] = {
        {{1}, false, "On Tuition"},
        {{}, true, "On extra charges added by hand"},
        {{1}, true, "On Tuition and extra charges added by hand"},
        {{1, 2}, true, "On Tuition, Transport and extra charges added by hand"},
        {{1, 9}, false, "On Tuition and a removed charge"},
        {{}, false, "On "},
    };
    // Id 9 is absent from the map, so it is named "a removed charge". The empty case with nothing
    // covered expects just the prefix "On ".
    for (const auto& each : cases) {
        const Concession concession{.headIds = each.headIds, .coversExtra = each.extra};
        EXPECT_EQ(Model::coversLabel(concession, heads), QString::fromUtf8(each.covers));
    }

    Concession period{.activeFrom = QDate(2025, 4, 1)};
    EXPECT_EQ(Model::periodLabel(period), QStringLiteral("From April 2025"));
    period.activeTo = QDate(2026, 3, 31);
    EXPECT_EQ(Model::periodLabel(period), QStringLiteral("April 2025 to March 2026"));
    period.activeTo = QDate(2025, 3, 31);
    // An end of 31 March 2025 falls before the start of 1 April 2025, so no month is ever billed.
    EXPECT_EQ(Model::periodLabel(period), QStringLiteral("Never billed"));
}

TEST_F(StudentDiscountsModelTest, CurrentDiscountsComeFirstAndMoveToEndedAsTheMonthsPass) {
    // Ali: one ending this month, one starting next month, one that ended in April.
    give(Concession{.studentId = school.ali,
                    .kind = ConcessionKind::percent,
                    .value = 1250,
                    .headIds = {school.tuition},
                    .reason = QStringLiteral("Scholarship"),
                    .activeFrom = QDate(2025, 4, 1),
                    .activeTo = QDate(2025, 5, 31)});
    // Value 50000 on a fixed kind is shown as "Rs. 500/- off", and 1250 on a percent kind as
    // "12.5% off", so both are stored in hundredths.
    give(Concession{.studentId = school.ali,
                    .kind = ConcessionKind::fixed,
                    .value = 50000,
                    .headIds = {school.tuition},
                    .coversExtra = true,
                    .reason = QStringLiteral("Staff child"),
                    .activeFrom = QDate(2025, 6, 1)});
    give(Concession{.studentId = school.ali,
                    .kind = ConcessionKind::percent,
                    .value = 1000,
                    .headIds = {school.computer},
                    .activeFrom = QDate(2025, 3, 1),
                    .activeTo = QDate(2025, 4, 30)});

    Model may = loaded(school.ali);
    EXPECT_TRUE(may.isOnRoll());
    // The one starting in June is listed before the one in force.
    EXPECT_EQ(titles(may.current()),
              (QStringList{"Rs. 500/- off | Starts later", "12.5% off | In force"}));
    EXPECT_EQ(titles(may.ended()), QStringList{"10% off | Ended"});
    // Current cards offer commands and ended ones do not.
    EXPECT_TRUE(may.current().first().hasCommands());
    EXPECT_FALSE(may.ended().first().hasCommands());
    EXPECT_EQ(may.current().first().covers,
              QStringLiteral("On Tuition Fee and extra charges added by hand"));
    // Period, reason and approver are joined by a middle dot with two spaces either side; the
    // ended concession below has no reason, so that part is dropped.
    EXPECT_EQ(may.current().last().detail,
              QStringLiteral("April 2025 to May 2025  \u00b7  Scholarship  \u00b7  approved by "
                             "Nadia"));
    EXPECT_EQ(may.ended().first().detail,
              QStringLiteral("March 2025 to April 2025  \u00b7  approved by Nadia"));

    // On 1 June the scholarship, which ran to 31 May, has ended and the fixed discount is in
    // force.
    scope.core().clock().setNow(QDateTime(QDate(2025, 6, 1), QTime(8, 0)));
    Model june = loaded(school.ali);
    EXPECT_EQ(titles(june.current()), QStringList{"Rs. 500/- off | In force"});
    // Of the two ended ones, the one that ended in May comes before the one that ended in April.
    EXPECT_EQ(titles(june.ended()), (QStringList{"12.5% off | Ended", "10% off | Ended"}));
}

TEST_F(StudentDiscountsModelTest, ARemovedApproverIsStillNamedAndAStudentOffTheRollGetsNoNewOnes) {
    // Imran is added under the owner with 1111, which the removal repeats; 2222 is the code his
    // approval is verified with below.
    school.approvers().add(QStringLiteral("Imran"), school.owner, QStringLiteral("1111"),
                           QStringLiteral("2222"), ApproverRole::approver);
    const Approver imran = school.approvers().active().constLast();
    const qint64 id =
        school.concessions().save(Concession{.studentId = school.zara,
                                             .kind = ConcessionKind::percent,
                                             .value = 500,
                                             .headIds = {school.tuition},
                                             .activeFrom = QDate(2025, 5, 1)},
                                  school.approvers().verify(imran.id(), QStringLiteral("2222")));
    school.approvers().remove(imran.id(), school.owner, QStringLiteral("1111"));
    // Written straight to the table with source 'manual' and no approver, so its detail names no
    // one.
    school.database().execute(
        QStringLiteral("INSERT INTO concessions (student_id, kind, value, active_from, source)"
                       " VALUES (?, 'percent', 300, '2025-05-01', 'manual');"),
        school.zara);
    school.database().execute(
        QStringLiteral("UPDATE students SET status = 'left', left_on = '2025-05-10' WHERE id = ?;"),
        school.zara);
    // Fees are refreshed after Zara is taken off the roll, before her model is loaded.
    refreshFees(scope.fees());

    const Model model = loaded(school.zara);
    EXPECT_FALSE(model.isOnRoll());
    // Both discounts are still current even though she has left.
    ASSERT_EQ(model.current().size(), 2);
    // Newest first: the one written by hand has the higher id and no approver.
    EXPECT_EQ(model.current().at(0).detail, QStringLiteral("From May 2025"));
    EXPECT_EQ(model.current().at(1).concession.id, id);
    EXPECT_EQ(model.current().at(1).detail,
              QStringLiteral("From May 2025  \u00b7  approved by Imran"));
    // Their discounts can still be changed or ended.
    EXPECT_TRUE(model.current().at(1).hasCommands());

    // A sibling discount is marked as one; a student with none shows the empty state.
    EXPECT_TRUE(loaded(school.hina).current().constFirst().isSibling());
    // Ali has no concessions in this test, so his model is empty.
    EXPECT_TRUE(loaded(school.ali).isEmpty());
}

}  // namespace
}  // namespace nivora
