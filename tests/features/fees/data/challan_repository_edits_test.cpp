#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "features/fees/domain/concession.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

const QString stamp = QStringLiteral("2025-05-15T10:00:00.000");

class ChargeEditTest : public ::testing::Test {
protected:
    ChallanRepository& repository() { return desk.challans(); }

    qint64 line(qint64 studentId, const char* description) {
        return desk.line(studentId, QString::fromUtf8(description));
    }

    // Each edit is followed by a check of every rule of the fee tables.
    void add(const NewCharge& charge) {
        repository().addCharge(charge);
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }
    void edit(qint64 lineId, Money amount) {
        repository().editCharge(lineId, amount);
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }
    void remove(qint64 lineId, const std::optional<QString>& by,
                const std::optional<QString>& reason) {
        repository().removeCharge(lineId, by, reason);
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }

    // "gross|concession|net|balance|updated_at" of the student's May challan.
    QString totals(qint64 studentId) {
        return desk
            .rows(QStringLiteral("SELECT gross_total, concession_total, net_payable, balance,"
                                 " updated_at FROM challan_balances WHERE id = %1;")
                      .arg(desk.may(studentId).id))
            .join(QString());
    }

    // The edit log of the student's May challan, oldest first.
    QStringList log(qint64 studentId) {
        return desk.rows(QStringLiteral("SELECT challan_item_id, description, action, old_amount,"
                                        " new_amount, reason, changed_by, changed_at"
                                        " FROM challan_item_edits WHERE challan_id = %1"
                                        " ORDER BY id;")
                             .arg(desk.may(studentId).id));
    }

    FeeDesk desk;
};

TEST_F(ChargeEditTest, AnAddedChargeTakesTheStandingPercentagesAndIsLogged) {
    const qint64 half = desk.concessions().save(Concession{.studentId = desk.ali,
                                                           .kind = ConcessionKind::percent,
                                                           .value = 5000,
                                                           .coversExtra = true,
                                                           .reason = QStringLiteral("Staff child"),
                                                           .activeFrom = QDate(2025, 5, 1)},
                                                desk.approval());
    add(NewCharge{.challanId = desk.may(desk.ali).id,
                  .description = QStringLiteral(" Books "),
                  .amount = rupees(500),
                  .reason = QStringLiteral(" Term books "),
                  .addedBy = QStringLiteral("Imran")});

    const qint64 books = line(desk.ali, "Books");
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT fee_head_id, amount, concession FROM challan_items"
                                       " WHERE id = %1;")
                            .arg(books)),
              QStringList{"NULL|50000|25000"});
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT concession_id, source, reason, amount"
                                       " FROM challan_concessions WHERE challan_item_id = %1;")
                            .arg(books)),
              QStringList{QStringLiteral("%1|manual|Staff child|25000").arg(half)});
    EXPECT_EQ(totals(desk.ali), "400000|25000|375000|375000|" + stamp);
    EXPECT_EQ(
        log(desk.ali),
        QStringList{QStringLiteral("%1|Books|added|0|50000|Term books|Imran|").arg(books) + stamp});

    // A fixed discount never comes off a charge added later, even one that covers extras;
    // a percentage on the fee head billed does.
    add(NewCharge{.challanId = desk.may(desk.bilal).id,
                  .description = QStringLiteral("Trip"),
                  .amount = rupees(500)});
    EXPECT_EQ(desk.rows("SELECT concession FROM challan_items WHERE description = 'Trip';"),
              QStringList{"0"});
    add(NewCharge{.challanId = desk.may(desk.sara).id,
                  .description = QStringLiteral("Tuition Fee (June)"),
                  .amount = rupees(1000),
                  .feeHeadId = desk.tuition});
    EXPECT_EQ(desk.rows("SELECT fee_head_id, concession FROM challan_items"
                        " WHERE description = 'Tuition Fee (June)';"),
              QStringList{QStringLiteral("%1|10000").arg(desk.tuition)});
}

