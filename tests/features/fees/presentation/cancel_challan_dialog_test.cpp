/*
 * Drives the modal challan-cancel dialog by keyboard and mouse and checks what it shows and what
 * it writes. Each test registers a callback with onNextModal and then calls
 * showCancelChallanDialog, whose return value reports whether the challan was cancelled. The
 * callback runs inside the modal, and the code after it checks the database that the fixture's
 * desk holds. The tests cover the order of checks (reason, then approver, then PIN), the wrong-PIN
 * counter, refusals from the fee engine, and a database failure that leaves the form as typed.
 */
#include "features/fees/presentation/cancel_challan_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/approval_fields.h"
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
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::onNextModal;

class CancelChallanDialogTest : public testing::FeeDialogFixture {
protected:
    // Selects an approver through the fixture's pick helper and checks that the choice landed on
    // the owner, so the later PIN checks are made against that person.
    static void chooseOwner(CancelChallanDialog& dialog) {
        pick(dialog.approvalFields()->approverBox());
        EXPECT_EQ(dialog.approvalFields()->approverBox()->currentText(),
                  QStringLiteral("Nadia (owner)"));
    }
};

// Bilal's May challan is cancelled after one wrong PIN, and the successful approval brings the
// wrong-try count back to zero.
TEST_F(CancelChallanDialogTest, KeysCancelAChallanAfterOneWrongPinTriedOnce) {
    const FeeSnapshot before = FeeSnapshot::of(desk.database());
    // The callback runs only once showCancelChallanDialog opens the modal below, so every check
    // inside it happens while the dialog is up.
    onNextModal<CancelChallanDialog>([&](CancelChallanDialog& dialog) {
        activate(dialog);
        EXPECT_EQ(dialog.title(), QStringLiteral("Cancel QV-2505-0003?"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Cancel challan"));
        EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Keep it"));
        QLineEdit* pin = dialog.approvalFields()->pinBox();

        // Enter with no reason asks for one and tries no PIN.
        chooseOwner(dialog);
        pin->setFocus();
        QTest::keyClicks(pin, QStringLiteral("9999"));
        QTest::keyClick(pin, Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not cancelled"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Say why the challan is being cancelled."));
        // The reason check comes before the PIN check, so a missing reason counts no wrong try
        // even though "9999" was typed and Enter was pressed.
        EXPECT_EQ(wrongTries(), QStringList{"0"});

        // One Enter in the PIN box is one try of the PIN, and the box is emptied.
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Student left in April"));
        // The box still holds "9999" from before, so this Enter is the first real try of that PIN.
        pin->setFocus();
        QTest::keyClick(pin, Qt::Key_Return);
        // After one wrong PIN the message reports four tries left, which is the count the dialog
        // reads for Nadia.
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for "
                                 "5 minutes."));
        EXPECT_EQ(wrongTries(), QStringList{"1"});
        // An emptied box that keeps focus lets the user type the next PIN straight away.
        EXPECT_TRUE(pin->text().isEmpty());
        EXPECT_TRUE(pin->hasFocus());
        EXPECT_FALSE(dialog.isBusy());
        // A wrong PIN leaves every fee row as it was; only the try count moved.
        EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, before.rows);
        testing::saveScreenshots(&dialog, QStringLiteral("cancel_challan_dialog"));

        // While busy Enter does nothing at all.
        QTest::keyClicks(pin, QStringLiteral("1111"));
        // "1111" is typed before the dialog is set busy, so the later click submits a correct PIN
        // rather than an empty box.
        dialog.setBusy(true);
        QTest::keyClick(pin, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        dialog.setBusy(false);

        // After busy is cleared, a click on the primary button submits reason, owner and "1111",
        // and the dialog closes on success.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    // True means the challan was cancelled; the adjustment row then records the reason typed and
    // the approver's name.
    EXPECT_TRUE(showCancelChallanDialog(&window, scope, desk.may(desk.bilal)));
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT challan_no, reason, done_by FROM "
                                       "challan_adjustments;")),
              QStringList{"QV-2505-0003|Student left in April|Nadia"});
    EXPECT_EQ(wrongTries(), QStringList{"0"});
    FeeInvariants::expectHeld(desk.database());
}

// Ali's May challan has Rs. 500 paid on it, so the engine refuses to cancel it, and a broken
// approvers table gives a non-engine error; both leave the typed reason in place.
TEST_F(CancelChallanDialogTest, RefusalsAndFailuresShowTheirSentenceAndLeaveTheFormAsTyped) {
    // Books a receipt of Rs. 500 against Ali's tuition line on 8 May, so the challan carries a
    // counter payment when the dialog opens.
    ReceiptRequest paid = FeeDesk::request(desk.ali, QDate(2025, 5, 8));
    paid.allocations = {{desk.line(desk.ali, QStringLiteral("Tuition Fee")), testing::rupees(500)}};
    desk.record(paid);
    onNextModal<CancelChallanDialog>([&](CancelChallanDialog& dialog) {
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Billed twice"));
        // Nobody chosen.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // With a reason given but no approver chosen, this sentence appears before any PIN is
        // tried.
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Pick who is approving this."));

        chooseOwner(dialog);
        QTest::keyClicks(dialog.approvalFields()->pinBox(), QStringLiteral("1111"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // The refusal names the challan and the amount paid, here the Rs. 500 recorded above.
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("QV-2505-0001 has Rs. 500/- paid on it over the counter. Void "
                                 "that receipt first if it was a mistake, or keep the challan."));
        // A refusal keeps the reason as typed, so the user can retry without typing it again.
        EXPECT_EQ(dialog.reasonBox()->text(), QStringLiteral("Billed twice"));
        testing::saveScreenshots(&dialog, QStringLiteral("cancel_challan_refused"));

        // A failure that is no refusal of the engine: the approvers cannot be read.
        desk.database().execute(QStringLiteral("ALTER TABLE approvers RENAME TO gone;"));
        // With the table renamed, the read of approvers fails; the dialog stays open with the
        // button enabled, and the error text carries the table name from the failure.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("approvers")))
            << dialog.errorBar()->text().toStdString();
        // The table is renamed back before the dialog closes, so later checks and teardown see a
        // whole schema.
        desk.database().execute(QStringLiteral("ALTER TABLE gone RENAME TO approvers;"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // Closing with the close button returns false, and the challan can still be found by its id.
    EXPECT_FALSE(showCancelChallanDialog(&window, scope, desk.may(desk.ali)));
    EXPECT_TRUE(desk.challans().byId(desk.may(desk.ali).id).has_value());
}

// With every approver set inactive there is no one to choose, so the form warns and the submit
// stops at the approver check.
TEST_F(CancelChallanDialogTest, WithNobodyToApproveItSaysSoAndRefuses) {
    desk.database().execute(QStringLiteral("UPDATE approvers SET is_active = 0;"));
    onNextModal<CancelChallanDialog>([&](CancelChallanDialog& dialog) {
        EXPECT_TRUE(dialog.approvalFields()->showsWarning());
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Billed twice"));
        // Enter in the reason box submits as the primary button would, and the error names the
        // empty approver choice.
        QTest::keyClick(dialog.reasonBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Pick who is approving this."));
        testing::saveScreenshots(&dialog, QStringLiteral("cancel_challan_nobody"));
    });
    EXPECT_FALSE(showCancelChallanDialog(&window, scope, desk.may(desk.ali)));
}

}  // namespace
}  // namespace nivora
