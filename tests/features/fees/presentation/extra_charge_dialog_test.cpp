/*
 * Drives the dialog that adds an extra charge to a student's month and reports where the charge
 * will go before it is saved. Each test registers an onNextModal callback, then calls the charge
 * helper, which opens the dialog and returns the challan number charged, or nullopt when nothing
 * is charged. The tests cover several kinds of month: a cancelled month, a month not yet billed,
 * one billed only as a side effect of a refused charge, and one held by an archived session. They
 * also cover students who cannot be billed at all, and check both the dialog's text and the
 * challans and items written.
 */
#include "features/fees/presentation/extra_charge_dialog.h"

#include "core/widgets/amount_box.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/themed_label.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/modal.h"

#include <QComboBox>
#include <QPushButton>

namespace nivora {
namespace {

using testing::FeeInvariants;
using testing::onNextModal;

// May 2025 is billed for everyone (QV-2505-0001 is Ali's, due 10 May); seen on 15 May 2025.
class ExtraChargeDialogTest : public testing::FeeDialogFixture {
protected:
    // Opens the dialog for the student and returns its result; the callback registered beforehand
    // runs while it is open.
    std::optional<QString> charge(qint64 studentId) {
        return showExtraChargeDialog(&window, scope, desk.student(studentId));
    }
    // Reads the label that says which challan, or which new billing, the charge will go to for the
    // chosen month.
    static QString destination(const ExtraChargeDialog& dialog) {
        return child<ThemedLabel>(dialog, QStringLiteral("destination"))->text();
    }
    // Moves the month box `steps` months on with the arrow key.
    static void stepMonth(ExtraChargeDialog& dialog, int steps) {
        // Each Down keypress moves the combo to the next entry, so one step from May gives June.
        auto* month = child<QComboBox>(dialog, QStringLiteral("month"));
        month->setFocus();
        for (int step = 0; step < steps; ++step) {
            QTest::keyClick(month, Qt::Key_Down);
        }
    }
    // Lists the July items as description|amount in paisa, in insertion order, so a test can see
    // whether July gained a line.
    QStringList julyLines() {
        return rows(
            "SELECT i.description, i.amount FROM challan_items i JOIN challans c"
            " ON c.id = i.challan_id WHERE c.period_month = 7 ORDER BY i.id;");
    }
};

// After Ali's May challan is cancelled, adding a charge to May bills the month again, with all its
// monthly fees plus the new charge, as a new challan.
TEST_F(ExtraChargeDialogTest, AMonthCancelledBeforeSaysSoBeforeItIsBilledAgain) {
    desk.challans().cancelChallan(desk.may(desk.ali).id, QStringLiteral("Billed the wrong class"),
                                  desk.approval());
    window.resize(1280, 820);
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, QStringLiteral("month"))->currentText(),
                  QStringLiteral("May 2025"));
        EXPECT_EQ(destination(dialog),
                  QStringLiteral("Cancelled on 15/05/2025: Billed the wrong class. Adding this "
                                 "charge bills May 2025 again, and brings back all its monthly "
                                 "fees."));
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("description")),
                         QStringLiteral("Books"));
        QTest::keyClicks(child<AmountBox>(dialog, QStringLiteral("amount")),
                         QStringLiteral("800"));
        testing::saveScreenshots(&dialog, QStringLiteral("extra_charge_cancelled_month"));
        // The cancelled challan still counts among the three May challans before the charge is
        // added.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM challans WHERE period_month = 5;"),
                  QStringList{"3"});
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    // Re-billing gives a new challan number rather than reusing the cancelled one.
    EXPECT_EQ(charge(desk.ali), QStringLiteral("QV-2505-0005"));
    // The new challan carries the month's three monthly fees first, then Books.
    EXPECT_EQ(rows("SELECT i.description FROM challan_items i JOIN challans c"
                   " ON c.id = i.challan_id WHERE c.challan_no = 'QV-2505-0005' ORDER BY i.id;"),
              (QStringList{"Tuition Fee", "Computer Fee", "Exam Fee", "Books"}));
}