TEST_F(ChargeEditTest, AChargeAddedToAPaidChallanSpendsTheHeldAdvance) {
    ReceiptRequest receipt = FeeDesk::request(desk.ali, QDate(2025, 5, 5));
    receipt.allocations = {{line(desk.ali, "Tuition Fee"), rupees(2000)},
                           {line(desk.ali, "Computer Fee"), rupees(500)},
                           {line(desk.ali, "Exam Fee"), rupees(1000)}};
    receipt.advance = rupees(300);
    const QString number = desk.record(receipt);

    add(NewCharge{.challanId = desk.may(desk.ali).id,
                  .description = QStringLiteral("Uniform"),
                  .amount = rupees(500)});
    EXPECT_EQ(desk.may(desk.ali).balance(), rupees(200));
    EXPECT_EQ(desk.rows("SELECT amount, paid_on, notes, receipt_no FROM payments"
                        " WHERE credit_id IS NOT NULL;"),
              QStringList{"30000|2025-05-05|Applied from advance|" + number});
}

TEST_F(ChargeEditTest, AddingIsRefusedWithItsSentence) {
    const qint64 challanId = desk.may(desk.ali).id;
    struct Case {
        QString description;
        Money amount;
        qint64 challanId;
        QString message;
    };
    const QList<Case> cases = {
        {"   ", rupees(10), challanId, "Give the charge a description."},
        {"Books", Money(), challanId, "A charge has to be more than zero."},
        {" late FEE ", rupees(10), challanId,
         "\"Late fee\" is the name the app gives a late fine. Give this charge a different "
         "description."},
        {"Books", rupees(10), 99999, "That challan no longer exists."},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(desk.refusal([&] {
            repository().addCharge(NewCharge{.challanId = testCase.challanId,
                                             .description = testCase.description,
                                             .amount = testCase.amount});
        }),
                  testCase.message)
            << testCase.description.toStdString();
    }
    add(NewCharge{
        .challanId = challanId, .description = QStringLiteral("Late fees"), .amount = rupees(10)});
}

TEST_F(ChargeEditTest, ALineIsNeverBilledBelowWhatWasPaidOrWaivedOnIt) {
    ReceiptRequest discount = FeeDesk::request(desk.ali, QDate(2025, 5, 5));
    discount.waivers = {{line(desk.ali, "Exam Fee"), rupees(100)}};
    desk.record(discount);
    const qint64 exam = line(desk.ali, "Exam Fee");

    EXPECT_EQ(desk.refusal([&] { repository().editCharge(exam, rupees(99)); }),
              QStringLiteral("Rs. 100/- has already been paid or waived against this charge, so "
                             "it cannot be billed at less than that. Record a refund first if the "
                             "money really has to come back."));
    edit(exam, rupees(100));
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT amount, concession FROM challan_items"
                                       " WHERE id = %1;")
                            .arg(exam)),
              QStringList{"10000|10000"});
    EXPECT_EQ(totals(desk.ali), "260000|10000|250000|250000|" + stamp);
    EXPECT_EQ(log(desk.ali),
              QStringList{QStringLiteral("%1|Exam Fee|changed|100000|10000|NULL|NULL|").arg(exam) +
                          stamp});

    // The present amount again changes nothing and logs nothing.
    edit(exam, rupees(100));
    EXPECT_EQ(log(desk.ali).size(), 1);

    EXPECT_EQ(desk.refusal([&] { repository().editCharge(exam, Money(-1)); }),
              QStringLiteral("A charge cannot be negative."));
    EXPECT_EQ(desk.refusal([&] { repository().editCharge(99999, rupees(1)); }),
              QStringLiteral("That charge no longer exists."));
}

TEST_F(ChargeEditTest, ARaisedLineKeepsItsDiscountAndSpendsTheAdvance) {
    ReceiptRequest advance = FeeDesk::request(desk.sara, QDate(2025, 5, 5));
    advance.advance = rupees(150);
    desk.record(advance);
    const qint64 tuition = line(desk.sara, "Tuition Fee");
    const Money before = desk.may(desk.sara).balance();

    edit(tuition, rupees(2200));

    EXPECT_EQ(desk.rows(QStringLiteral("SELECT amount, concession FROM challan_items"
                                       " WHERE id = %1;")
                            .arg(tuition)),
              QStringList{"220000|20000"});
    // Rs. 200 more is owed, of which the advance settles Rs. 150 at once.
    EXPECT_EQ(desk.may(desk.sara).balance(), before + rupees(200) - rupees(150));
    EXPECT_EQ(repository().advanceBalanceFor(desk.sara), Money());
}

