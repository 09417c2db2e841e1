/*
 * Tests VoidReceiptModel, the dialog state for voiding one of a student's receipts. It lists the
 * student's receipts, shows what a chosen one undoes, and voids it once a reason, an approver and
 * a PIN are given. A model is built from the app scope, a student id and name, and an optional
 * receipt to open with; select can choose one later. fill sets the reason, the first offered
 * approver and a PIN. refusal runs voidReceipt through the desk's guardedRefusal and returns the
 * sentence. labels collects receiptLabel for each listed receipt. The tests read voided_receipts,
 * payments and approvers directly to see what was written.
 */
#include "features/fees/data/void_receipt_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

class VoidReceiptModelTest : public ::testing::Test {
protected:
    void fill(VoidReceiptModel& model, const QString& pin = QStringLiteral("1111")) {
        // The reason has spaces around it, and the stored row shows it trimmed.
        model.reason = QStringLiteral(" Recorded against the wrong student ");
        // fill is only used where the model offers at least one approver.
        model.approval().setApprover(model.approvers().constFirst());
        model.approval().setPin(pin);
    }
    // The sentence the void is refused with; every fee table is left as it was.
    QString refusal(VoidReceiptModel& model) {
        // The refusal sentence is returned so each test can compare it, and the model must still
        // not count as voided.
        const QString message = desk.guardedRefusal([&] { model.voidReceipt(); });
        EXPECT_FALSE(model.isVoided());
        return message;
    }
    QStringList labels(const VoidReceiptModel& model) {
        QStringList texts;
        for (const ReceiptSummary& receipt : model.receipts()) {
            texts << VoidReceiptModel::receiptLabel(receipt);
        }
        return texts;
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

TEST_F(VoidReceiptModelTest, ShowsWhatAOneStudentReceiptUndoesAndVoidsIt) {
    const QString number = desk.record(desk.fullReceipt());
    VoidReceiptModel model(scope.core(), scope.fees(), desk.ali, QStringLiteral("Ali Raza"),
                           std::nullopt);
    EXPECT_EQ(model.title(), QStringLiteral("Void a receipt for Ali Raza"));
    EXPECT_EQ(model.receiptPlaceholder(), QStringLiteral("Choose a receipt"));
    // Each label joins the number, date and total with spaced middle dots.
    EXPECT_EQ(labels(model),
              QStringList{"R-2505-0001  \u00b7  15/05/2025  \u00b7  Rs. 3,360/-"});
    // No receipt was passed in, so nothing is shown and nothing can be voided yet.
    EXPECT_FALSE(model.shown());
    EXPECT_FALSE(model.canVoid());
    // Nothing chosen: nothing happens, not even the check of the reason.
    model.voidReceipt();
    EXPECT_FALSE(model.isVoided());

    // Once the receipt is chosen it is shown. canVoid turns true even though the reason and PIN
    // are still empty.
    model.select(ReceiptRef::numbered(number));
    ASSERT_TRUE(model.shown());
    EXPECT_TRUE(model.canVoid());
    const ReceiptSummary receipt = *model.shown();
    EXPECT_EQ(VoidReceiptModel::datedLine(receipt),
              QStringLiteral("Dated 15/05/2025  \u00b7  Cheque  \u00b7  received by Imran"));
    EXPECT_EQ(VoidReceiptModel::enteredLine(receipt),
              QStringLiteral("Entered 15/05/2025 10:00 AM"));
    // There is one undo line per receipt line. The first names the month, the challan number and
    // what it paid: Rs. 2,360 of the Rs. 3,360.
    EXPECT_EQ(VoidReceiptModel::undoLines(receipt).constFirst(),
              QStringLiteral("\u2022  May 2025  \u00b7  QV-2505-0001  \u00b7  Rs. 2,360/- paid"));
    EXPECT_EQ(VoidReceiptModel::undoLines(receipt).size(), receipt.lines.size());
    // A plain one-student receipt gets none of the notes and no family warning.
    EXPECT_FALSE(VoidReceiptModel::drawnNote(receipt));
    EXPECT_FALSE(VoidReceiptModel::oldReceiptNote(receipt));
    EXPECT_FALSE(model.familyWarning());

    fill(model);
    model.voidReceipt();
    EXPECT_TRUE(model.isVoided());
    // The row stores the student's id, the trimmed reason and the approver's id under the receipt
    // number.
    EXPECT_EQ(rows("SELECT receipt_no, student_id, reason, voided_by, approver_id"
                   " FROM voided_receipts;"),
              QStringList{QStringLiteral("R-2505-0001|%1|Recorded against the wrong student|"
                                         "Nadia|%2")
                              .arg(desk.ali)
                              .arg(desk.owner)});
    // Refreshed: the receipt is no longer offered.
    EXPECT_TRUE(model.receipts().isEmpty());
    // With no receipts left, the placeholder changes from "Choose a receipt".
    EXPECT_EQ(model.receiptPlaceholder(), QStringLiteral("No receipts yet"));
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
}

TEST_F(VoidReceiptModelTest, AFamilyReceiptWarnsOfTheSiblingsAndVoidsEveryPart) {
    const QString number = desk.record(desk.ahmedReceipt());
    VoidReceiptModel model(scope.core(), scope.fees(), desk.bilal, QStringLiteral("Bilal Ahmed"),
                           ReceiptRef::numbered(number));
    ASSERT_TRUE(model.shown());
    // sharedWith lists only the other students on the receipt, not Bilal himself.
    EXPECT_EQ(model.sharedWith(ReceiptRef::numbered(number)), QStringList{"Hina Ahmed"});
    EXPECT_EQ(model.familyWarning(),
              QStringLiteral("It also paid for Hina Ahmed. It is one receipt, so voiding it "
                             "undoes their part of it too."));
    fill(model);
    model.voidReceipt();
    // Voiding writes one row per student under the same receipt number: Bilal first, then Hina.
    EXPECT_EQ(rows("SELECT receipt_no, student_name FROM voided_receipts ORDER BY id;"),
              (QStringList{"R-2505-0001|Bilal Ahmed", "R-2505-0001|Hina Ahmed"}));
    // Hina's receipt list is now empty too, though the dialog was opened for Bilal.
    EXPECT_TRUE(scope.fees().studentReceiptsProvider(desk.hina).read().isEmpty());
    // Every payment of the receipt is removed, Hina's as well as Bilal's.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM payments;"), QStringList{"0"});
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
}

TEST_F(VoidReceiptModelTest, AWrongPinLeavesEveryTableUnchangedAndAsksAgain) {
    const QString number = desk.record(desk.fullReceipt());
    VoidReceiptModel model(scope.core(), scope.fees(), desk.ali, QStringLiteral("Ali Raza"),
                           ReceiptRef::numbered(number));
    // The reason and the approver come before any PIN.
    model.approval().setPin(QStringLiteral("2222"));
    // With no reason and no approver, a PIN alone is refused in one sentence that asks for both.
    EXPECT_EQ(refusal(model), QStringLiteral("Say why, and pick who is approving it."));
    fill(model, QStringLiteral("2222"));
    // A blank reason with an approver set gets the same sentence, so spaces alone do not count as
    // a reason.
    model.reason = QStringLiteral("  ");
    EXPECT_EQ(refusal(model), QStringLiteral("Say why, and pick who is approving it."));
    // Neither refusal tried the PIN, so no failed attempt is counted.
    EXPECT_EQ(rows("SELECT failed_attempts FROM approvers;"), QStringList{"0"});

    fill(model, QStringLiteral("2222"));
    EXPECT_EQ(refusal(model), QStringLiteral("That PIN is not right. 4 tries left before Nadia is "
                                             "locked for 5 minutes."));
    // The wrong PIN is cleared. The reason and approver from fill stay set, so only the PIN is
    // typed again below.
    EXPECT_TRUE(model.approval().pin().isEmpty());
    EXPECT_EQ(rows("SELECT failed_attempts FROM approvers;"), QStringList{"1"});

    model.approval().setPin(QStringLiteral("1111"));
    model.voidReceipt();
    // Voided from elsewhere since: the engine refuses the second void.
    VoidReceiptModel again(scope.core(), scope.fees(), desk.ali, QStringLiteral("Ali Raza"),
                           ReceiptRef::numbered(number));
    // Opened on a receipt that is already voided, the model shows nothing and allows no void.
    EXPECT_FALSE(again.shown());
    EXPECT_FALSE(again.canVoid());
}

TEST_F(VoidReceiptModelTest, DiscountsAloneUnnumberedAndOldPaymentsAndDrawnAdvances) {
    // This receipt gives a Rs. 150 waiver and pays no money.
    ReceiptRequest discount = FeeDesk::request(desk.sara, QDate(2025, 5, 9));
    discount.waivers = {{desk.line(desk.sara, QStringLiteral("Exam Fee")), rupees(150)}};
    const QString discountOnly = desk.record(discount);
    // An empty receipt number records a payment without a number. The returned payment id is how
    // it is referred to.
    const qint64 unnumbered = desk.pay(desk.may(desk.sara).id, rupees(100), QDate(2025, 5, 20),
                                       QString());
    VoidReceiptModel sara(scope.core(), scope.fees(), desk.sara, QStringLiteral("Sara Khan"),
                          std::nullopt);
    // The 20 May unnumbered payment is listed before the 9 May receipt, and the discount-only
    // receipt shows no amount.
    EXPECT_EQ(labels(sara),
              (QStringList{QStringLiteral("Unnumbered payment #%1  \u00b7  20/05/2025  \u00b7  "
                                          "Rs. 100/-")
                               .arg(unnumbered),
                           "R-2505-0001  \u00b7  09/05/2025  \u00b7  discount only"}));
    const QList<ReceiptSummary> receipts = sara.receipts();
    // Money entered before entry moments were kept gets the note; a discount alone does not.
    EXPECT_TRUE(VoidReceiptModel::oldReceiptNote(receipts.at(0)));
    EXPECT_FALSE(VoidReceiptModel::enteredLine(receipts.at(0)));
    EXPECT_FALSE(VoidReceiptModel::oldReceiptNote(receipts.at(1)));
    // With no money paid, the dated line has nothing after the date.
    EXPECT_EQ(VoidReceiptModel::datedLine(receipts.at(1)), QStringLiteral("Dated 09/05/2025"));
    // ReceiptRef::unnumbered takes the payment id that desk.pay returned.
    sara.select(ReceiptRef::unnumbered(unnumbered));
    EXPECT_FALSE(sara.familyWarning());
    fill(sara);
    sara.voidReceipt();
    // An unnumbered void stores NULL as its receipt number and the amount in paisa: 10000 for Rs.
    // 100.
    EXPECT_EQ(rows("SELECT receipt_no, amount FROM voided_receipts;"), QStringList{"NULL|10000"});
    // Only the payment was voided, so the discount-only receipt is still listed under R-2505-0001.
    EXPECT_EQ(labels(sara), QStringList{"R-2505-0001  \u00b7  09/05/2025  \u00b7  discount only"});
    EXPECT_EQ(discountOnly, QStringLiteral("R-2505-0001"));

    ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    // Rs. 5,000 is paid on 2 May purely as an advance.
    advance.advance = rupees(5000);
    desk.record(advance);
    // Billing June draws the advance, which is why the note below says Rs. 5,000 has already paid
    // for later months.
    desk.bill(2025, 6);
    VoidReceiptModel ali(scope.core(), scope.fees(), desk.ali, QStringLiteral("Ali Raza"),
                         std::nullopt);
    // The advance receipt is the only receipt Ali has in this test, so it is the first one listed.
    EXPECT_EQ(VoidReceiptModel::drawnNote(ali.receipts().constFirst()),
              QStringLiteral("Rs. 5,000/- of the advance has already paid for later months. "
                             "Those months will show as owing again."));
}

TEST_F(VoidReceiptModelTest, NobodyToApproveMeansNoVoid) {
    const QString number = desk.record(desk.fullReceipt());
    // Every approver is deactivated after the receipt is recorded and before the model is opened.
    desk.database().execute(QStringLiteral("UPDATE approvers SET is_active = 0;"));
    VoidReceiptModel model(scope.core(), scope.fees(), desk.ali, QStringLiteral("Ali Raza"),
                           ReceiptRef::numbered(number));
    EXPECT_TRUE(model.shown());
    EXPECT_TRUE(model.approvers().isEmpty());
    // The receipt is still shown, but with no one to approve it, canVoid is false.
    EXPECT_FALSE(model.canVoid());
}

}  // namespace
}  // namespace nivora
