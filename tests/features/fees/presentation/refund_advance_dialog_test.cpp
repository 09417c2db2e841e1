/*
 * Tests the refund-advance dialog by driving it with keys and clicks as a clerk would. The fixture
 * starts with Ali holding an advance of Money(150050), which is Rs. 1,500.50. Each test sets an
 * onNextModal handler that acts on the dialog once it opens, then opens it with refundAli(), whose
 * bool says whether a refund was made. Rows, the advance left and the fee invariants are checked
 * after the dialog closes.
 */
#include "features/fees/presentation/refund_advance_dialog.h"

#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/modal.h"

#include <QComboBox>
#include <QPushButton>

namespace nivora {
namespace {

using testing::FeeInvariants;
using testing::onNextModal;
using testing::rupees;

// Ali holds Rs. 1,500.50 as an advance.
class RefundAdvanceDialogTest : public testing::FeeDialogFixture {
protected:
    RefundAdvanceDialogTest() {
        desk.advance(desk.ali, Money(150050), QDate(2025, 5, 2), QStringLiteral("R-2505-0001"));
    }

    // Passes the full held amount, so the dialog can show what may be refunded.
    bool refundAli() {
        return showRefundAdvanceDialog(&window, scope, Money(150050), desk.ali,
                                       QStringLiteral("Ali Raza"));
    }
    // Chooses the owner with the keys, as a person does.
    static void chooseOwner(RefundAdvanceDialog& dialog) {
        QComboBox* approver =
            child<ApprovalFields>(dialog, QStringLiteral("approval"))->approverBox();
        approver->setFocus();
        // One Down key must move the approver box to the owner; the expectation below fails at
        // once if the list order changes.
        QTest::keyClick(approver, Qt::Key_Down);
        EXPECT_EQ(approver->currentText(), QStringLiteral("Nadia (owner)"));
    }
};

TEST_F(RefundAdvanceDialogTest, KeysRefundPartOfTheAdvanceAfterAWrongPin) {
    // The handler is registered before refundAli() opens the dialog, because the modal call does
    // not return until the dialog closes.
    onNextModal<RefundAdvanceDialog>([&](RefundAdvanceDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Refund advance to Ali Raza"));
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("held"))->text(),
                  QStringLiteral("Rs. 1,500.50/- is held as an advance."));
        auto* amount = child<AmountBox>(dialog, QStringLiteral("amount"));
        // The box starts at "1500" even though Rs. 1,500.50 is held.
        EXPECT_EQ(amount->text(), QStringLiteral("1500"));
        retype(amount, QStringLiteral("1,000.50"));
        auto* method = child<QComboBox>(dialog, QStringLiteral("method"));
        EXPECT_EQ(method->currentText(), QStringLiteral("Cash"));
        method->setFocus();
        // Moves the method from Cash to Cheque, which is stored as "cheque".
        QTest::keyClick(method, Qt::Key_Down);
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("reason")),
                         QStringLiteral("Parent asked for it back"));
        chooseOwner(dialog);
        QLineEdit* pin = child<ApprovalFields>(dialog, QStringLiteral("approval"))->pinBox();
        QTest::keyClicks(pin, QStringLiteral("1234"));
        // Enter in the PIN box refunds as the button would, once.
        QTest::keyClick(pin, Qt::Key_Return);
        // A wrong PIN leaves the dialog open and not busy, clears only the PIN and adds one failed
        // attempt, so the clerk can retry.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not refunded"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for "
                                 "5 minutes."));
        EXPECT_EQ(rows("SELECT failed_attempts FROM approvers;"), QStringList{"1"});
        EXPECT_TRUE(pin->text().isEmpty());
        EXPECT_EQ(amount->text(), QStringLiteral("1,000.50"));
        EXPECT_EQ(method->currentText(), QStringLiteral("Cheque"));
        testing::saveScreenshots(&dialog, QStringLiteral("refund_advance_dialog"));
        QTest::keyClicks(pin, QStringLiteral("1111"));
        QTest::keyClick(pin, Qt::Key_Return);
        // The right PIN on the second try accepts the dialog.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(refundAli());
    // 1,000.50 is stored as 100050.
    EXPECT_EQ(rows("SELECT amount, method, reason, refunded_by FROM advance_refunds;"),
              QStringList{"100050|cheque|Parent asked for it back|Nadia"});
    // 150050 - 100050 = 50000, which is Rs. 500 left as an advance.
    EXPECT_EQ(scope.fees().challanRepository().advanceBalanceFor(desk.ali), rupees(500));
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(RefundAdvanceDialogTest, ABlankReasonIsRefusedBeforeThePinAndCancelRefundsNothing) {
    onNextModal<RefundAdvanceDialog>([&](RefundAdvanceDialog& dialog) {
        chooseOwner(dialog);
        QTest::keyClicks(child<ApprovalFields>(dialog, QStringLiteral("approval"))->pinBox(),
                         QStringLiteral("1234"));
        // Both reason and PIN are filled in except the reason, so the click shows that the reason
        // is checked before any PIN is tried.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Say why the advance is being refunded."));
        EXPECT_EQ(rows("SELECT failed_attempts FROM approvers;"), QStringList{"0"});
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("refund_advance_refused"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // Closing the dialog returns false and writes no refund row.
    EXPECT_FALSE(refundAli());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_refunds;"), QStringList{"0"});
}

}  // namespace
}  // namespace nivora
