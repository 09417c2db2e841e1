/*
 * Tests PromoteDialogModel, which moves a source class's active students into another class or
 * passes them out. Most tests open a model on a FeeDesk school through an AppScope, start it, set
 * a target and then any last day, reason and approval, and call run. They check the refusals,
 * preview counts, dialog texts and the rows left in the database. The session tests use an
 * ArchivedSchool with alike classes in an archived, current and next session to check which
 * classes each box offers. Every refused run is shown to leave the rows as they were.
 */
#include "features/students/data/promote_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"
#include "support/archived_school.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/query_rows.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::rupees;
using Model = PromoteDialogModel;

class PromoteDialogModelTest : public ::testing::Test {
protected:
    // Starts the model before handing it back, so counts and choices can be read at once;
    // std::nullopt opens it with no source class chosen.
    std::unique_ptr<Model> opened(std::optional<qint64> classId) {
        auto model = std::make_unique<Model>(scope.core(), scope.students(), scope.fees(), classId);
        model->start();
        return model;
    }
    // Taken before a refused run and compared after it, to show the refusal wrote nothing to fees
    // or students.
    QStringList everything() { return FeeSnapshot::withStudents(desk.database()).rows; }
    // Rows read name|status|roll|left_on in student id order, with '-' for a null roll number or
    // leaving day.
    QStringList classRows(qint64 classId) {
        return desk.rows(QStringLiteral("SELECT full_name, status, COALESCE(roll_no, '-'),"
                                        " COALESCE(left_on, '-') FROM students"
                                        " WHERE class_id = %1 ORDER BY id;")
                             .arg(classId));
    }
    // Returns the message of the AppException the callable throws, so each refusal can be checked
    // word for word.
    static QString refusal(const std::function<void()>& run) {
        return testing::refusalOf<AppException>(run);
    }
    // Ali pays July's tuition at the counter; June to August are billed for everyone.
    void billThroughAugustWithJulyPaid() {
        for (const int month : {6, 7, 8}) {
            desk.bill(2025, month);
        }
        // The receipt allocates 2000 rupees to Ali's July tuition line only, leaving his June and
        // August unpaid.
        ReceiptRequest receipt = FeeDesk::request(desk.ali);
        receipt.allocations = {
            {desk.line(desk.ali, QStringLiteral("Tuition Fee"), 7), rupees(2000)}};
        receipt.settings = AppSettings();
        desk.record(receipt);
    }

