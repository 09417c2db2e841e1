/*
 * Drives the leave-school dialog through its widgets and keys inside a fee-desk fixture, then
 * checks what reached the database. Each test arms onNextModal with a lambda before calling
 * showLeaveSchoolDialog, because the dialog runs modally and its checks can only run inside that
 * callback while it is open. The boolean the call returns is true when the dialog was accepted and
 * false when it was not. The desk bills months, records advances and receipts, and answers the SQL
 * checks afterwards. The tests cover a leaving that cancels, writes off and refunds; refusals that
 * leave the data as it was; and a failed read that can be retried.
 */
#include "features/students/presentation/leave_school_dialog.h"

#include "app/app_scope.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/themed_label.h"
#include "features/students/data/student_providers.h"
#include "support/dialog_keys.h"
#include "support/fee_desk.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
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
using testing::FeeSnapshot;
using testing::isShown;
using testing::onNextModal;
using testing::rupees;

using LeaveSchoolDialogTest = testing::FeeDialogFixture;

// Setup: June and July are billed, desk.bilal holds a Rs. 700 advance from 20 May, and a Rs. 200
// receipt is put against July's tuition line, so July carries a payment and June does not.
TEST_F(LeaveSchoolDialogTest, KeysRecordALeavingWithAWriteOffAndARefund) {
    desk.bill(2025, 6);
    desk.bill(2025, 7);
    desk.advance(desk.bilal, rupees(700), QDate(2025, 5, 20), QStringLiteral("R-A"));
    ReceiptRequest receipt = FeeDesk::request(desk.bilal);
    receipt.allocations = {{desk.line(desk.bilal, QStringLiteral("Tuition Fee"), 7), rupees(200)}};
    receipt.settings = AppSettings();
    desk.record(receipt);

    onNextModal<LeaveSchoolDialog>([&](LeaveSchoolDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Bilal Ahmed is leaving"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Mark as left"));
        auto* lastDay = childNamed<QDateEdit>(dialog, QStringLiteral("lastDay"));
        // A last day of 25 May puts the leaving in May, which is the month the write-off is booked
        // against in challan_adjustments.
        lastDay->setDate(QDate(2025, 5, 25));
        // The cancel ticks are read from the first later month: cancel0 is June and cancel1 is
        // July. June, unpaid, starts ticked. July, which has the Rs. 200 receipt on it, is
        // unticked and cannot be ticked.
        auto* june = childNamed<QCheckBox>(dialog, QStringLiteral("cancel0"));
        auto* july = childNamed<QCheckBox>(dialog, QStringLiteral("cancel1"));
        EXPECT_TRUE(june->isChecked());
        EXPECT_FALSE(july->isChecked());
        EXPECT_FALSE(july->isEnabled());
        EXPECT_TRUE(isShown(dialog, QStringLiteral("writeOff")));
        EXPECT_TRUE(isShown(dialog, QStringLiteral("nothingEarlier")));
        auto* refund = childNamed<QCheckBox>(dialog, QStringLiteral("refund"));
        // The refund offer names the whole Rs. 700 advance and starts ticked.
        EXPECT_EQ(refund->text(), QStringLiteral("Refund the Rs. 700/- held"));
        EXPECT_TRUE(refund->isChecked());
        // Money moves, so the reason and the approval are asked.
        EXPECT_TRUE(isShown(dialog, QStringLiteral("reason")));

        // Down and then Up on the status box change the primary button to the struck-off wording
        // and back, so the leaving is still recorded as "left", as the final students row
        // confirms.
        auto* status = childNamed<QComboBox>(dialog, QStringLiteral("status"));
        status->setFocus();
        QTest::keyClick(status, Qt::Key_Down);
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Mark as struck off"));
        QTest::keyClick(status, Qt::Key_Up);
        auto* method = childNamed<QComboBox>(dialog, QStringLiteral("refundMethod"));
        method->setFocus();
        // Two Down presses reach the bank transfer entry, which is stored as bank_transfer in
        // advance_refunds.
        QTest::keyClick(method, Qt::Key_Down);
        QTest::keyClick(method, Qt::Key_Down);
        EXPECT_EQ(method->currentText(), QStringLiteral("Bank transfer"));

        auto* writeOff = childNamed<AmountBox>(dialog, QStringLiteral("writeOff"));
        QTest::keyClicks(writeOff, QStringLiteral("1,500"));
        QTest::keyClicks(childNamed<QLineEdit>(dialog, QStringLiteral("note")),
                         QStringLiteral("Moved to Lahore"));
        auto* reason = childNamed<QLineEdit>(dialog, QStringLiteral("reason"));
        QTest::keyClicks(reason, QStringLiteral("Family moved"));
        approveWithKeys(dialog, QStringLiteral("1111"));
        auto* fields = dialog.findChild<ApprovalFields*>();
        // The screenshot is taken after approval is keyed and before Return, so it shows the fully
        // filled dialog.
        testing::saveScreenshots(&dialog, QStringLiteral("leave_school_dialog"));
        QTest::keyClick(fields->pinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(showLeaveSchoolDialog(&window, scope, desk.student(desk.bilal)));

    // Whatever the dialog wrote must keep the fee invariants that hold over the receipts the desk
    // issued.
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    EXPECT_EQ(desk.may(desk.bilal).balance(), rupees(2000));
    // Amounts are stored in hundredths of a rupee. June's cancelled Rs. 2,000 challan appears as
    // 200000, and the Rs. 1,500 write-off, booked on May (month 5), appears as 150000.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT kind, period_month, amount FROM challan_adjustments"
                                       " ORDER BY id;")),
              (QStringList{"cancelled|6|200000", "written_off|5|150000"}));
    // The Rs. 700 refund is stored as 70000, by the method picked with the keys.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT amount, method FROM advance_refunds;")),
              QStringList{"70000|bank_transfer"});
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT status, left_on, leaving_note FROM students WHERE id"
                                       " = %1;")
                            .arg(desk.bilal)),
              QStringList{"left|2025-05-25|Moved to Lahore"});
}

