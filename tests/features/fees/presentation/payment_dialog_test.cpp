/*
 * Tests the payment dialog, and the question asked after a payment is recorded, on FeeDesk data
 * through FeeDialogFixture. The cases cover spreading a received amount over a challan's lines,
 * family payments that leave an advance for one child, refusals, failures, and back-dating with a
 * late fee. In these tests showPaymentDialog returns the receipt number, or nullopt when nothing
 * was recorded. The tests then read payments, allocations, waivers and advance credits with rows()
 * and check the fee invariants. A PageStack laid into the window receives the preview screens that
 * showPaymentRecorded opens.
 */
#include "features/fees/presentation/payment_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/money_text.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/pdf_preview_pane.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/fee_preview_screen.h"
#include "features/fees/presentation/payment_recorded_dialog.h"
#include "support/fee_desk.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace nivora {
namespace {

using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::onNextModal;

class PaymentDialogTest : public testing::FeeDialogFixture {
protected:
    PaymentDialogTest() {
        // The page stack fills the window, so previews pushed from the recorded question are laid
        // out in it and show in the window's screenshots.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
    }

    static QStringList paying(const PaymentDialog& dialog) {
        QStringList texts;
        // Reads the paying box of "line0", "line1" and so on, up to the first missing line, in the
        // dialog's line order.
        for (int line = 0;; ++line) {
            auto* row = dialog.findChild<QWidget*>(QStringLiteral("line%1").arg(line));
            if (row == nullptr) {
                return texts;
            }
            texts << row->findChild<AmountBox*>(QStringLiteral("paying"))->text();
        }
    }
    static QString amountOf(const PaymentDialog& dialog, const char* name) {
        // Formats the amount held by the named MoneyText, for example "Rs. 3,000/-".
        return child<MoneyText>(dialog, QString::fromLatin1(name))->amount().format();
    }
    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    QWidget* root = new QWidget;
    PageStack* stack = new PageStack(root);
};

TEST_F(PaymentDialogTest, KeysTakeAPaymentFromOpeningToTheReceiptsPreview) {
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receive payment from Ali Raza"));
        auto* received = child<AmountBox>(dialog, QStringLiteral("received"));
        // The amount received starts at the full Rs. 3,500 owed, spread as 2,000, 500 and 1,000
        // over the three lines.
        EXPECT_EQ(received->text(), QStringLiteral("3500"));
        EXPECT_EQ(paying(dialog), (QStringList{"2000", "500", "1000"}));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Record payment"));

        // With 3,000 received the lines fill in order, so only the last is cut, from 1,000 to 500,
        // which leaves 500 outstanding.
        retype(received, QStringLiteral("3,000"));
        EXPECT_EQ(paying(dialog), (QStringList{"2000", "500", "500"}));
        EXPECT_EQ(amountOf(dialog, "allocated"), QStringLiteral("Rs. 3,000/-"));
        EXPECT_EQ(amountOf(dialog, "stillOutstanding"), QStringLiteral("Rs. 500/-"));
        auto* method = child<QComboBox>(dialog, QStringLiteral("method"));
        method->setFocus();
        QTest::keyClick(method, Qt::Key_Down);
        // One step down from the first method picks Cheque.
        EXPECT_EQ(method->currentText(), QStringLiteral("Cheque"));
        QTest::keyClicks(child<QLineEdit>(dialog, QStringLiteral("reference")),
                         QStringLiteral("CHQ-12"));
        auto* receivedBy = child<QLineEdit>(dialog, QStringLiteral("receivedBy"));
        QTest::keyClicks(receivedBy, QStringLiteral("Imran"));
        testing::saveScreenshots(&dialog, QStringLiteral("payment_dialog"));
        // Enter records what the button would.
        QTest::keyClick(receivedBy, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    const std::optional<QString> number =
        showPaymentDialog(root, scope, desk.ali, QStringLiteral("Ali Raza"));
    ASSERT_EQ(number, QStringLiteral("R-2505-0001"));
    // Amounts are stored in hundredths of a rupee: the 2,000 tuition allocation reads back as
    // 200000 and the 500 exam fee as 50000.
    EXPECT_EQ(rows("SELECT i.description, a.amount FROM payment_allocations a"
                   " JOIN challan_items i ON i.id = a.challan_item_id ORDER BY a.id;"),
              (QStringList{"Tuition Fee|200000", "Computer Fee|50000", "Exam Fee|50000"}));
    // The cheque is stored as "cheque", together with the typed reference and receiver and the
    // receipt number returned above.
    EXPECT_EQ(rows("SELECT amount, method, reference, received_by, receipt_no FROM payments;"),
              QStringList{"300000|cheque|CHQ-12|Imran|R-2505-0001"});
    FeeInvariants::expectHeld(desk.database(), {*number});

    // The recorded question offers the receipt, which opens as a page over the caller.
    onNextModal<ContentDialog>([&](ContentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receipt R-2505-0001 recorded"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Receipt"));
        // Without a challan id the recorded question offers no "Updated challan" button.
        EXPECT_EQ(dialog.secondaryButton(), nullptr);
        EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Nothing"));
        testing::saveScreenshots(&dialog, QStringLiteral("payment_recorded"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    bool closed = false;
    // The callback is held back until the preview it opened is closed, which the checks of closed
    // before and after Escape show.
    EXPECT_EQ(showPaymentRecorded(root, scope, *number, std::nullopt, {}, [&] { closed = true; }),
              PaymentRecordedChoice::receipt);
    ASSERT_EQ(stack->depth(), 1);
    auto* preview = qobject_cast<ReceiptPreviewScreen*>(stack->top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->preview().title(), QStringLiteral("Receipt: R-2505-0001"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->pane().pageCount() > 0; }, 10000));
    // The receipt preview renders on a single page.
    EXPECT_EQ(preview->pane().pageCount(), 1);
    testing::saveScreenshots(&window, QStringLiteral("receipt_preview"));
    EXPECT_FALSE(closed);
    QTest::keyClick(&preview->pane(), Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), 0);
    EXPECT_TRUE(closed);
}

TEST_F(PaymentDialogTest, AFamilyPaymentAsksWhoHoldsTheMoneyLeftOver) {
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receive payment from Ahmed family"));
        auto* heldFor = child<QComboBox>(dialog, QStringLiteral("heldFor"));
        // The held-for box stays hidden while nothing is left over.
        EXPECT_FALSE(heldFor->isVisible());
        retype(child<AmountBox>(dialog, QStringLiteral("received")), QStringLiteral("8000"));
        // 8,000 received against the 7,250 the two children owe leaves 750, and only then does the
        // held-for box appear, set first to Bilal.
        EXPECT_EQ(amountOf(dialog, "advance"), QStringLiteral("Rs. 750/-"));
        EXPECT_TRUE(heldFor->isVisible());
        EXPECT_EQ(heldFor->currentText(), QStringLiteral("Bilal Ahmed"));
        heldFor->setFocus();
        QTest::keyClick(heldFor, Qt::Key_Down);
        EXPECT_EQ(heldFor->currentText(), QStringLiteral("Hina Ahmed"));
        // Discount 100 off Hina's Sports Fee: her line pays the 200 left.
        auto* row = child<QWidget>(dialog, QStringLiteral("line5"));
        EXPECT_EQ(row->findChild<ThemedLabel*>(QStringLiteral("charge"))->text(),
                  QStringLiteral("Hina Ahmed: Sports Fee"));
        QTest::keyClicks(row->findChild<AmountBox*>(QStringLiteral("discount")),
                         QStringLiteral("100"));
        EXPECT_EQ(row->findChild<AmountBox*>(QStringLiteral("paying"))->text(),
                  QStringLiteral("200"));
        // The 100 discount lowers what is owed to 7,150, so the advance grows to 850.
        EXPECT_EQ(amountOf(dialog, "advance"), QStringLiteral("Rs. 850/-"));
        testing::saveScreenshots(&dialog, QStringLiteral("payment_dialog_family"));
        // Enter on the discount box records, with the leftover held for Hina.
        QTest::keyClick(row->findChild<AmountBox*>(QStringLiteral("discount")), Qt::Key_Enter);
    });
    const std::optional<QString> number = showFamilyPaymentDialog(
        root, scope, PaymentChild::of({desk.student(desk.bilal), desk.student(desk.hina)}),
        desk.ahmedFamily, QStringLiteral("Ahmed family"));
    ASSERT_TRUE(number.has_value());
    // The advance is held for Hina as 85000 hundredths, and the payments total 7,150, which is the
    // 8,000 less the 850 advance.
    EXPECT_EQ(rows("SELECT student_id, amount FROM advance_credits;"),
              QStringList{QStringLiteral("%1|85000").arg(desk.hina)});
    EXPECT_EQ(rows("SELECT SUM(amount) FROM payments;"), QStringList{"715000"});
    FeeInvariants::expectHeld(desk.database(), {*number});
}