    // Declared before scope so it is built first, because scope's initializer reads its database,
    // folder and clock.
    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

TEST_F(PromoteDialogModelTest, PromotionMovesOnlyActiveStudentsAndClearsTheirRollNumbers) {
    // Counts the student list provider's changed signals, to check that one run notifies the list
    // exactly once.
    int listChanges = 0;
    QObject::connect(&scope.students().studentListProvider, &ProviderBase::changed,
                     [&listChanges] { ++listChanges; });
    const auto model = opened(desk.classTwo);
    EXPECT_EQ(model->activeCount(), 2);
    EXPECT_EQ(model->title(), QStringLiteral("Promote class"));
    EXPECT_EQ(model->infoTitle(), QStringLiteral("Moves every active student"));
    EXPECT_FALSE(model->asksApproval());
    // No target is set yet, so the run is refused before anything is read or written.
    EXPECT_EQ(refusal([&] { model->run(); }),
              QStringLiteral("Choose the class to promote from and to."));
    model->setTarget(desk.classTwo);
    EXPECT_EQ(refusal([&] { model->run(); }), QStringLiteral("The two classes must be different."));

    model->setTarget(desk.classThree);
    EXPECT_EQ(model->run().moved, 2);
    // Omar is inactive, so he stays behind with roll 5. The two moved students lose their roll
    // numbers, while Zara, already in class three, keeps hers.
    EXPECT_EQ(classRows(desk.classTwo), QStringList{"Omar Farooq|inactive|5|-"});
    EXPECT_EQ(
        classRows(desk.classThree),
        (QStringList{"Bilal Ahmed|active|-|-", "Hina Ahmed|active|-|-", "Zara Malik|active|1|-"}));
    EXPECT_EQ(listChanges, 1);
    // Done once: a second press moves nobody.
    EXPECT_FALSE(model->run().moved);
}

TEST_F(PromoteDialogModelTest, AClassWithNobodyActiveCannotBePromoted) {
    // With no source class there is nothing to count, so the model cannot run.
    const auto none = opened(std::nullopt);
    EXPECT_FALSE(none->activeCount());
    EXPECT_FALSE(none->canRun());
    SchoolClass empty{.id = std::nullopt,
                      .name = QStringLiteral("Four"),
                      .section = QStringLiteral("A"),
                      .sessionId = *desk.session.id};
    // The null id makes upsertClass insert a new class and return its id.
    const qint64 four = desk.academics().upsertClass(empty);
    // As the settings screen that adds a class does.
    scope.core().classListProvider.invalidate();
    none->setFrom(four);
    // A class with no students reads as empty and still cannot be run.
    EXPECT_TRUE(none->isClassEmpty());
    EXPECT_FALSE(none->canRun());
    none->setFrom(desk.classOne);
    EXPECT_TRUE(none->canRun());
    // Four choices in each box, the new class Four among them, once the class list has been
    // invalidated.
    EXPECT_EQ(none->fromChoices().size(), 4);
    EXPECT_EQ(none->targetChoices().size(), 4);
}

TEST(PromoteDialogSessionsTest, AClassIsPromotedIntoTheSessionItNamesAndNeverAnArchivedOne) {
    // "Two - A" in the archived session, this one and the next.
    testing::ArchivedSchool school;
    const testing::ArchivedSchool::AlikeClasses alike = school.addAlikeClasses();
    AppScope scope{school.database(), school.folder(), school.clock()};
    // The source is the current session's "Two - A".
    Model model(scope.core(), scope.students(), scope.fees(), school.classTwo);
    model.start();

    // Its students may still sit in the archived session's class, so it is offered to move
    // them out of; it is never offered to move anyone into.
    const QMap<qint64, QString> from = testing::ArchivedSchool::labelsById(model.fromChoices());
    EXPECT_EQ(from.value(alike.archivedTwo), QStringLiteral("Two - A, 2024-25"));
    EXPECT_EQ(from.value(school.classTwo), QStringLiteral("Two - A, 2025-26"));
    EXPECT_EQ(from.value(alike.nextTwo), QStringLiteral("Two - A, 2026-27"));
    // One - A has no alike class in another session, so its label carries no session.
    EXPECT_EQ(from.value(school.classOne), QStringLiteral("One - A"));
    const QMap<qint64, QString> targets =
        testing::ArchivedSchool::labelsById(model.targetChoices());
    EXPECT_FALSE(targets.contains(alike.archivedTwo));
    EXPECT_EQ(targets.value(alike.nextTwo), QStringLiteral("Two - A, 2026-27"));
    // Four targets, none of them the archived session's class.
    EXPECT_EQ(targets.size(), 4);

    model.setTarget(alike.nextTwo);
    EXPECT_EQ(model.run().moved, 2);
    // The two moved students now sit in the next session's class. Omar, not moved, stays in the
    // current one.
    EXPECT_EQ(testing::queryRows(school.database(),
                                 QStringLiteral("SELECT s.full_name, c.session_id FROM students s"
                                                " JOIN classes c ON c.id = s.class_id"
                                                " WHERE c.name = 'Two' ORDER BY s.id;")),
              (QStringList{QStringLiteral("Bilal Ahmed|%1").arg(*alike.next.id),
                           QStringLiteral("Hina Ahmed|%1").arg(*alike.next.id),
                           QStringLiteral("Omar Farooq|%1").arg(*school.session.id)}));
}

TEST_F(PromoteDialogModelTest, APassOutCancelsLaterChallansKeepsPaidOnesAndNeedsAnApproval) {
    billThroughAugustWithJulyPaid();
    const auto model = opened(desk.classOne);
    // passOut is a sentinel target that turns the run into a pass out, which changes the dialog's
    // texts.
    model->setTarget(Model::passOut);
    EXPECT_EQ(model->title(), QStringLiteral("Pass out class"));
    EXPECT_EQ(model->failureTitle(), QStringLiteral("Cannot pass out"));
    EXPECT_EQ(model->primaryText(), QStringLiteral("Pass out"));
    // A last day of 20 June keeps the June challans, since only months after the last day count as
    // later.
    model->setLastDay(QDate(2025, 6, 20));
    // Ali's August and Sara's July and August go; Ali's July, paid at the counter, stays.
    EXPECT_EQ(model->preview(), (PassOutResult{.passed = 2, .cancelled = 3, .kept = 1}));
    EXPECT_EQ(model->infoTitle(), QStringLiteral("2 active students will pass out"));
    EXPECT_EQ(model->infoText(),
              QStringLiteral("3 challans raised for months after their last day will be "
                             "cancelled. 1 of those were paid over the counter and will be "
                             "kept; void the receipt to cancel one. Dues and advances stay as "
                             "they are, to settle on each student."));
    EXPECT_TRUE(model->asksApproval());

    const QStringList before = everything();
    // A reason of only spaces is refused the same as an empty one.
    model->reason = QStringLiteral("  ");
    EXPECT_EQ(refusal([&] { model->run(); }),
              QStringLiteral("Say why, for the record of the challans cancelled."));
    model->reason = QStringLiteral("Passed out");
    EXPECT_EQ(refusal([&] { model->run(); }), QStringLiteral("Pick who is approving this."));
    // The owner is chosen, then setPin replaces the PIN with a wrong one, so this run fails at the
    // PIN check.
    desk.chooseOwner(model->approval());
    model->approval().setPin(QStringLiteral("2222"));
    EXPECT_EQ(refusal([&] { model->run(); }),
              QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                             "minutes."));
    // The wrong PIN left every row unchanged.
    EXPECT_EQ(everything(), before);

