/*
 * Exercises the promote dialog, which moves the active students of one class to another class or
 * passes them out of school, through its combo boxes, keys and approval fields. Each test arms
 * onNextModal before calling showPromoteDialog. The call returns the number of students moved for
 * a promotion, std::nullopt when nothing is done, and std::nullopt after a pass-out, whose outcome
 * is reported instead by a WindowNotice on the main window. Database rows read after the dialog
 * closes confirm where the students went, which challans were cancelled, and the reason and
 * approver recorded.
 */
#include "features/students/presentation/promote_dialog.h"

#include "app/app_scope.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/window_notice.h"
#include "features/students/data/student_providers.h"
#include "support/dialog_keys.h"
#include "support/fee_desk.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::approveWithKeys;
using testing::childNamed;
using testing::FeeDesk;
using testing::FeeInvariants;
using testing::isShown;
using testing::onNextModal;
using testing::rupees;

using PromoteDialogTest = testing::FeeDialogFixture;

// The dialog opens with classTwo as the filter, so the source box starts on that class. For a
// plain promotion, both the last-day field and the approval fields stay hidden.
TEST_F(PromoteDialogTest, AClassIsPromotedWithKeysFromTheRostersFilter) {
    onNextModal<PromoteDialog>([&](PromoteDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Promote class"));
        EXPECT_EQ(childNamed<QComboBox>(dialog, QStringLiteral("from"))->currentText(),
                  QStringLiteral("Two - A"));
        auto* info = childNamed<InfoBar>(dialog, QStringLiteral("info"));
        EXPECT_EQ(info->title(), QStringLiteral("Moves every active student"));
        EXPECT_FALSE(childNamed<QDateEdit>(dialog, QStringLiteral("lastDay"))->isVisible());
        EXPECT_FALSE(dialog.findChild<ApprovalFields*>()->isVisible());
        // The same class on both sides is refused.
        auto* target = childNamed<QComboBox>(dialog, QStringLiteral("target"));
        // Choosing the source class as the target is refused with an error bar, and the dialog
        // stays open.
        testing::pick(target, QStringLiteral("Two - A"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Cannot promote"));
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("The two classes must be different."));
        testing::pick(target, QStringLiteral("Three - A"));
        testing::saveScreenshots(&dialog, QStringLiteral("promote_dialog"));
        // Return in the target box submits the promotion. The call then reports 2 students moved.
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(showPromoteDialog(&window, scope, desk.classTwo), 2);
    // The two moved students arrive without a roll number, shown as "-" by COALESCE. The student
    // already in the target class keeps roll number 1.
    EXPECT_EQ(rows("SELECT full_name, COALESCE(roll_no, '-') FROM students WHERE class_id ="
                   " (SELECT class_id FROM students WHERE full_name = 'Zara Malik') ORDER BY id;"),
              (QStringList{"Bilal Ahmed|-", "Hina Ahmed|-", "Zara Malik|1"}));
}

TEST_F(PromoteDialogTest, ClassesThatReadAlikeNameTheirSessionAndAnArchivedOneTakesNobody) {
    // Last session, archived, and next session each have a "Two - A" as this one does.
    const Session last =
        desk.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    desk.addClass(QStringLiteral("Two"), QStringLiteral("A"), *last.id);
    // An archived_sessions row tied to the earlier session marks that session archived.
    desk.database().execute(
        QStringLiteral("INSERT INTO archived_sessions (session_name, file_path, start_date,"
                       " end_date, archived_at, row_counts, session_id) VALUES ('2024-25',"
                       " 'session_2024-25.db', '2024-04-01', '2025-03-31', '2025-04-20T10:00:00',"
                       " '{}', ?);"),
        *last.id);
    const Session next =
        desk.addSession(QStringLiteral("2026-27"), QDate(2026, 4, 1), QDate(2027, 3, 31));
    desk.addClass(QStringLiteral("Two"), QStringLiteral("A"), *next.id);
    // Keeps only the entries that mention Two - A and sorts them, so the check ignores other
    // classes and the order of the box.
    const auto texts = [](const QComboBox* box) {
        QStringList items;
        for (int index = 0; index < box->count(); ++index) {
            items << box->itemText(index);
        }
        items = items.filter(QStringLiteral("Two - A"));
        items.sort();
        return items;
    };
    onNextModal<PromoteDialog>([&](PromoteDialog& dialog) {
        auto* from = childNamed<QComboBox>(dialog, QStringLiteral("from"));
        auto* target = childNamed<QComboBox>(dialog, QStringLiteral("target"));
        // Because several classes read "Two - A", every entry carries its session name, including
        // the current one.
        EXPECT_EQ(from->currentText(), QStringLiteral("Two - A, 2025-26"));
        EXPECT_EQ(texts(from),
                  (QStringList{"Two - A, 2024-25", "Two - A, 2025-26", "Two - A, 2026-27"}));
        // The archived 2024-25 class may still be a source but is not offered as a target.
        EXPECT_EQ(texts(target), (QStringList{"Two - A, 2025-26", "Two - A, 2026-27"}));
        testing::pick(target, QStringLiteral("Two - A, 2026-27"));
        testing::saveScreenshots(&dialog, QStringLiteral("promote_dialog_sessions"));
        QTest::keyClick(target, Qt::Key_Return);
    });
    EXPECT_EQ(showPromoteDialog(&window, scope, desk.classTwo), 2);
    // Both active students of classes named Two now sit in the class of the 2026-27 session.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT s.full_name, c.session_id FROM students s"
                                       " JOIN classes c ON c.id = s.class_id"
                                       " WHERE s.status = 'active' AND c.name = 'Two';")),
              (QStringList{QStringLiteral("Bilal Ahmed|%1").arg(*next.id),
                           QStringLiteral("Hina Ahmed|%1").arg(*next.id)}));
}