TEST_F(PaymentDialogTest, EnterNeverRecordsWhatTheButtonWouldRefuseNorWhileBusy) {
    // A snapshot of the fee rows taken before the dialog opens, compared after each attempt that
    // must write nothing.
    const FeeSnapshot before = FeeSnapshot::of(desk.database());
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        auto* received = child<AmountBox>(dialog, QStringLiteral("received"));
        retype(received, QStringLiteral("12..5"));
        // The box is never read as some other amount: the lines keep the last one that read.
        EXPECT_EQ(paying(dialog), (QStringList{"12", "0", "0"}));
        const QString sentence = QStringLiteral(
            "The amount received, \"12..5\", is not an amount. Type rupees, such "
            "as 1500 or 1250.50.");
        auto* problem = child<ThemedLabel>(dialog, QStringLiteral("problem"));
        EXPECT_TRUE(problem->isVisible());
        EXPECT_EQ(problem->text(), sentence);
        // Enter on an amount that does not read records nothing and moves the sentence from the
        // inline label to the error bar.
        QTest::keyClick(received, Qt::Key_Return);
        // Said once, in the error bar.
        EXPECT_FALSE(problem->isVisible());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.errorBar()->isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not recorded"));
        EXPECT_EQ(dialog.errorBar()->text(), sentence);
        testing::saveScreenshots(&dialog, QStringLiteral("payment_dialog_refused"));

        retype(received, QStringLiteral("3500"));
        // A valid amount hides the inline problem again.
        EXPECT_FALSE(problem->isVisible());
        // Busy disables the button; neither Enter nor a click may record while it is set, and the
        // snapshot proves that nothing was written.
        dialog.setBusy(true);
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        QTest::keyClick(received, Qt::Key_Return);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, before.rows);
        dialog.setBusy(false);
    });
    EXPECT_EQ(showPaymentDialog(root, scope, desk.ali, QStringLiteral("Ali Raza")), std::nullopt);
    EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, before.rows);
}