// A Rs. 700 advance is held, so the refund tick starts on and money would move. The snapshot taken
// first lets the final check show that no refused attempt changed the student or fee rows.
TEST_F(LeaveSchoolDialogTest, RefusalsShowTheirSentenceClearBusyAndChangeNothing) {
    desk.advance(desk.ali, rupees(700), QDate(2025, 5, 2), QStringLiteral("R-A"));
    const QStringList before = FeeSnapshot::withStudents(desk.database()).rows;
    onNextModal<LeaveSchoolDialog>([&](LeaveSchoolDialog& dialog) {
        auto* writeOff = childNamed<AmountBox>(dialog, QStringLiteral("writeOff"));
        // "12..5" is not a valid amount. Return in the reason box submits, and the refusal must
        // leave the dialog idle with its button usable so the user can correct it.
        QTest::keyClicks(writeOff, QStringLiteral("12..5"));
        auto* reason = childNamed<QLineEdit>(dialog, QStringLiteral("reason"));
        QTest::keyClicks(reason, QStringLiteral("Left early"));
        QTest::keyClick(reason, Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not recorded"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("The write-off, \"12..5\", is not an amount. Type rupees, such "
                                 "as 1500 or 1250.50."));
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());

        // With both boxes emptied, the amount error is gone and the missing reason is the next
        // refusal reported.
        testing::retype(writeOff, QString());
        testing::retype(reason, QString());
        QTest::keyClick(reason, Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Say why, for the record of what was cancelled."));

        QTest::keyClicks(reason, QStringLiteral("Left early"));
        // 4321 is the wrong PIN. The refusal clears the PIN box, and the refund tick must stay
        // usable after it.
        approveWithKeys(dialog, QStringLiteral("4321"));
        auto* fields = dialog.findChild<ApprovalFields*>();
        QTest::keyClick(fields->pinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked "
                                 "for 5 minutes."));
        EXPECT_TRUE(fields->pinBox()->text().isEmpty());
        EXPECT_TRUE(childNamed<QCheckBox>(dialog, QStringLiteral("refund"))->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("leave_school_dialog_refused"));

        // Unticking the refund moves no money: the reason and the PIN are no longer asked.
        QTest::mouseClick(childNamed<QCheckBox>(dialog, QStringLiteral("refund")), Qt::LeftButton,
                          {}, QPoint(6, 6));
        EXPECT_FALSE(isShown(dialog, QStringLiteral("reason")));
        EXPECT_FALSE(fields->isVisible());
    });
    // The dialog is never accepted, so the call returns false and the snapshot matches. The
    // approvers row still records the one wrong PIN as failed_attempts = 1.
    EXPECT_FALSE(showLeaveSchoolDialog(&window, scope, desk.student(desk.ali)));
    EXPECT_EQ(FeeSnapshot::withStudents(desk.database()).rows, before);
    EXPECT_EQ(
        desk.database().scalar(
            QStringLiteral("SELECT failed_attempts FROM approvers WHERE id = ?;"), desk.owner),
        1);
}

TEST_F(LeaveSchoolDialogTest, AFailedReadShowsItsErrorAndCanBeTriedAgain) {
    // The view of what advances hold no longer finds its table, so the read fails.
    desk.database().execute(QStringLiteral("PRAGMA legacy_alter_table = ON;"));
    desk.database().execute(QStringLiteral("ALTER TABLE advance_credits RENAME TO held;"));
    onNextModal<LeaveSchoolDialog>([&](LeaveSchoolDialog& dialog) {
        auto* failure = childNamed<InfoBar>(dialog, QStringLiteral("loadFailure"));
        EXPECT_TRUE(failure->isVisible());
        EXPECT_EQ(failure->title(), QStringLiteral("Could not read what they owe"));
        EXPECT_FALSE(failure->text().isEmpty());
        // While the read has failed, the sections stay hidden and the primary button stays
        // disabled, so nothing can be submitted on data that was never read.
        EXPECT_FALSE(isShown(dialog, QStringLiteral("sections")));
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("leave_school_dialog_unread"));

        // Renaming the table back makes the view valid again, so the retry reads successfully.
        desk.database().execute(QStringLiteral("ALTER TABLE held RENAME TO advance_credits;"));
        QTest::mouseClick(childNamed<QPushButton>(dialog, QStringLiteral("retry")), Qt::LeftButton);
        EXPECT_FALSE(failure->isVisible());
        EXPECT_TRUE(isShown(dialog, QStringLiteral("sections")));
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        EXPECT_EQ(childNamed<ThemedLabel>(dialog, QStringLiteral("noneLater"))->text(),
                  QStringLiteral("None raised."));
        EXPECT_EQ(childNamed<ThemedLabel>(dialog, QStringLiteral("noAdvance"))->text(),
                  QStringLiteral("None held."));
        // Zara owes nothing and holds nothing: no reason or PIN is asked.
        EXPECT_FALSE(isShown(dialog, QStringLiteral("reason")));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // The student is accepted as leaving with nothing owed or held, and the stored status becomes
    // left.
    EXPECT_TRUE(showLeaveSchoolDialog(&window, scope, desk.student(desk.zara)));
    EXPECT_EQ(desk.student(desk.zara).status(), StudentStatus::left);
}

}  // namespace
}  // namespace nivora