    // Choosing the owner again gives a run that passes the approval.
    desk.chooseOwner(model->approval());
    const Model::Outcome outcome = model->run();
    ASSERT_TRUE(outcome.passedOut);
    EXPECT_EQ(*outcome.passedOut, (PassOutResult{.passed = 2, .cancelled = 3, .kept = 1}));
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    // Passing out keeps each student's roll number and records the last day as left_on.
    EXPECT_EQ(classRows(desk.classOne), (QStringList{"Ali Raza|passed_out|2|2025-06-20",
                                                     "Sara Khan|passed_out|10|2025-06-20"}));
    // One adjustment per cancelled challan, carrying the reason, the approver's name and the
    // owner's id.
    EXPECT_EQ(desk.rows("SELECT student_name, period_month, reason, done_by, approver_id"
                        " FROM challan_adjustments ORDER BY id;"),
              (QStringList{QStringLiteral("Ali Raza|8|Passed out|Nadia|%1").arg(desk.owner),
                           QStringLiteral("Sara Khan|7|Passed out|Nadia|%1").arg(desk.owner),
                           QStringLiteral("Sara Khan|8|Passed out|Nadia|%1").arg(desk.owner)}));
    // Ali's paid July challan still carries its 2000 rupees.
    EXPECT_EQ(desk.challanOf(desk.ali, 2025, 7).paid, rupees(2000));

    // noticeFor is static: it builds the closing notice from the outcome's counts alone.
    const Model::Notice notice = Model::noticeFor(*outcome.passedOut);
    EXPECT_EQ(notice.title, QStringLiteral("2 students passed out"));
    EXPECT_EQ(notice.text, QStringLiteral("3 later challans were cancelled. 1 paid over the "
                                          "counter was kept. Any dues or advance are settled on "
                                          "each student."));
}