TEST_F(PaymentDialogTest, FailuresOfEveryKindAreShownAndNeverLeaveTheDialogBusy) {
    // A write the database refuses.
    desk.database().execute(
        QStringLiteral("CREATE TRIGGER refuse_payment BEFORE INSERT ON payments"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        // Enter in the untouched received box tries to record the default amount, and the trigger
        // rejects it.
        QTest::keyClick(child<AmountBox>(dialog, QStringLiteral("received")), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not record this payment: disk I/O error"));

        // A failure that is no fee refusal: the settings cannot be read when recording.
        desk.database().execute(QStringLiteral("DROP TRIGGER refuse_payment;"));
        desk.database().execute(QStringLiteral("ALTER TABLE app_settings RENAME TO gone;"));
        // Invalidating the provider makes recording read app_settings again, so it meets the
        // renamed table.
        scope.core().appSettingsProvider.invalidate();
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not recorded"));
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("app_settings")))
            << dialog.errorBar()->text().toStdString();
        // Neither failure left a row in payments.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM payments;"), QStringList{"0"});
        desk.database().execute(QStringLiteral("ALTER TABLE gone RENAME TO app_settings;"));
        scope.core().appSettingsProvider.invalidate();
        // With the table restored, the same dialog records and closes, and the call below returns
        // the first receipt number.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(showPaymentDialog(root, scope, desk.ali, QStringLiteral("Ali Raza")),
              QStringLiteral("R-2505-0001"));

    // Charges that cannot be read: the dialog says so and offers only "Cancel".
    desk.database().execute(QStringLiteral("DROP VIEW challan_item_balances;"));
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not load the charges"));
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("challan_item_balances")));
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Cancel"));
        // Enter with no primary button records nothing, so the model holds no receipt number.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.model().recordedReceipt().has_value());
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(showPaymentDialog(root, scope, desk.sara, QStringLiteral("Sara Khan")), std::nullopt);
}

