/*
 * Checks how ChallanRepository reads recorded receipts back. receiptByNo rebuilds a printable
 * Receipt, receiptsFor lists a student's receipts as summaries, and receiptSharedWith names the
 * other children on the same receipt. Each test records payments, waivers and advances through one
 * FeeDesk, then queries the repository that desk hands out. Amounts are compared through rupees(),
 * while bare Money values count paisa.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::rupees;

// One line of a summary: "May 2025  ·  QV-2505-0001  ·  Rs. 2,000/- paid".
QString summaryLine(const char* month, const char* what, const char* amount, const char* tail) {
    // Joins month, item and amount-plus-tail with a middle dot padded by two spaces on each side.
    // For example, ("May 2025", "Sports Fee", "Rs. 100/-", " discount") gives "May 2025  ·  Sports
    // Fee  ·  Rs. 100/- discount". The tail is glued to the amount with no separator, so it must
    // carry its own leading space.
    return QStringList{QString::fromUtf8(month), QString::fromUtf8(what),
                       QString::fromUtf8(amount) + QString::fromUtf8(tail)}
        .join(QStringLiteral("  \u00B7  "));
}

// Fixture over a single FeeDesk, so every helper reads what the test recorded on top of that
// desk's starting data.
class ReceiptReadTest : public ::testing::Test {
protected:
    ChallanRepository& repository() { return desk.challans(); }

    // Resolves a challan line id from a student and a description, because allocations and waivers
    // name lines by id.
    qint64 line(qint64 studentId, const char* description) {
        return desk.line(studentId, QString::fromUtf8(description));
    }

    // Records the desk's prepared receipt for the Ahmed family and returns the number it was
    // given.
    QString familyReceipt() { return desk.record(desk.ahmedReceipt()); }

    FeeDesk desk;
};

TEST_F(ReceiptReadTest, AReceiptReadsBackForPrinting) {
    // A request for Ali dated 8 May 2025; the fields below add to whatever FeeDesk::request fills
    // in.
    ReceiptRequest receipt = FeeDesk::request(desk.ali, QDate(2025, 5, 8));
    receipt.allocations = {{line(desk.ali, "Tuition Fee"), rupees(2000)},
                           {line(desk.ali, "Computer Fee"), rupees(500)}};
    receipt.advance = rupees(300);
    receipt.reference = QStringLiteral("SLIP-1");
    // record returns the issued receipt number, which is the key for every read below.
    const QString number = desk.record(receipt);

    const std::optional<Receipt> read = repository().receiptByNo(number);
    ASSERT_TRUE(read.has_value());
    // The whole Receipt is compared, so every printed field must come back: student details, one
    // line per allocation with its month and child, the advance, and a balanceAfter of Rs. 1,000
    // still owed.
    EXPECT_EQ(*read, (Receipt{
                         .receiptNo = QStringLiteral("R-2505-0001"),
                         .date = QDate(2025, 5, 8),
                         .method = PaymentMethod::cash,
                         .reference = QStringLiteral("SLIP-1"),
                         .fullName = QStringLiteral("Ali Raza"),
                         .fatherName = QStringLiteral("Father of Ali Raza"),
                         .grNo = QStringLiteral("101"),
                         .className = QStringLiteral("One - A"),
                         .lines = {{2025, 5, QStringLiteral("Tuition Fee"), rupees(2000),
                                    QStringLiteral("Ali Raza")},
                                   {2025, 5, QStringLiteral("Computer Fee"), rupees(500),
                                    QStringLiteral("Ali Raza")}},
                         .advance = rupees(300),
                         .balanceAfter = rupees(1000),
                         .studentNames = {QStringLiteral("Ali Raza")},
                     }));
    // total adds the allocations and the advance: 2,000 + 500 + 300 = 2,800.
    EXPECT_EQ(read->total(), rupees(2800));
    // The next number in the series was never issued, so the lookup returns nothing rather than a
    // blank receipt.
    EXPECT_FALSE(repository().receiptByNo(QStringLiteral("R-2505-0002")).has_value());
}

TEST_F(ReceiptReadTest, AFamilyReceiptListsEachChildAndIsSharedBetweenThem) {
    const QString number = familyReceipt();
    const std::optional<Receipt> read = repository().receiptByNo(number);
    ASSERT_TRUE(read.has_value());
    // Children in sibling order, whoever paid first; the payer is the first payment's child.
    EXPECT_EQ(read->fullName, QStringLiteral("Hina Ahmed"));
    EXPECT_EQ(read->studentNames, (QStringList{"Bilal Ahmed", "Hina Ahmed"}));
    // One line per child's allocation, with Bilal's line first.
    EXPECT_EQ(read->lines.size(), 2);
    EXPECT_EQ(read->lines.at(0).studentName, QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(read->familyName, QStringLiteral("Ahmed"));
    // Only money received counts: Bilal's 2,000 plus Hina's 1,700, which already includes her 500
    // advance. Her 100 discount is not part of the total.
    EXPECT_EQ(read->total(), rupees(3700));
    // Bilal still owes his exam and sports fees, Hina her tuition and the rest of sports.
    EXPECT_EQ(read->balanceAfter, rupees(1500) + rupees(2450));

    const ReceiptRef ref = ReceiptRef::numbered(number);
    // Each child sees the other children on the receipt but never itself.
    EXPECT_EQ(repository().receiptSharedWith(desk.bilal, ref), QStringList{"Hina Ahmed"});
    EXPECT_EQ(repository().receiptSharedWith(desk.hina, ref), QStringList{"Bilal Ahmed"});

    // Each child's summary holds that child's rows; the advance is the holder's alone.
    const QList<ReceiptSummary> hina = repository().receiptsFor(desk.hina);
    ASSERT_EQ(hina.size(), 1);
    // Hina's summary: amount 1,700 is 1,200 paid plus the 500 advance. The 100 discount is kept
    // apart in discounts. The lines read paid rows, then the advance, then discounts.
    EXPECT_EQ(hina.constFirst(),
              (ReceiptSummary{
                  .ref = ref,
                  .date = QDate(2025, 5, 8),
                  .method = PaymentMethod::cash,
                  .createdAt = QDateTime(QDate(2025, 5, 15), QTime(10, 0)),
                  .amount = rupees(1700),
                  .discounts = rupees(100),
                  .lines = {summaryLine("May 2025", "QV-2505-0004", "Rs. 1,200/-", " paid"),
                            "Advance  \u00B7  Rs. 500/- taken",
                            summaryLine("May 2025", "Sports Fee", "Rs. 100/-", " discount")}}));
    // Bilal's summary holds only his own payment; the advance on the shared receipt stays with
    // Hina.
    const QList<ReceiptSummary> bilal = repository().receiptsFor(desk.bilal);
    ASSERT_EQ(bilal.size(), 1);
    EXPECT_EQ(bilal.constFirst().amount, rupees(2000));
    EXPECT_EQ(bilal.constFirst().lines,
              QStringList{summaryLine("May 2025", "QV-2505-0003", "Rs. 2,000/-", " paid")});
}

TEST_F(ReceiptReadTest, AnAdvanceReadsBackWithWhatWasLaterPaidFromIt) {
    ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    advance.advance = rupees(5000);
    advance.method = PaymentMethod::easypaisa;
    advance.reference = QStringLiteral("EP-9");
    // This receipt carries only an advance, so when it is recorded it pays no challan line.
    const QString number = desk.record(advance);
    // June's billing run spends it on May's challan first, then on June's.
    desk.bill(2025, 6);
    // Confirms the fee tables are still consistent after billing drew on the advance.
    testing::FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());

    const std::optional<Receipt> read = repository().receiptByNo(number);
    ASSERT_TRUE(read.has_value());
    // The later draws from the advance are not part of the receipt, so it still has no lines and
    // its total is the advance alone.
    EXPECT_TRUE(read->lines.isEmpty());
    EXPECT_EQ(read->total(), rupees(5000));
    EXPECT_EQ(read->date, QDate(2025, 5, 2));
    EXPECT_EQ(read->method, PaymentMethod::easypaisa);
    EXPECT_EQ(read->reference, QStringLiteral("EP-9"));

    const QList<ReceiptSummary> summaries = repository().receiptsFor(desk.ali);
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries.constFirst().amount, rupees(5000));
    // drawn is what later billing took from the advance: 3,500 on May plus 1,500 on June uses the
    // whole 5,000.
    EXPECT_EQ(summaries.constFirst().drawn, rupees(5000));
    // The summary shows the advance first, then here May's and June's challans paid from it.
    EXPECT_EQ(
        summaries.constFirst().lines,
        (QStringList{
            "Advance  \u00B7  Rs. 5,000/- taken",
            summaryLine("May 2025", "QV-2505-0001", "Rs. 3,500/-", " paid from that advance"),
            summaryLine("June 2025", "QV-2506-0001", "Rs. 1,500/-", " paid from that advance")}));
}

TEST_F(ReceiptReadTest, DiscountsAloneAndUnnumberedPaymentsHaveSummariesOfTheirOwn) {
    ReceiptRequest discount = FeeDesk::request(desk.ali, QDate(2025, 5, 9));
    discount.waivers = {{line(desk.ali, "Exam Fee"), rupees(150)}};
    // A request holding only a waiver is still given a receipt number.
    const QString number = desk.record(discount);
    // It has no payment to print, so receiptByNo finds nothing for that number.
    EXPECT_FALSE(repository().receiptByNo(number).has_value());

    // A payment entered without a receipt number.
    const qint64 paymentId =
        desk.pay(desk.may(desk.ali).id, Money(100), QDate(2025, 5, 20), QString());

    const QList<ReceiptSummary> summaries = repository().receiptsFor(desk.ali);
    ASSERT_EQ(summaries.size(), 2);
    // Newest first: the unnumbered payment of the 20th, then the discount of the 9th.
    const ReceiptRef unnumbered = ReceiptRef::unnumbered(paymentId);
    EXPECT_EQ(summaries.at(0).ref, unnumbered);
    EXPECT_EQ(unnumbered.label(), QStringLiteral("Unnumbered payment #%1").arg(paymentId));
    EXPECT_EQ(summaries.at(0).method, PaymentMethod::cash);
    // Money(100) is one rupee, because Money counts paisa.
    EXPECT_EQ(summaries.at(0).amount, Money(100));
    // No entry time comes back for this payment.
    EXPECT_FALSE(summaries.at(0).createdAt.has_value());
    EXPECT_EQ(
        summaries.at(1),
        (ReceiptSummary{.ref = ReceiptRef::numbered(number),
                        .date = QDate(2025, 5, 9),
                        .discounts = rupees(150),
                        .lines = {summaryLine("May 2025", "Exam Fee", "Rs. 150/-", " discount")}}));
    // A payment with no number is never shared with another child, so the list is empty.
    EXPECT_TRUE(repository().receiptSharedWith(desk.ali, unnumbered).isEmpty());
}

TEST_F(ReceiptReadTest, OneNumberOnDifferentDatesIsNotShared) {
    // Two children pay under the same number, R-X, but on different days.
    desk.pay(desk.may(desk.bilal).id, rupees(100), QDate(2025, 5, 8), QStringLiteral("R-X"));
    desk.pay(desk.may(desk.hina).id, rupees(100), QDate(2025, 5, 9), QStringLiteral("R-X"));
    // Parts make one receipt only when both the number and the date match. Bilal therefore shares
    // with no one, and Ali, who has no R-X payment, gets nothing too.
    EXPECT_TRUE(repository().receiptSharedWith(desk.bilal, ReceiptRef::numbered("R-X")).isEmpty());
    EXPECT_TRUE(repository().receiptSharedWith(desk.ali, ReceiptRef::numbered("R-X")).isEmpty());
}

}  // namespace
}  // namespace nivora