// Charges a month that has no challan yet, June, so saving both bills June and puts the charge on
// it.
TEST_F(ExtraChargeDialogTest, KeysPutAChargeOnAMonthNotBilledYet) {
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Extra charge for Ali Raza"));
        auto* month = child<QComboBox>(dialog, QStringLiteral("month"));
        EXPECT_EQ(month->currentText(), QStringLiteral("May 2025"));
        // The month box offers twelve months and starts on the month the fixture is seen in.
        EXPECT_EQ(month->count(), 12);
        EXPECT_EQ(destination(dialog),
                  QStringLiteral("Goes on challan QV-2505-0001, due 10/05/2025."));
        // The save button stays disabled until a description and a valid amount are both present.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());

        auto* description = child<QLineEdit>(dialog, QStringLiteral("description"));
        QTest::keyClicks(description, QStringLiteral("Uniform"));
        auto* amount = child<AmountBox>(dialog, QStringLiteral("amount"));
        QTest::keyClicks(amount, QStringLiteral("abc"));
        // The amount's error message is held by the labelled field that wraps the amount box, not
        // by the box itself.
        auto* amountField = qobject_cast<LabelledField*>(amount->parentWidget());
        ASSERT_NE(amountField, nullptr);
        EXPECT_EQ(amountField->message(),
                  QStringLiteral("The amount, \"abc\", is not an amount. Type rupees, such as "
                                 "1500 or 1250.50."));
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        // A valid amount with a thousands comma clears the message and enables saving.
        retype(amount, QStringLiteral("1,500"));
        EXPECT_TRUE(amountField->message().isEmpty());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        // A quick word replaces the description and leaves the amount.
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("Trip")), Qt::LeftButton);
        EXPECT_EQ(description->text(), QStringLiteral("Trip"));
        EXPECT_EQ(amount->text(), QStringLiteral("1,500"));

        stepMonth(dialog, 1);
        EXPECT_EQ(month->currentText(), QStringLiteral("June 2025"));
        EXPECT_EQ(destination(dialog),
                  QStringLiteral("June 2025 has not been billed for this student yet. It will be "
                                 "billed now, with this charge on it."));
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("reason")),
                         QStringLiteral("Murree trip"));
        auto* addedBy = child<QLineEdit>(dialog, QStringLiteral("addedBy"));
        QTest::keyClicks(addedBy, QStringLiteral("Imran"));
        testing::saveScreenshots(&dialog, QStringLiteral("extra_charge_dialog"));
        // Enter in the last box submits the form, which accepts the dialog.
        QTest::keyClick(addedBy, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(charge(desk.ali), QStringLiteral("QV-2506-0001"));
    // June has only Tuition and Computer Fee as monthly fees, then Trip at 1,500 rupees, stored as
    // 150000.
    EXPECT_EQ(rows("SELECT i.description, i.amount FROM challan_items i JOIN challans c"
                   " ON c.id = i.challan_id WHERE c.period_month = 6 ORDER BY i.id;"),
              (QStringList{"Tuition Fee|200000", "Computer Fee|50000", "Trip|150000"}));
    // The reason and the name typed in the dialog are recorded on the item's edit row.
    EXPECT_EQ(rows("SELECT reason, changed_by FROM challan_item_edits;"),
              QStringList{"Murree trip|Imran"});
    FeeInvariants::expectHeld(desk.database());
}