TEST_F(ChargeEditTest, ARemovedLineTakesItsDiscountsWithIt) {
    ReceiptRequest discount = FeeDesk::request(desk.ali, QDate(2025, 5, 5));
    discount.waivers = {{line(desk.ali, "Computer Fee"), rupees(50)}};
    discount.allocations = {{line(desk.ali, "Tuition Fee"), rupees(100)}};
    desk.record(discount);

    remove(line(desk.ali, "Computer Fee"), QStringLiteral(" Imran "), QStringLiteral("  "));

    EXPECT_EQ(desk.rows("SELECT COUNT(*) FROM payment_waivers;"), QStringList{"0"});
    EXPECT_EQ(totals(desk.ali), "300000|0|300000|290000|" + stamp);
    EXPECT_EQ(log(desk.ali), QStringList{"NULL|Computer Fee|removed|50000|0|NULL|Imran|" + stamp});

    EXPECT_EQ(desk.refusal([&] {
        repository().removeCharge(line(desk.ali, "Tuition Fee"), std::nullopt, std::nullopt);
    }),
              QStringLiteral("Money has already been paid against this charge, so it cannot be "
                             "removed. Lower the amount instead, or delete the payment first."));
    EXPECT_EQ(desk.refusal([&] { repository().removeCharge(99999, std::nullopt, std::nullopt); }),
              QStringLiteral("That charge no longer exists."));
}

TEST_F(ChargeEditTest, ALineHoldingAllThatIsLeftOfAReceiptStays) {
    // One receipt discounts two lines; two more discount only the Exam Fee.
    ReceiptRequest both = FeeDesk::request(desk.ali, QDate(2025, 5, 5));
    both.waivers = {{line(desk.ali, "Computer Fee"), rupees(50)},
                    {line(desk.ali, "Exam Fee"), rupees(100)}};
    const QString first = desk.record(both);
    for (const int amount : {20, 30}) {
        ReceiptRequest exam = FeeDesk::request(desk.ali, QDate(2025, 5, 6));
        exam.waivers = {{line(desk.ali, "Exam Fee"), rupees(amount)}};
        desk.record(exam);
    }

    // The first receipt keeps its Exam Fee discount, so its Computer Fee one may go.
    remove(line(desk.ali, "Computer Fee"), std::nullopt, std::nullopt);
    EXPECT_EQ(desk.refusal([&] {
        repository().removeCharge(line(desk.ali, "Exam Fee"), std::nullopt, std::nullopt);
    }),
              QStringLiteral("Rs. 150/- given off this charge at the counter is all that receipts "
                             "R-2505-0001, R-2505-0002 and R-2505-0003 hold, so removing the "
                             "charge would lose them. Void those receipts first if they were a "
                             "mistake, or keep the charge."));

    for (const QString& number : {first, QStringLiteral("R-2505-0002")}) {
        repository().voidReceipt(desk.ali, ReceiptRef::numbered(number), QStringLiteral("Wrong"),
                                 desk.approval());
    }
    EXPECT_EQ(desk.refusal([&] {
        repository().removeCharge(line(desk.ali, "Exam Fee"), std::nullopt, std::nullopt);
    }),
              QStringLiteral("Rs. 30/- given off this charge at the counter is all that receipt "
                             "R-2505-0003 holds, so removing the charge would lose the receipt. "
                             "Void that receipt first if it was a mistake, or keep the charge."));
}

TEST_F(ChargeEditTest, TheLateFeeLineIsThePaymentScreensAlone) {
    ReceiptRequest late = FeeDesk::request(desk.ali);
    late.allocations = {{line(desk.ali, "Exam Fee"), rupees(100)}};
    desk.record(late);
    const qint64 fine = line(desk.ali, "Late fee");
    const QString message =
        QStringLiteral("A late fine is added and cleared by the payment screen, not here.");
    // The line as the payment screen writes it, and as older data may spell it.
    for (const char* description : {"Late fee", " LATE fee "}) {
        desk.database().execute(
            QStringLiteral("UPDATE challan_items SET description = ? WHERE id = ?;"),
            QString::fromUtf8(description), fine);
        EXPECT_EQ(desk.refusal([&] { repository().editCharge(fine, rupees(200)); }), message);
        EXPECT_EQ(
            desk.refusal([&] { repository().removeCharge(fine, std::nullopt, std::nullopt); }),
            message);
    }
}

}  // namespace
}  // namespace nivora
