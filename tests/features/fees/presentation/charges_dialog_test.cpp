/*
 * Exercises the dialog that lists and edits the charges on Ali's May challan (QV-2505-0001):
 * retyping billed amounts, adding and removing charges, the change history, and the cancel link
 * that opens the cancel dialog. Each test registers a callback with onNextModal, and then
 * showChallanCharges opens the modal; nested onNextModal calls handle the prompts that the dialog
 * opens in turn. The checks read the dialog's model, its widgets and the challan_items and
 * challan_item_edits tables. They cover when an edit is committed (Enter, or leaving a box that
 * was retyped), how refusals and database failures are shown, and that a figure the user typed
 * survives a failure.
 */
#include "features/fees/presentation/charges_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/link_button.h"
#include "core/widgets/money_text.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/add_charge_form.h"
#include "features/fees/presentation/billed_amount_box.h"
#include "features/fees/presentation/cancel_challan_dialog.h"
#include "features/fees/presentation/remove_charge_dialog.h"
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
#include <QToolButton>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::onNextModal;

class ChargesDialogTest : public testing::FeeDialogFixture {
protected:
    // Pairs each charge's description with the text of its billed box, in the model's order, so
    // one list comparison checks both the rows and what each box displays.
    static QStringList billed(const ChargesDialog& dialog) {
        QStringList texts;
        for (const ChallanItem& charge : dialog.model().charges()) {
            texts << charge.description + QLatin1Char('|') +
                         dialog.billedBox(charge.id.value())->text();
        }
        return texts;
    }
    // Returns the id of Ali's charge line that has this description; the tests use it to find a
    // charge's billed box and remove button.
    qint64 line(const char* description) {
        return desk.line(desk.ali, QString::fromUtf8(description));
    }
};