// A refused charge to July still leaves July billed, so the destination then names the new challan
// and a retry goes onto it.
TEST_F(ExtraChargeDialogTest, ARefusedChargeNamesTheChallanItsMonthNowHas) {
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        // The text has spaces around it and a capital F, yet it is still refused as the reserved
        // late-fine name.
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("description")),
                         QStringLiteral(" Late Fee "));
        QTest::keyClicks(child<AmountBox>(dialog, QStringLiteral("amount")), QStringLiteral("200"));
        stepMonth(dialog, 2);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        // After the refusal the button returns to its label and the dialog is no longer busy.
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Add charge"));
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not charged"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("\"Late fee\" is the name the app gives a late fine. Give this "
                                 "charge a different description."));
        // July was billed during the refused attempt, so the destination now names QV-2507-0001
        // rather than a billing still to come.
        EXPECT_EQ(destination(dialog),
                  QStringLiteral("Goes on challan QV-2507-0001, due 10/07/2025."));
        // The refused description left no item; July holds only its monthly fees.
        EXPECT_EQ(julyLines(), (QStringList{"Tuition Fee|200000", "Computer Fee|50000"}));
        testing::saveScreenshots(&dialog, QStringLiteral("extra_charge_refused"));

        retype(child<QLineEdit>(dialog, QStringLiteral("description")), QStringLiteral("Diary"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // The same dialog accepts after the description is changed, with no need to reopen it.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // The charge lands on the July challan created during the refused attempt, Diary at 200 rupees
    // stored as 20000.
    EXPECT_EQ(charge(desk.ali), QStringLiteral("QV-2507-0001"));
    EXPECT_EQ(julyLines(),
              (QStringList{"Tuition Fee|200000", "Computer Fee|50000", "Diary|20000"}));
    FeeInvariants::expectHeld(desk.database());
}

// Omar's month cannot be billed, so the submit fails with an error naming what to check, and no
// challan is created.
TEST_F(ExtraChargeDialogTest, AStudentWhoCannotBeBilledIsToldSoAndNothingIsCharged) {
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("description")),
                         QStringLiteral("Uniform"));
        auto* amount = child<AmountBox>(dialog, QStringLiteral("amount"));
        QTest::keyClicks(amount, QStringLiteral("1500"));
        // Enter in the amount box submits; the failure keeps the dialog open and the amount as
        // typed.
        QTest::keyClick(amount, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That month could not be billed for this student. Check they "
                                 "are on roll and their class has fees priced."));
        EXPECT_EQ(amount->text(), QStringLiteral("1500"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(charge(desk.omar), std::nullopt);
    // The count stays at the four challans the fixture starts with.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM challans;"), QStringList{"4"});
}

TEST_F(ExtraChargeDialogTest, AStudentInAnArchivedSessionIsToldWhyNothingCanBeCharged) {
    // With Bilal's class in an archived session, the dialog opens already showing why, and it
    // offers no save button at all.
    inAnArchivedSession(desk.bilal);
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("This student's class belongs to the session 2024-25, which is "
                                 "archived. Put them in a class of the current session first."));
        // A null primary button means the dialog was built with no way to submit.
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        testing::saveScreenshots(&dialog, QStringLiteral("extra_charge_archived_session"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(charge(desk.bilal), std::nullopt);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM challans;"), QStringList{"4"});
}

// Ali's March 2025 was billed in 2024-25, since archived, before he moved into a class of
// another session of the same dates: the dialog says the month's challan is in the archive,
// and no charge can be added to it.
TEST_F(ExtraChargeDialogTest, AMonthWhoseChallanAnArchiveHoldsIsSaidAndTakesNoCharge) {
    // Places Ali in a class of another session beside the archived one, so the default month is
    // March 2025 and its challan is held by the archive.
    desk.moveBesideAnArchive(desk.ali);
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        EXPECT_EQ(child<QComboBox>(dialog, QStringLiteral("month"))->currentText(),
                  QStringLiteral("March 2025"));
        EXPECT_EQ(destination(dialog),
                  QStringLiteral("March 2025 was billed for this student in the session "
                                 "2024-25, which is archived and never changed, so no charge can "
                                 "go on it. Choose another month."));
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("description")),
                         QStringLiteral("Books"));
        QTest::keyClicks(child<AmountBox>(dialog, QStringLiteral("amount")),
                         QStringLiteral("800"));
        // Even with a valid description and amount, saving stays disabled for a month held by the
        // archive.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("extra_charge_archived_month"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // The snapshot is taken after the callback is registered but before charge opens the dialog,
    // so it is the state the dialog starts from.
    const QStringList before = rows("SELECT challan_no, net_payable FROM challans ORDER BY id;");
    EXPECT_EQ(charge(desk.ali), std::nullopt);
    // Closing the dialog leaves every challan number and net payable as it was.
    EXPECT_EQ(rows("SELECT challan_no, net_payable FROM challans ORDER BY id;"), before);
}

}  // namespace
}  // namespace nivora