TEST_F(PromoteDialogModelTest, APassOutWithNothingLaterAsksForNoPinButAStalePreviewIsRefused) {
    // Only May is billed: passing out at the end of May cancels nothing.
    const auto model = opened(desk.classTwo);
    model->setTarget(Model::passOut);
    model->setLastDay(QDate(2025, 5, 31));
    // Only May is billed, so nothing after 31 May exists to cancel and no approval is asked for.
    EXPECT_EQ(model->preview(), (PassOutResult{.passed = 2, .cancelled = 0, .kept = 0}));
    EXPECT_FALSE(model->asksApproval());
    EXPECT_EQ(model->infoText(),
              QStringLiteral("Dues and advances stay as they are, to settle on each student."));

    // June is billed behind the preview's back: the engine still asks for an approval.
    desk.bill(2025, 6);
    const QStringList before = everything();
    // The run checks again what it would cancel, finds June and refuses without a reason and
    // approver, even though the preview said none were needed.
    EXPECT_EQ(refusal([&] { model->run(); }),
              QStringLiteral("Cancelling challans needs a reason and someone to approve it."));
    EXPECT_EQ(everything(), before);

    // Passing out at the end of June, June's own challan is not a later one: nothing asks.
    model->setLastDay(QDate(2025, 6, 30));
    EXPECT_FALSE(model->asksApproval());
    const Model::Outcome outcome = model->run();
    // With 30 June as the last day nothing is cancelled, so no adjustment rows are written.
    EXPECT_EQ(outcome.passedOut, (PassOutResult{.passed = 2, .cancelled = 0, .kept = 0}));
    EXPECT_EQ(desk.rows("SELECT COUNT(*) FROM challan_adjustments;"), QStringList{"0"});
    EXPECT_EQ(Model::noticeFor(*outcome.passedOut).text,
              QStringLiteral("Any dues or advance are settled on each student."));
    // With counts of 1 the notice uses the singular: "student", "challan was".
    EXPECT_EQ(Model::noticeFor(PassOutResult{.passed = 1, .cancelled = 1, .kept = 1}).title +
                  QStringLiteral(" / ") +
                  Model::noticeFor(PassOutResult{.passed = 1, .cancelled = 1, .kept = 1}).text,
              QStringLiteral("1 student passed out / 1 later challan was cancelled. 1 paid over "
                             "the counter was kept. Any dues or advance are settled on each "
                             "student."));
}

TEST(PromoteDialogSessionsTest, OnlyClassesTheBoxesOfferArePromotedFromOrInto) {
    testing::ArchivedSchool school;
    const testing::ArchivedSchool::AlikeClasses alike = school.addAlikeClasses();
    AppScope scope{school.database(), school.folder(), school.clock()};
    // Reads every student's id, class and status, to show the whole loop below changed nothing.
    const auto students = [&] {
        return testing::queryRows(school.database(),
                                  QStringLiteral("SELECT id, class_id, status FROM students;"));
    };
    const QStringList before = students();

    // The archived session's class is never a target; whatever the box does not hold is no
    // choice, so the run asks for one and writes nothing.
    const testing::ClassChoiceCase cases[] = {
        {"the archived session's class", alike.archivedTwo, std::nullopt},
        {"a class no longer there", 9999, std::nullopt},
        {"the next session's class", alike.nextTwo, alike.nextTwo},
        {"pass out", Model::passOut, Model::passOut},
    };
    // A fresh model for each case, so no target carries over from the one before.
    for (const testing::ClassChoiceCase& each : cases) {
        SCOPED_TRACE(each.what);
        Model model(scope.core(), scope.students(), scope.fees(), school.classTwo);
        model.start();
        model.setTarget(each.given);
        // target() holds the given class only when the box offers it, and std::nullopt otherwise.
        EXPECT_EQ(model.target(), each.kept);
        if (!each.kept) {
            EXPECT_EQ(testing::refusalOf<AppException>([&] { model.run(); }),
                      QStringLiteral("Choose the class to promote from and to."));
        }
    }
    EXPECT_EQ(students(), before);

    // The roster's filter may sit on any class; the source box offers every class there is.
    Model archivedFrom(scope.core(), scope.students(), scope.fees(), alike.archivedTwo);
    archivedFrom.start();
    EXPECT_EQ(archivedFrom.from(), alike.archivedTwo);
    // An id with no class behind it leaves the source unset.
    Model gone(scope.core(), scope.students(), scope.fees(), 9999);
    gone.start();
    EXPECT_FALSE(gone.from().has_value());

    // With the classes unreadable the source box is empty: the filter's class is not counted,
    // so nothing can be promoted or passed out of it unseen.
    school.database().execute(QStringLiteral("ALTER TABLE classes RENAME TO classes_gone;"));
    AppScope unreadable{school.database(), school.folder(), school.clock()};
    Model blind(unreadable.core(), unreadable.students(), unreadable.fees(), school.classTwo);
    // start throws because the classes cannot be read, so the source box stays empty and the model
    // cannot run.
    EXPECT_ANY_THROW(blind.start());
    EXPECT_FALSE(blind.from().has_value());
    EXPECT_FALSE(blind.canRun());
}

}  // namespace
}  // namespace nivora