// Amounts are stored in paisa, so Rs. 2,000 becomes 2,500 as 200000 to 250000. After the edits,
// the add and the removal, the net payable is 2,500 + 300 + 1,000 = Rs. 3,800.
TEST_F(ChargesDialogTest, KeysRetypeAddAndRemoveChargesAndShowWhatWasChanged) {
    const qint64 tuition = line("Tuition Fee");
    const qint64 computer = line("Computer Fee");
    onNextModal<ChargesDialog>([&](ChargesDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Charges on QV-2505-0001"));
        activate(dialog);
        EXPECT_EQ(billed(dialog), (QStringList{"Tuition Fee|2000", "Computer Fee|500",
                                               "Exam Fee|1000"}));
        // A challan that has no edits yet shows no history link.
        EXPECT_FALSE(dialog.historyLink()->isVisible());
        EXPECT_EQ(dialog.removeButton(tuition)->toolTip(), QStringLiteral("Remove this charge"));

        // Through a box and out again: nothing is written.
        const FeeSnapshot untouched = FeeSnapshot::of(desk.database());
        // Tabbing through a box whose text did not change must not write an edit, which the equal
        // snapshot confirms.
        dialog.billedBox(tuition)->setFocus();
        QTest::keyClick(dialog.billedBox(tuition), Qt::Key_Tab);
        EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, untouched.rows);

        // Enter commits at once and closes nothing; leaving the box after it adds nothing.
        retype(dialog.billedBox(tuition), QStringLiteral("2,500"));
        // Enter commits the retyped "2,500" straight away and keeps the dialog open; the box then
        // shows the stored value without the comma.
        QTest::keyClick(dialog.billedBox(tuition), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(billed(dialog), (QStringList{"Tuition Fee|2500", "Computer Fee|500",
                                               "Exam Fee|1000"}));
        // Leaving the box after Enter already committed it adds no second edit; the edit query
        // below lists only two rows.
        QTest::keyClick(dialog.billedBox(tuition), Qt::Key_Tab);
        // Leaving a retyped box commits it too.
        retype(dialog.billedBox(computer), QStringLiteral("300"));
        // Moving focus away from the retyped Computer Fee box commits 500 to 300, with no key
        // pressed.
        dialog.billedBox(line("Exam Fee"))->setFocus();
        EXPECT_EQ(rows("SELECT action, description, old_amount, new_amount"
                       " FROM challan_item_edits ORDER BY id;"),
                  (QStringList{"changed|Tuition Fee|200000|250000",
                               "changed|Computer Fee|50000|30000"}));

        // A new charge through the form, Enter in its last box.
        QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
        AddChargeForm* form = dialog.addForm();
        ASSERT_NE(form, nullptr);
        // While the add form is open the add button is hidden, and it comes back once the form
        // closes.
        EXPECT_FALSE(dialog.addButton()->isVisible());
        QTest::keyClicks(form->descriptionBox(), QStringLiteral("Books"));
        QTest::keyClicks(form->amountBox(), QStringLiteral("1,200"));
        form->feeHeadBox()->setFocus();
        QTest::keyClick(form->feeHeadBox(), Qt::Key_Down);
        // One step down from the first entry selects Tuition Fee, and one step up returns to "Not
        // a fee head", which stores the new charge with a NULL fee_head_id.
        EXPECT_EQ(form->feeHeadBox()->currentText(), QStringLiteral("Tuition Fee"));
        QTest::keyClick(form->feeHeadBox(), Qt::Key_Up);
        EXPECT_EQ(form->feeHeadBox()->currentText(), QStringLiteral("Not a fee head"));
        QTest::keyClicks(form->reasonBox(), QStringLiteral("term books"));
        QTest::keyClicks(form->enteredByBox(), QStringLiteral("office"));
        testing::saveScreenshots(&dialog, QStringLiteral("charges_dialog_adding"));
        // Enter in the form's last box submits it; the form is removed and the new charge becomes
        // the last of four in the model.
        QTest::keyClick(form->enteredByBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.addForm(), nullptr);
        EXPECT_TRUE(dialog.addButton()->isVisible());
        ASSERT_EQ(dialog.model().charges().size(), 4);
        const qint64 books = dialog.model().charges().constLast().id.value();
        // "1,200" is stored as 120000 paisa, with no fee head because "Not a fee head" was chosen.
        EXPECT_EQ(rows("SELECT description, amount, fee_head_id FROM challan_items"
                       " WHERE description = 'Books';"),
                  QStringList{"Books|120000|NULL"});

        // Removed with a reason and who did it.
        onNextModal<RemoveChargeDialog>([&](RemoveChargeDialog& prompt) {
            // The callback registered here runs when the remove button below opens the prompt, and
            // it fills the reason and who removed the charge before confirming.
            EXPECT_EQ(prompt.title(), QStringLiteral("Remove Books?"));
            QTest::keyClicks(prompt.reasonBox(), QStringLiteral("Bought elsewhere"));
            QTest::keyClicks(prompt.enteredByBox(), QStringLiteral("Imran"));
            testing::saveScreenshots(&prompt, QStringLiteral("charges_dialog_remove"));
            QTest::mouseClick(prompt.primaryButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.removeButton(books), Qt::LeftButton);
        // The confirmed removal takes Books out of the model, leaving the three original charges.
        EXPECT_EQ(dialog.model().charges().size(), 3);

        // The count is four: two amount changes, one add and one removal.
        EXPECT_EQ(dialog.historyLink()->text(), QStringLiteral("What was changed (4)"));
        QTest::mouseClick(dialog.historyLink(), Qt::LeftButton);
        EXPECT_EQ(dialog.historyLink()->text(), QStringLiteral("Hide what was changed"));
        // The history lists the newest entry first; an add or removal carries who did it and why,
        // while an amount change shows old and new amounts only.
        EXPECT_EQ(dialog.historyShown(),
                  (QStringList{"15/05/2025 by Imran: Books removed, was Rs. 1,200/- (Bought "
                               "elsewhere)",
                               "15/05/2025 by office: Books added at Rs. 1,200/- (term books)",
                               "15/05/2025: Computer Fee Rs. 500/- \u2192 Rs. 300/-",
                               "15/05/2025: Tuition Fee Rs. 2,000/- \u2192 Rs. 2,500/-"}));
        testing::saveScreenshots(&dialog, QStringLiteral("charges_dialog"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    showChallanCharges(&window, scope, desk.may(desk.ali));
    // The net payable read back after the dialog closes is 2,500 + 300 + 1,000 = Rs. 3,800.
    EXPECT_EQ(desk.may(desk.ali).netPayable.format(), QStringLiteral("Rs. 3,800/-"));
    FeeInvariants::expectHeld(desk.database());
}

// Sets up a paid charge, an installment plan and an Exam Fee with paisa, then checks the refusal,
// the write failure and the read failure. Each keeps the typed figure and leaves the edit count at
// one.
TEST_F(ChargesDialogTest, FailuresOfEveryKindAreShownAndTheTypedFigureStays) {
    // A paid charge: its remove button is off and says why.
    ReceiptRequest receipt = FeeDesk::request(desk.ali, QDate(2025, 5, 8));
    // Rs. 1,500 paid against tuition later blocks both removing that charge and lowering it below
    // 1,500.
    receipt.allocations = {{line("Tuition Fee"), testing::rupees(1500)}};
    desk.record(receipt);
    // Creating an installment plan on the challan makes the dialog show its plan bar.
    scope.fees().installmentPlanRepository().create(testing::rupees(2000), desk.may(desk.ali).id,
                                                    2, QDate(2025, 6, 10), std::nullopt, desk.ali);
    const qint64 tuition = line("Tuition Fee");
    const qint64 computer = line("Computer Fee");
    // 100050 paisa is Rs. 1,000.50; this edit is the one row in challan_item_edits that the later
    // counts expect.
    desk.challans().editCharge(line("Exam Fee"), Money(100050));
    onNextModal<ChargesDialog>([&](ChargesDialog& dialog) {
        activate(dialog);
        EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("planBar"))->isVisible());

        // A charge with paisa shows them, and passing through its box rewrites nothing.
        BilledAmountBox* exam = dialog.billedBox(line("Exam Fee"));
        // A figure with paisa shows them as "1000.50", and tabbing out adds no edit, so the count
        // stays at one.
        EXPECT_EQ(exam->text(), QStringLiteral("1000.50"));
        exam->setFocus();
        QTest::keyClick(exam, Qt::Key_Tab);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM challan_item_edits;"), QStringList{"1"});
        QToolButton* remove = dialog.removeButton(tuition);
        // The remove button is disabled and its tooltip names the paid amount, here Rs. 1,500.
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_EQ(remove->toolTip(),
                  QStringLiteral("Rs. 1,500/- has been paid against this charge, so it can only "
                                 "be lowered, not removed"));

        // The engine's refusal: the figure typed stays, the error bar says why.
        retype(dialog.billedBox(tuition), QStringLiteral("1000"));
        // Keypad Enter commits just as Return does; the engine refuses 1,000 because 1,500 is
        // already paid, and the box keeps "1000".
        QTest::keyClick(dialog.billedBox(tuition), Qt::Key_Enter);
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not changed"));
        EXPECT_TRUE(dialog.errorBar()->text().startsWith(
            QStringLiteral("Rs. 1,500/- has already been paid or waived")));
        EXPECT_EQ(dialog.billedBox(tuition)->text(), QStringLiteral("1000"));
        testing::saveScreenshots(&dialog, QStringLiteral("charges_dialog_refused"));
        // Closing the bar clears it.
        dialog.errorBar()->findChild<QToolButton*>()->click();
        // The bar's first tool button is its close control; clicking it hides the bar.
        EXPECT_TRUE(dialog.errorBar()->isHidden());

        // A database that fails the write.
        desk.database().execute(
            QStringLiteral("CREATE TRIGGER refuse_edit BEFORE INSERT ON challan_item_edits"
                           " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
        // The trigger aborts any insert into challan_item_edits, so this commit fails, and the
        // error reports the trigger's message after "Could not change the charge:".
        retype(dialog.billedBox(computer), QStringLiteral("700"));
        QTest::keyClick(dialog.billedBox(computer), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not change the charge: disk I/O error"));
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());

        // A failure that is no fee refusal: the lines cannot be read at all.
        desk.database().execute(QStringLiteral("DROP TRIGGER refuse_edit;"));
        // With the trigger gone, dropping this view makes the charge lines unreadable; that
        // failure is not a fee refusal, and its text names the view.
        desk.database().execute(QStringLiteral("DROP VIEW challan_item_balances;"));
        retype(dialog.billedBox(computer), QStringLiteral("800"));
        QTest::keyClick(dialog.billedBox(computer), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.errorBar()->isVisible());
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("challan_item_balances")))
            << dialog.errorBar()->text().toStdString();
        EXPECT_EQ(dialog.billedBox(computer)->text(), QStringLiteral("800"));
        // Neither failed commit wrote an edit; the only row is still the Exam Fee change from
        // before the dialog opened.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM challan_item_edits;"), QStringList{"1"});
    });
    showChallanCharges(&window, scope, desk.may(desk.ali));
}

// Shows that the cancel dialog can be stacked on the charges dialog: keeping the challan returns
// to the charges dialog, while cancelling it closes both.
TEST_F(ChargesDialogTest, CancellingTheChallanClosesBothDialogsKeepingItLeavesThemOpen) {
    onNextModal<ChargesDialog>([&](ChargesDialog& dialog) {
        onNextModal<CancelChallanDialog>([&](CancelChallanDialog& cancel) {
            EXPECT_EQ(cancel.title(), QStringLiteral("Cancel QV-2505-0001?"));
            // "Keep it" closes only the cancel dialog, so the charges dialog is still visible
            // afterwards.
            QTest::mouseClick(cancel.closeButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.cancelLink(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());

        // The second cancel callback is registered only after the first one is used, and it
        // submits reason, approver and PIN with Enter.
        onNextModal<CancelChallanDialog>([&](CancelChallanDialog& cancel) {
            QTest::keyClicks(cancel.reasonBox(), QStringLiteral("Billed twice"));
            pick(cancel.approvalFields()->approverBox());
            QTest::keyClicks(cancel.approvalFields()->pinBox(), QStringLiteral("1111"));
            QTest::keyClick(cancel.approvalFields()->pinBox(), Qt::Key_Return);
        });
        QTest::mouseClick(dialog.cancelLink(), Qt::LeftButton);
        // A successful cancel closes the charges dialog as well.
        EXPECT_FALSE(dialog.isVisible());
    });
    showChallanCharges(&window, scope, desk.may(desk.ali));
    // The one adjustment row records the cancel of Ali's challan.
    EXPECT_EQ(rows("SELECT kind, challan_no FROM challan_adjustments;"),
              QStringList{"cancelled|QV-2505-0001"});
    FeeInvariants::expectHeld(desk.database());
}

}  // namespace
}  // namespace nivora
