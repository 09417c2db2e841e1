/*
 * Tests the void-receipt dialog against a real fee database. It covers choosing a receipt by keys,
 * the lines that say what a void would undo, warnings for family and archived receipts, having no
 * approvers, and failures while voiding. Each test arranges data through the FeeDesk, registers an
 * onNextModal handler that works the dialog, then opens it with showVoidReceiptDialog. After that
 * it checks the voided_receipts rows, balances and FeeInvariants. A receipt may be opened already
 * chosen with ReceiptRef::numbered, or picked from the dialog's receipt box.
 */
#include "features/fees/presentation/void_receipt_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/passing_notice.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "support/fee_desk.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::onNextModal;

class VoidReceiptDialogTest : public testing::FeeDialogFixture {
protected:
    // Reads the undo lines from the dialog's undoes card in the order findChildren returns them,
    // so callers compare them as an ordered list.
    static QStringList undoLines(const VoidReceiptDialog& dialog) {
        QStringList lines;
        for (const ThemedLabel* line :
             dialog.undoesCard()->findChildren<ThemedLabel*>(QStringLiteral("undoLine"))) {
            lines << line->text();
        }
        return lines;
    }
};

TEST_F(VoidReceiptDialogTest, KeysPickAReceiptAndVoidItAfterOneWrongPin) {
    // Records a receipt that is only a Rs. 5,000 advance paid by easypaisa, so that voiding it has
    // spent advance to undo.
    ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    advance.advance = testing::rupees(5000);
    advance.method = PaymentMethod::easypaisa;
    advance.receivedBy = QStringLiteral("Imran");
    const QString number = desk.record(advance);
    // June's billing spends the advance on May's challan, then on June's.
    desk.bill(2025, 6);
    // Taken before any PIN is tried so the test can show that a wrong PIN leaves every fee row as
    // it was.
    const FeeSnapshot before = FeeSnapshot::of(desk.database());
    onNextModal<VoidReceiptDialog>([&](VoidReceiptDialog& dialog) {
        activate(dialog);
        EXPECT_EQ(dialog.title(), QStringLiteral("Void a receipt for Ali Raza"));
        EXPECT_EQ(dialog.receiptBox()->placeholderText(), QStringLiteral("Choose a receipt"));
        // Void stays off until a receipt is chosen.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        EXPECT_FALSE(dialog.nobodyBar()->isVisible());
        // No receipt yet: Enter in the PIN box does nothing at all.
        QTest::keyClicks(dialog.pinBox(), QStringLiteral("1111"));
        QTest::keyClick(dialog.pinBox(), Qt::Key_Return);
        EXPECT_TRUE(dialog.errorBar()->isHidden());
        // The ignored Enter did not count as a wrong try.
        EXPECT_EQ(wrongTries(), QStringList{"0"});

        pick(dialog.receiptBox());
        EXPECT_EQ(dialog.receiptBox()->currentText(),
                  QStringLiteral("R-2505-0001  \u00b7  02/05/2025  \u00b7  Rs. 5,000/-"));
        ASSERT_NE(dialog.undoesCard(), nullptr);
        // The advance's Rs. 5,000 was spent as 3,500 on May's challan and 1,500 on June's (3,500 +
        // 1,500 = 5,000), so there is one undo line for taking it and one for each challan it
        // paid.
        EXPECT_EQ(undoLines(dialog),
                  (QStringList{"\u2022  Advance  \u00b7  Rs. 5,000/- taken",
                               "\u2022  May 2025  \u00b7  QV-2505-0001  \u00b7  Rs. 3,500/- paid "
                               "from that advance",
                               "\u2022  June 2025  \u00b7  QV-2506-0001  \u00b7  Rs. 1,500/- "
                               "paid from that advance"}));
        // A receipt for one student has no family warning at all, not a hidden one.
        EXPECT_EQ(dialog.familyBar(), nullptr);
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());

        // A blank reason is asked for before any PIN.
        QTest::keyClick(dialog.pinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not voided"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Say why, and pick who is approving it."));

        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Recorded against the wrong student"));
        pick(dialog.approverBox());
        EXPECT_EQ(dialog.approverBox()->currentText(), QStringLiteral("Nadia (owner)"));
        // Choosing who approves empties the PIN typed before.
        EXPECT_TRUE(dialog.pinBox()->text().isEmpty());
        QTest::keyClicks(dialog.pinBox(), QStringLiteral("1234"));
        QTest::keyClick(dialog.pinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for "
                                 "5 minutes."));
        // Only the submission with a reason and an approver counted as a wrong try.
        EXPECT_EQ(wrongTries(), QStringList{"1"});
        EXPECT_TRUE(dialog.pinBox()->text().isEmpty());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, before.rows);
        testing::saveScreenshots(&dialog, QStringLiteral("void_receipt_dialog"));

        QTest::keyClicks(dialog.pinBox(), QStringLiteral("1111"));
        // This time the button is clicked, so both Enter and the button are shown to submit.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // A successful void closes the dialog, and showVoidReceiptDialog then returns true.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(showVoidReceiptDialog(&window, scope, desk.ali, QStringLiteral("Ali Raza")));
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT receipt_no, reason, voided_by FROM "
                                       "voided_receipts;")),
              QStringList{"R-2505-0001|Recorded against the wrong student|Nadia"});
    // Voiding the only advance leaves Ali with no advance balance.
    EXPECT_EQ(desk.challans().advanceBalanceFor(desk.ali), Money());
    // The notice is placed on the parent window, so it can be found after the dialog has closed.
    auto* notice = window.findChild<PassingNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title(), QStringLiteral("Receipt voided"));
    EXPECT_EQ(notice->text(), QStringLiteral("A charge added by mistake can now be removed from "
                                             "the Charges dialog on its challan."));
    testing::saveScreenshots(&window, QStringLiteral("void_receipt_notice"));
    // The notice removes itself; the extra 2000 ms allows for event delays beyond its shown time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.findChild<PassingNotice*>() == nullptr; },
                                PassingNotice::shownMilliseconds + 2000));
    EXPECT_EQ(number, QStringLiteral("R-2505-0001"));
    // The invariants are checked against the receipts the desk issued, so the voided receipt is
    // still accounted for.
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
}