TEST_F(PromoteDialogTest, APassOutAsksForAReasonAndPinAndIsReportedOverTheWindow) {
    // June to August are billed. Rs. 2,000 of a receipt goes to desk.ali's July tuition, so one
    // later challan is paid and must survive the pass-out.
    for (const int month : {6, 7, 8}) {
        desk.bill(2025, month);
    }
    ReceiptRequest receipt = FeeDesk::request(desk.ali);
    receipt.allocations = {{desk.line(desk.ali, QStringLiteral("Tuition Fee"), 7), rupees(2000)}};
    receipt.settings = AppSettings();
    desk.record(receipt);

    onNextModal<PromoteDialog>([&](PromoteDialog& dialog) {
        // Opened without a filter: nothing can run until a class is chosen.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        testing::pick(childNamed<QComboBox>(dialog, QStringLiteral("from")),
                      QStringLiteral("One - A"));
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        // Picking the pass-out target turns the dialog into a pass-out: the title and button
        // change, and the last-day field and the reason field appear.
        testing::pick(childNamed<QComboBox>(dialog, QStringLiteral("target")),
                      QStringLiteral("Pass out (they have finished school)"));
        EXPECT_EQ(dialog.title(), QStringLiteral("Pass out class"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Pass out"));
        auto* lastDay = childNamed<QDateEdit>(dialog, QStringLiteral("lastDay"));
        EXPECT_TRUE(lastDay->isVisible());
        // With 20 June as the last day, June is kept and only July and August are cancelled, as
        // the adjustment rows show.
        lastDay->setDate(QDate(2025, 6, 20));
        auto* info = childNamed<InfoBar>(dialog, QStringLiteral("info"));
        EXPECT_EQ(info->title(), QStringLiteral("2 active students will pass out"));
        auto* reason = childNamed<QLineEdit>(dialog, QStringLiteral("reason"));
        EXPECT_TRUE(reason->isVisible());
        // The reason starts prefilled. Emptying it and pressing Return gives a refusal that leaves
        // the dialog idle.
        EXPECT_EQ(reason->text(), QStringLiteral("Passed out"));
        testing::retype(reason, QString());
        QTest::keyClick(reason, Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Cannot pass out"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Say why, for the record of the challans cancelled."));
        EXPECT_FALSE(dialog.isBusy());
        QTest::keyClicks(reason, QStringLiteral("Finished Class One"));
        approveWithKeys(dialog, QStringLiteral("1111"));
        auto* fields = dialog.findChild<ApprovalFields*>();
        testing::saveScreenshots(&dialog, QStringLiteral("pass_out_dialog"));
        QTest::keyClick(fields->pinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // A pass-out returns std::nullopt even when accepted, so the result is checked through the
    // rows and the window notice.
    EXPECT_EQ(showPromoteDialog(&window, scope, std::nullopt), std::nullopt);

    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    // Three challans are cancelled: August for desk.ali, and July and August for the other
    // student. desk.ali's July is kept because the receipt paid it, and the notice counts it as
    // the one kept.
    EXPECT_EQ(
        rows("SELECT student_name, period_month, reason, done_by FROM challan_adjustments"
             " ORDER BY id;"),
        (QStringList{"Ali Raza|8|Finished Class One|Nadia", "Sara Khan|7|Finished Class One|Nadia",
                     "Sara Khan|8|Finished Class One|Nadia"}));
    // Both students share one status and leaving date, so DISTINCT collapses their rows to a
    // single passed_out row dated 20 June.
    EXPECT_EQ(rows("SELECT DISTINCT status, left_on FROM students WHERE full_name IN"
                   " ('Ali Raza', 'Sara Khan');"),
              QStringList{"passed_out|2025-06-20"});

    // The notice is looked up by its object name on the main window, because it outlives the
    // dialog.
    auto* notice = window.findChild<WindowNotice*>(QStringLiteral("windowNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->bar()->title(), QStringLiteral("2 students passed out"));
    EXPECT_EQ(notice->bar()->text(),
              QStringLiteral("3 later challans were cancelled. 1 paid over the counter was kept. "
                             "Any dues or advance are settled on each student."));
    testing::saveScreenshots(&window, QStringLiteral("pass_out_notice"));
    // The user closes it.
    QTest::mouseClick(notice->bar()->findChild<QAbstractButton*>(), Qt::LeftButton);
    QApplication::processEvents();
    // DeferredDelete events are delivered explicitly so that a widget scheduled for deletion is
    // actually gone before findChild looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<WindowNotice*>(), nullptr);
}

TEST_F(PromoteDialogTest, AClassWithNobodyActiveSaysSoAndCannotBePromoted) {
    // Every student in classThree is set inactive, leaving no one to promote.
    desk.database().execute(QStringLiteral("UPDATE students SET status = 'inactive'"
                                           " WHERE class_id = ?;"),
                            desk.classThree);
    onNextModal<PromoteDialog>([&](PromoteDialog& dialog) {
        EXPECT_TRUE(childNamed<ThemedLabel>(dialog, QStringLiteral("nobody"))->isVisible());
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        // Enter does nothing the disabled button would not.
        QTest::keyClick(childNamed<QComboBox>(dialog, QStringLiteral("from")), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        testing::saveScreenshots(&dialog, QStringLiteral("promote_dialog_nobody"));
    });
    // Nothing was done, so the call returns std::nullopt.
    EXPECT_EQ(showPromoteDialog(&window, scope, desk.classThree), std::nullopt);
}

}  // namespace
}  // namespace nivora