// Dated back to the day the money came, before the late fee fell due: an amount nobody typed
// follows the lines down, so the receipt holds no advance the parent never paid; one typed
// stays as typed. The picker ends today.
TEST_F(PaymentDialogTest, TheAmountReceivedFollowsTheDateUntilItIsTyped) {
    // With these settings a late fee of 100 applies on 15 May, so Ali owes 3,600, and the picker's
    // limit shows that 15 May is today.
    scope.core().appSettingsProvider.save(testing::FeeDesk::withFine());
    // Presses Down once per day while the picker has focus, moving the date back that many days.
    const auto dateBack = [](QDateEdit* picker, int days) {
        picker->setFocus();
        for (int day = 0; day < days; ++day) {
            QTest::keyClick(picker, Qt::Key_Down);
        }
    };
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        activate(dialog);
        auto* received = child<AmountBox>(dialog, QStringLiteral("received"));
        auto* receivedOn = child<QDateEdit>(dialog, QStringLiteral("receivedOn"));
        EXPECT_EQ(receivedOn->maximumDate(), QDate(2025, 5, 15));
        EXPECT_EQ(received->text(), QStringLiteral("3600"));
        EXPECT_EQ(paying(dialog), (QStringList{"2000", "500", "1000", "100"}));
        // Past today the picker does not go.
        receivedOn->setFocus();
        QTest::keyClick(receivedOn, Qt::Key_Up);
        // Up on today leaves the date on today.
        EXPECT_EQ(receivedOn->date(), QDate(2025, 5, 15));

        dateBack(receivedOn, 5);
        EXPECT_EQ(receivedOn->date(), QDate(2025, 5, 10));
        // On 10 May the late fee is not yet due, so its line goes, and the untyped amount follows
        // the lines down to 3,500.
        EXPECT_EQ(paying(dialog), (QStringList{"2000", "500", "1000"}));
        // The lines built again for the new date are shown, and the list is tall enough.
        auto* last = child<QWidget>(dialog, QStringLiteral("line2"));
        EXPECT_TRUE(last->isVisible());
        // The scroll area must be tall enough for all three rebuilt lines, each at its size hint.
        EXPECT_GE(child<QWidget>(dialog, QStringLiteral("lineScroll"))->minimumHeight(),
                  3 * last->sizeHint().height());
        EXPECT_EQ(received->text(), QStringLiteral("3500"));
        // The advance row stays hidden, because the untyped amount moved with the lines and left
        // nothing over.
        EXPECT_FALSE(child<QWidget>(dialog, QStringLiteral("advance"))->isVisible());
        testing::saveScreenshots(&dialog, QStringLiteral("payment_dialog_backdated"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    const std::optional<QString> number =
        showPaymentDialog(root, scope, desk.ali, QStringLiteral("Ali Raza"));
    ASSERT_TRUE(number.has_value());
    // Stored as 350000 on the back-dated day, with no advance and no fine left on the challan.
    EXPECT_EQ(rows("SELECT amount, paid_on FROM payments;"), QStringList{"350000|2025-05-10"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_credits;"), QStringList{"0"});
    EXPECT_EQ(desk.may(desk.ali).fine, Money());

    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        activate(dialog);
        auto* received = child<AmountBox>(dialog, QStringLiteral("received"));
        // Typed by hand: 3,700 against the 3,600 owed on 15 May leaves 100 over.
        retype(received, QStringLiteral("3700"));
        EXPECT_EQ(amountOf(dialog, "advance"), QStringLiteral("Rs. 100/-"));
        dateBack(child<QDateEdit>(dialog, QStringLiteral("receivedOn")), 5);
        // On 10 May Bilal owes 3,500 without the late fee; the typed 3,700 stays, so the advance
        // grows to 200.
        EXPECT_EQ(paying(dialog), (QStringList{"2000", "1200", "300"}));
        EXPECT_EQ(received->text(), QStringLiteral("3700"));
        EXPECT_EQ(amountOf(dialog, "advance"), QStringLiteral("Rs. 200/-"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    const std::optional<QString> bilal =
        showPaymentDialog(root, scope, desk.bilal, QStringLiteral("Bilal Ahmed"));
    ASSERT_TRUE(bilal.has_value());
    // The advance of 200 rupees is stored as 20000 and dated with the back-dated day the money
    // came.
    EXPECT_EQ(rows("SELECT amount, received_on FROM advance_credits;"),
              QStringList{"20000|2025-05-10"});
    FeeInvariants::expectHeld(desk.database(), {*number, *bilal});
}

TEST_F(PaymentDialogTest, AWaivedLateFeeStaysWaivedWhenTheDateMoves) {
    scope.core().appSettingsProvider.save(testing::FeeDesk::withFine());
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        activate(dialog);
        auto* lateFee = child<QWidget>(dialog, QStringLiteral("line3"));
        // Waives the whole 100 late fee on the 15th before the date moves.
        retype(lateFee->findChild<AmountBox*>(QStringLiteral("discount")), QStringLiteral("100"));
        auto* receivedOn = child<QDateEdit>(dialog, QStringLiteral("receivedOn"));
        receivedOn->setFocus();
        QTest::keyClick(receivedOn, Qt::Key_Down);
        // One step down moves the date to the 14th, when the fee is still due.
        EXPECT_EQ(receivedOn->date(), QDate(2025, 5, 14));
        // Still late on the 14th: the rows are built again with the boxes as they were.
        lateFee = child<QWidget>(dialog, QStringLiteral("line3"));
        EXPECT_EQ(lateFee->findChild<AmountBox*>(QStringLiteral("discount"))->text(),
                  QStringLiteral("100"));
        // The late fee line pays 0 after its 100 discount, so the amount received stays at 3,500.
        EXPECT_EQ(paying(dialog), (QStringList{"2000", "500", "1000", "0"}));
        EXPECT_EQ(child<AmountBox>(dialog, QStringLiteral("received"))->text(),
                  QStringLiteral("3500"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    ASSERT_TRUE(showPaymentDialog(root, scope, desk.ali, QStringLiteral("Ali Raza")));
    EXPECT_EQ(rows("SELECT amount, paid_on FROM payments;"), QStringList{"350000|2025-05-14"});
    // The discount is stored as a waiver of 10000 hundredths on the late fee line.
    EXPECT_EQ(rows("SELECT i.description, w.amount FROM payment_waivers w"
                   " JOIN challan_items i ON i.id = w.challan_item_id;"),
              QStringList{"Late fee|10000"});
}

TEST_F(PaymentDialogTest, TheRecordedQuestionOpensTheUpdatedChallanOrNothing) {
    const Challan challan = desk.may(desk.ali);
    onNextModal<ContentDialog>([&](ContentDialog& dialog) {
        // With a challan id, the secondary button offers the updated challan.
        EXPECT_EQ(dialog.secondaryButton()->text(), QStringLiteral("Updated challan"));
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
    });
    EXPECT_EQ(showPaymentRecorded(root, scope, QStringLiteral("R-2505-0001"), challan.id),
              PaymentRecordedChoice::challan);
    auto* preview = qobject_cast<ChallanPreviewScreen*>(stack->top());
    ASSERT_NE(preview, nullptr);
    // Without a challan number the title and the file name carry none.
    EXPECT_EQ(preview->preview().title(), QStringLiteral("Print preview: "));
    EXPECT_EQ(preview->preview().fileName(), QStringLiteral("Challan-.pdf"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->pane().pageCount() > 0; }, 10000));
    // The preview's own close button pops it, which empties the stack.
    QTest::mouseClick(child<QPushButton>(*preview, QStringLiteral("closePreviewButton")),
                      Qt::LeftButton);
    EXPECT_EQ(stack->depth(), 0);

    // "Nothing", and a caller closed while the question was open, open nothing.
    for (const bool callerClosed : {false, true}) {
        onNextModal<ContentDialog>([&](ContentDialog& dialog) {
            if (callerClosed) {
                // Hiding the caller before answering makes even the Receipt button open nothing.
                root->hide();
                QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
            } else {
                QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
            }
        });
        int ran = 0;
        EXPECT_EQ(showPaymentRecorded(root, scope, QStringLiteral("R-2505-0001"), challan.id,
                                      challan.challanNo, [&] { ++ran; }),
                  PaymentRecordedChoice::nothing);
        // The callback runs exactly once in both cases, although nothing was opened.
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(stack->depth(), 0);
    }
}

}  // namespace
}  // namespace nivora