TEST_F(VoidReceiptDialogTest, AFamilyReceiptOpenedByNumberWarnsOfEveryoneItPaidFor) {
    // The Ahmed family receipt pays for Hina and Bilal; opening it for Hina by number preselects
    // it.
    const QString number = desk.record(desk.ahmedReceipt());
    onNextModal<VoidReceiptDialog>([&](VoidReceiptDialog& dialog) {
        EXPECT_EQ(dialog.receiptBox()->currentText(),
                  QStringLiteral("R-2505-0001  \u00b7  08/05/2025  \u00b7  Rs. 1,700/-"));
        ASSERT_NE(dialog.familyBar(), nullptr);
        EXPECT_TRUE(dialog.familyBar()->isVisible());
        EXPECT_EQ(dialog.familyBar()->title(), QStringLiteral("A family receipt"));
        EXPECT_EQ(dialog.familyBar()->text(),
                  QStringLiteral("It also paid for Bilal Ahmed. It is one receipt, so voiding it "
                                 "undoes their part of it too."));
        testing::saveScreenshots(&dialog, QStringLiteral("void_receipt_family"));
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Wrong family"));
        pick(dialog.approverBox());
        QTest::keyClicks(dialog.pinBox(), QStringLiteral("1111"));
        // Key_Enter, the keypad key, submits just as Key_Return does.
        QTest::keyClick(dialog.pinBox(), Qt::Key_Enter);
    });
    EXPECT_TRUE(showVoidReceiptDialog(&window, scope, desk.hina, QStringLiteral("Hina Ahmed"),
                                      ReceiptRef::numbered(number)));
    // A family receipt is logged as one voided row per student it paid for, in order of id: Hina,
    // then Bilal.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT student_name FROM voided_receipts ORDER BY id;")),
              (QStringList{"Hina Ahmed", "Bilal Ahmed"}));
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
}

