/*
 * Checks voiding of receipts and refunding of advances through ChallanRepository. Each action goes
 * through a helper that calls the repository with the desk's approval, then asserts the fee
 * invariants over the database and the receipts issued so far. A void must leave every fee table
 * as it was before the receipt was recorded, except for one voided_receipts row per student
 * keeping the receipt's details, reason, voider and approver. Refusals are captured as messages by
 * the desk, and refunds draw from the oldest advance credit that still holds money.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/security/verified_approval.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::rupees;

// The fee tables apart from the log of voids, leaving out when each challan last changed.
QStringList feeRowsWithoutVoids(Database& database) {
    // Drops the updated_at column, so a before-and-after comparison sees only fee values.
    QStringList rows = FeeSnapshot::of(database, {QStringLiteral("updated_at")}).rows;
    // Snapshot rows are prefixed with their table name and '#', so this removes every
    // voided_receipts row, which only a void adds.
    rows.removeIf([](const QString& row) { return row.startsWith(u"voided_receipts#"); });
    return rows;
}

class VoidTest : public ::testing::Test {
protected:
    ChallanRepository& repository() { return desk.challans(); }

    qint64 line(qint64 studentId, const char* description) {
        return desk.line(studentId, QString::fromUtf8(description));
    }

    void voidReceipt(qint64 studentId, const ReceiptRef& receipt,
                     const QString& reason = QStringLiteral("Recorded against the wrong month")) {
        // The invariant check follows every void, so a test fails at the first inconsistent state.
        repository().voidReceipt(studentId, receipt, reason, desk.approval());
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }

    // The default reason is padded with spaces; stored refund rows show it trimmed.
    void refund(qint64 studentId, Money amount, const QString& reason = QStringLiteral(" Left ")) {
        // Every refund in these tests goes by bank transfer.
        repository().refundAdvance(studentId, amount, PaymentMethod::bankTransfer, reason,
                                   desk.approval());
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }

    FeeDesk desk;
};

TEST_F(VoidTest, RecordThenVoidLeavesEveryChallanLineAndAdvanceAsBefore) {
    // Taken before the receipt is recorded, so the void has to undo it completely.
    const QStringList before = feeRowsWithoutVoids(desk.database());
    const ReceiptRequest receipt = desk.fullReceipt();
    const QString number = desk.record(receipt);
    // Moves the clock so the void time differs from the entry time.
    desk.clock().setNow(QDateTime(QDate(2025, 5, 20), QTime(9, 30)));

    // The reason is padded here and stored trimmed.
    voidReceipt(desk.ali, ReceiptRef::numbered(number), QStringLiteral("  Wrong student  "));

    EXPECT_EQ(feeRowsWithoutVoids(desk.database()), before);
    // amount 336000 paisa is 2,360 paid plus the 1,000 advance. discounts 24000 is the 200 and 40
    // taken off. detail keeps the summary lines as a JSON array, and approver_id is the owner.
    const QStringList voided{"R-2505-0001",
                             QString::number(desk.ali),
                             "Ali Raza",
                             "101",
                             "One - A",
                             "2025-05-15",
                             "2025-05-15T10:00:00.000",
                             "cheque",
                             "336000",
                             "24000",
                             "[\"May 2025  \u00B7  QV-2505-0001  \u00B7  Rs. 2,360/- paid\","
                             "\"Advance  \u00B7  Rs. 1,000/- taken\","
                             "\"May 2025  \u00B7  Exam Fee  \u00B7  Rs. 200/- discount\","
                             "\"May 2025  \u00B7  Late fee  \u00B7  Rs. 40/- discount\"]",
                             "Wrong student",
                             "Nadia",
                             "2025-05-20T09:30:00.000",
                             QString::number(desk.owner)};
    EXPECT_EQ(desk.rows("SELECT receipt_no, student_id, student_name, gr_no, class_name, paid_on,"
                        " entered_at, method, amount, discounts, detail, reason, voided_by,"
                        " voided_at, approver_id FROM voided_receipts;"),
              QStringList{voided.join(QLatin1Char('|'))});
    // A voided receipt no longer appears among the student's receipts.
    EXPECT_TRUE(repository().receiptsFor(desk.ali).isEmpty());

    // Its number stays counted for its month and is never given again.
    ReceiptRequest next = FeeDesk::request(desk.ali);
    next.advance = rupees(1);
    // The voided number stays used, so the next receipt that month is 0002.
    EXPECT_EQ(desk.record(next), QStringLiteral("R-2505-0002"));

    // Voiding the same number a second time is refused.
    EXPECT_EQ(desk.refusal([&] { voidReceipt(desk.ali, ReceiptRef::numbered(number)); }),
              QStringLiteral("That receipt no longer exists. It may have been voided already."));
    // A reason of only spaces is refused.
    EXPECT_EQ(
        desk.refusal([&] { voidReceipt(desk.ali, ReceiptRef::numbered("R-2505-0002"), " "); }),
        QStringLiteral("Say why this receipt is being voided."));
}

TEST_F(VoidTest, AFamilyReceiptIsVoidedWholeWhateverFamilyTheChildrenAreInNow) {
    const QStringList before = feeRowsWithoutVoids(desk.database());
    const QString number = desk.record(desk.ahmedReceipt());
    // Bilal has left the family since; his part of the receipt is still part of it.
    desk.database().execute(QStringLiteral("UPDATE students SET family_id = NULL WHERE id = ?;"),
                            desk.bilal);
    // The receipt still links both children after Bilal leaves the family, so its parts are found
    // by receipt, not by family.
    EXPECT_EQ(repository().receiptSharedWith(desk.hina, ReceiptRef::numbered(number)),
              QStringList{"Bilal Ahmed"});

    // Voided from Hina's side; Bilal's part goes with it.
    voidReceipt(desk.hina, ReceiptRef::numbered(number));

    EXPECT_EQ(feeRowsWithoutVoids(desk.database()), before);
    // One voided row per child with that child's own amounts: Hina 1,700 with 100 off, Bilal
    // 2,000. The child named in the call comes first.
    EXPECT_EQ(
        desk.rows("SELECT receipt_no, student_name, amount, discounts FROM voided_receipts"
                  " ORDER BY id;"),
        (QStringList{"R-2505-0001|Hina Ahmed|170000|10000", "R-2505-0001|Bilal Ahmed|200000|0"}));
}

TEST_F(VoidTest, APartOnAnotherDateIsAnotherReceipt) {
    const QString number = desk.record(desk.ahmedReceipt());
    // A number repeated on another day, as an older numbering could leave it.
    desk.pay(desk.may(desk.sara).id, rupees(1), QDate(2025, 5, 9), number);
    // Voided from Bilal's side this time, so his row comes first.
    repository().voidReceipt(desk.bilal, ReceiptRef::numbered(number), QStringLiteral("Wrong"),
                             desk.approval());
    EXPECT_EQ(desk.rows("SELECT student_name FROM voided_receipts ORDER BY id;"),
              (QStringList{"Bilal Ahmed", "Hina Ahmed"}));
    // Only Sara's payment, dated on another day, still carries the number; it counts as a separate
    // receipt.
    EXPECT_EQ(desk.rows("SELECT COUNT(*) FROM payments WHERE receipt_no = 'R-2505-0001';"),
              QStringList{"1"});
}

TEST_F(VoidTest, VoidingAnAdvanceTakesBackWhatWasPaidFromIt) {
    ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    advance.advance = rupees(5000);
    const QString number = desk.record(advance);
    desk.bill(2025, 6);
    // June's billing spent 1,500 of the advance there, after May's 3,500.
    EXPECT_EQ(desk.challanOf(desk.ali, 2025, 6).paid, rupees(1500));

    voidReceipt(desk.ali, ReceiptRef::numbered(number));

    // The void reverses both draws: May again owes 3,500, June 2,500, and no advance is left.
    EXPECT_EQ(desk.may(desk.ali).balance(), rupees(3500));
    EXPECT_EQ(desk.challanOf(desk.ali, 2025, 6).balance(), rupees(2500));
    EXPECT_EQ(repository().advanceBalanceFor(desk.ali), Money());
    // The voided row keeps the 5,000 (500000 paisa) and, in its detail, each later draw.
    EXPECT_EQ(desk.rows("SELECT amount, detail FROM voided_receipts;"),
              QStringList{"500000|[\"Advance  \u00B7  Rs. 5,000/- taken\","
                          "\"May 2025  \u00B7  QV-2505-0001  \u00B7  Rs. 3,500/- paid from that "
                          "advance\",\"June 2025  \u00B7  QV-2506-0001  \u00B7  Rs. 1,500/- paid "
                          "from that advance\"]"});
}

TEST_F(VoidTest, MoneyAlreadyRefundedFromTheAdvanceMustBeReversedFirst) {
    ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    advance.advance = rupees(1000);
    const QString number = desk.record(advance);
    // Rs. 300 of the 1,000 is refunded before the void is attempted.
    refund(desk.ali, rupees(300));
    EXPECT_EQ(desk.refusal([&] { voidReceipt(desk.ali, ReceiptRef::numbered(number)); }),
              QStringLiteral("Rs. 300/- of the advance taken on this receipt has already been "
                             "refunded. Reverse that refund first, then void the receipt."));
}

TEST_F(VoidTest, ALateFeeStaysOnlyWhileAPaymentRemainsOnItsChallan) {
    // Recorded on the 17th; no receipt is dated after the day it is taken.
    desk.clock().setNow(QDateTime(QDate(2025, 5, 17), QTime(10, 0)));
    // Pays 100 of the Computer Fee on the overdue challan and waives 30 of its late fee.
    ReceiptRequest first = FeeDesk::request(desk.ali);
    first.allocations = {{line(desk.ali, "Computer Fee"), rupees(100)}};
    first.fineWaivers = {{desk.may(desk.ali).id, rupees(30)}};
    const QString charged = desk.record(first);
    // The second receipt, dated the 16th, pays 500 of tuition.
    ReceiptRequest second = FeeDesk::request(desk.ali, QDate(2025, 5, 16));
    second.allocations = {{line(desk.ali, "Tuition Fee"), rupees(500)}};
    const QString other = desk.record(second);

    voidReceipt(desk.ali, ReceiptRef::numbered(charged));
    // The 100 late fee stays while the tuition payment remains, but the 30 waived on the voided
    // receipt is gone.
    EXPECT_EQ(desk.may(desk.ali).fine, rupees(100));
    EXPECT_EQ(desk.may(desk.ali).concessionTotal, Money());

    voidReceipt(desk.ali, ReceiptRef::numbered(other));
    const Challan challan = desk.may(desk.ali);
    // With no payment left, the late fee goes, its Late fee line is deleted, and the challan is
    // back to 3,500.
    EXPECT_EQ(challan.fine, Money());
    EXPECT_EQ(challan.grossTotal, rupees(3500));
    EXPECT_EQ(desk.rows("SELECT COUNT(*) FROM challan_items WHERE description = 'Late fee';"),
              QStringList{"0"});
}

TEST_F(VoidTest, ALateFeeAnotherReceiptDiscountedStaysWithItsDiscount) {
    // Recorded on the 17th; no receipt is dated after the day it is taken.
    desk.clock().setNow(QDateTime(QDate(2025, 5, 17), QTime(10, 0)));
    // The first receipt pays tuition on the overdue challan and so charges its late fee; the
    // second only gives 40 off that late fee.
    ReceiptRequest tuition = FeeDesk::request(desk.ali);
    tuition.allocations = {{line(desk.ali, "Tuition Fee"), rupees(2000)}};
    const QString paid = desk.record(tuition);
    ReceiptRequest discount = FeeDesk::request(desk.ali, QDate(2025, 5, 16));
    discount.fineWaivers = {{desk.may(desk.ali).id, rupees(40)}};
    // Only a waiver of 40 off the late fee, with no payment.
    const QString discounted = desk.record(discount);

    voidReceipt(desk.ali, ReceiptRef::numbered(paid));

    const Challan challan = desk.may(desk.ali);
    // The late fee stays because the other receipt discounted it: 3,500 + 100 − 40 = 3,560 owed.
    EXPECT_EQ(challan.fine, rupees(100));
    EXPECT_EQ(challan.concessionTotal, rupees(40));
    EXPECT_EQ(challan.balance(), rupees(3500 + 60));
    // The waiver row keeps its receipt number and 4000 paisa.
    EXPECT_EQ(desk.rows("SELECT receipt_no, amount FROM payment_waivers;"),
              QStringList{discounted + "|4000"});
    // Only the discount receipt is left for Ali.
    ASSERT_EQ(repository().receiptsFor(desk.ali).size(), 1);
    EXPECT_EQ(repository().receiptsFor(desk.ali).constFirst().ref,
              ReceiptRef::numbered(discounted));

    // Neither number is given again; once the discount is voided too, the late fee goes.
    ReceiptRequest next = FeeDesk::request(desk.ali, QDate(2025, 5, 17));
    next.advance = rupees(1);
    // Both earlier numbers stay used, so the next is 0003.
    EXPECT_EQ(desk.record(next), QStringLiteral("R-2505-0003"));
    voidReceipt(desk.ali, ReceiptRef::numbered(discounted));
    EXPECT_EQ(desk.may(desk.ali).fine, Money());
    // Once no receipt touches it, the late fee goes and 3,500 is owed.
    EXPECT_EQ(desk.may(desk.ali).balance(), rupees(3500));
}

TEST_F(VoidTest, DiscountsAloneAndUnnumberedPaymentsAreVoidedToo) {
    ReceiptRequest discount = FeeDesk::request(desk.ali, QDate(2025, 5, 9));
    discount.waivers = {{line(desk.ali, "Exam Fee"), rupees(150)}};
    const QString number = desk.record(discount);
    // A receipt that only gave a discount can be voided.
    voidReceipt(desk.ali, ReceiptRef::numbered(number));

    // A payment entered without a receipt number.
    const qint64 paymentId =
        desk.pay(desk.may(desk.ali).id, Money(100), QDate(2025, 5, 9), QString());
    voidReceipt(desk.ali, ReceiptRef::unnumbered(paymentId));

    // The discount-only row has no method, amount 0 and 15000 paisa off. The unnumbered payment
    // has no number, is cash and is 100 paisa. Neither has an entry time.
    EXPECT_EQ(desk.rows("SELECT receipt_no, method, amount, discounts, entered_at"
                        " FROM voided_receipts ORDER BY id;"),
              (QStringList{"R-2505-0001||0|15000|NULL", "NULL|cash|100|0|NULL"}));
    // With both voided, May is back to owing its full 3,500.
    EXPECT_EQ(desk.may(desk.ali).balance(), rupees(3500));
}

TEST_F(VoidTest, ARefundTakesFromTheOldestCreditFirst) {
    const qint64 older = desk.advance(desk.ali, rupees(500), QDate(2025, 5, 1), "R-A");
    // R-A and R-B are the two credits with money; R-C below is older but gets spent in full.
    const qint64 newer = desk.advance(desk.ali, rupees(800), QDate(2025, 5, 3), "R-B");
    // The oldest credit is already spent in full on a challan.
    const qint64 spent = desk.advance(desk.ali, rupees(900), QDate(2025, 4, 1), "R-C");
    // An April payment drawing all 900 from R-C, linked through credit_id.
    desk.database().execute(
        QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on, notes, receipt_no,"
                       " credit_id) VALUES (?, 90000, '2025-04-01', 'Applied from advance',"
                       " 'R-C', ?);"),
        desk.may(desk.ali).id, spent);
    // lastInsertRowId is the payment just written, so the allocation attaches to that payment.
    desk.database().execute(
        QStringLiteral("INSERT INTO payment_allocations (payment_id, challan_item_id, amount)"
                       " VALUES (?, ?, 90000);"),
        desk.database().lastInsertRowId(), line(desk.ali, "Tuition Fee"));
    // The balance leaves out the spent credit: 500 + 800 = 1,300.
    EXPECT_EQ(repository().advanceBalanceFor(desk.ali), rupees(1300));

    // Takes 500 from R-A, the oldest credit with money, then 200 from R-B; R-C is skipped as
    // spent.
    refund(desk.ali, rupees(700));
    // One refund row per credit drawn, dated by the desk clock, with the reason trimmed to "Left".
    EXPECT_EQ(desk.rows("SELECT credit_id, student_id, amount, refunded_on, method, reason,"
                        " refunded_by, approver_id, created_at FROM advance_refunds ORDER BY id;"),
              (QStringList{QStringLiteral("%1|%2|50000|2025-05-15|bank_transfer|Left|Nadia|%3|"
                                          "2025-05-15T10:00:00.000")
                               .arg(older)
                               .arg(desk.ali)
                               .arg(desk.owner),
                           QStringLiteral("%1|%2|20000|2025-05-15|bank_transfer|Left|Nadia|%3|"
                                          "2025-05-15T10:00:00.000")
                               .arg(newer)
                               .arg(desk.ali)
                               .arg(desk.owner)}));

    const auto refused = [&](Money amount, const QString& reason) {
        return desk.refusal([&] { refund(desk.ali, amount, reason); });
    };
    // Only 600 is left (1,300 − 700), so 601 is refused.
    EXPECT_EQ(refused(rupees(601), QStringLiteral("Left")),
              QStringLiteral("That is more than the Rs. 600/- advance held."));
    // A zero refund is refused.
    EXPECT_EQ(refused(Money(), QStringLiteral("Left")),
              QStringLiteral("A refund must be more than nothing."));
    // A reason of only spaces is refused.
    EXPECT_EQ(refused(rupees(1), QStringLiteral("  ")),
              QStringLiteral("Say why the advance is being refunded, and who approved it."));

    refund(desk.ali, rupees(600));
    // Refunding the last 600 leaves no advance.
    EXPECT_EQ(repository().advanceBalanceFor(desk.ali), Money());
}

}  // namespace
}  // namespace nivora