// A receipt an archive holds in part is never voided in part: the dialog says so as soon as
// the receipt is shown, and Void stays off.
TEST_F(VoidReceiptDialogTest, AReceiptAnArchiveHoldsInPartCannotBeVoided) {
    const QString number = desk.record(desk.fullReceipt());
    desk.database().execute(
        QStringLiteral("INSERT INTO archived_sessions (session_name, file_path, start_date,"
                       " end_date, archived_at, row_counts) VALUES ('2024-25', 'a.db',"
                       " '2024-04-01', '2025-05-15', '2025-05-15T10:00:00.000', '{}');"));
    // lastInsertRowId() must be read straight after the archived_sessions insert so that
    // archive_id points at that session.
    desk.database().execute(QStringLiteral("INSERT INTO archived_receipts (archive_id, receipt_no,"
                                           " paid_on) VALUES (?, ?, '2025-05-15');"),
                            desk.database().lastInsertRowId(), number);
    onNextModal<VoidReceiptDialog>([&](VoidReceiptDialog& dialog) {
        ASSERT_NE(dialog.archivedBar(), nullptr);
        EXPECT_TRUE(dialog.archivedBar()->isVisible());
        EXPECT_EQ(dialog.archivedBar()->text(),
                  QStringLiteral("Part of receipt R-2505-0001 is kept in the archive of the "
                                 "session 2024-25, which is never changed, so this receipt "
                                 "cannot be voided."));
        // With part of the receipt archived, the dialog disables Void and the input boxes as soon
        // as the receipt is shown.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        // Nothing here could void it: no lines of what it would undo, no boxes to fill in.
        EXPECT_TRUE(undoLines(dialog).isEmpty());
        EXPECT_FALSE(dialog.reasonBox()->isEnabled());
        EXPECT_FALSE(dialog.pinBox()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("void_receipt_archived"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(showVoidReceiptDialog(&window, scope, desk.ali, QStringLiteral("Ali Raza"),
                                       ReceiptRef::numbered(number)));
    EXPECT_TRUE(desk.rows(QStringLiteral("SELECT * FROM voided_receipts;")).isEmpty());
}

TEST_F(VoidReceiptDialogTest, NoReceiptsOrNobodyToApproveLeaveVoidOff) {
    // With every approver inactive, nobody can approve a void.
    desk.database().execute(QStringLiteral("UPDATE approvers SET is_active = 0;"));
    onNextModal<VoidReceiptDialog>([&](VoidReceiptDialog& dialog) {
        // No receipt is recorded in this test, so the box shows the empty placeholder.
        EXPECT_EQ(dialog.receiptBox()->placeholderText(), QStringLiteral("No receipts yet"));
        EXPECT_TRUE(dialog.nobodyBar()->isVisible());
        EXPECT_EQ(dialog.nobodyBar()->title(), QStringLiteral("Set up who can void first"));
        EXPECT_FALSE(dialog.pinBox()->isEnabled());
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("void_receipt_nobody"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(showVoidReceiptDialog(&window, scope, desk.ali, QStringLiteral("Ali Raza")));
}

TEST_F(VoidReceiptDialogTest, AFailureThatIsNoRefusalIsShownAndEndsBusy) {
    const QString number = desk.record(desk.fullReceipt());
    onNextModal<VoidReceiptDialog>([&](VoidReceiptDialog& dialog) {
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Wrong student"));
        pick(dialog.approverBox());
        QTest::keyClicks(dialog.pinBox(), QStringLiteral("1111"));
        // The trigger is created after the form is filled in, so the PIN check passes and the
        // insert into voided_receipts is what fails.
        desk.database().execute(
            QStringLiteral("CREATE TRIGGER refuse_void BEFORE INSERT ON voided_receipts"
                           " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // The database message appears after the dialog's own prefix.
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not void this receipt: disk I/O error"));
        EXPECT_FALSE(dialog.isBusy());
        // After the failure the form stays usable and keeps what was typed, so the clerk can try
        // again.
        EXPECT_TRUE(dialog.receiptBox()->isEnabled());
        EXPECT_EQ(dialog.reasonBox()->toPlainText(), QStringLiteral("Wrong student"));

        // A failure that is no refusal of the engine: the approvers cannot be read.
        desk.database().execute(QStringLiteral("DROP TRIGGER refuse_void;"));
        // With approvers renamed away, reading them fails; the error text is expected to name the
        // table.
        desk.database().execute(QStringLiteral("ALTER TABLE approvers RENAME TO gone;"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("approvers")))
            << dialog.errorBar()->text().toStdString();
        // Restores the table before closing, so the database is whole again for the checks that
        // follow.
        desk.database().execute(QStringLiteral("ALTER TABLE gone RENAME TO approvers;"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(showVoidReceiptDialog(&window, scope, desk.ali, QStringLiteral("Ali Raza"),
                                       ReceiptRef::numbered(number)));
    // Neither failed attempt left a voided row.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT COUNT(*) FROM voided_receipts;")), QStringList{"0"});
}

}  // namespace
}  // namespace nivora
