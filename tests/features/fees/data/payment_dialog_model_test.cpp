/*
 * Exercises PaymentDialogModel through the calls a receive-payment dialog makes: load a student's
 * or family's outstanding lines, change the amount received, the per-line paying and discount
 * boxes and the date as text, then record. Each test checks what the boxes show through shown()
 * and paying(), the totals in figures(), and after recording the rows written to payments,
 * payment_allocations, payment_waivers and advance_credits. The fixture's record() runs
 * FeeInvariants over the database with every receipt issued so far. Refusals are compared as the
 * sentence the desk catches.
 */
#include "features/fees/data/payment_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

class PaymentDialogModelTest : public ::testing::Test {
protected:
    // The model is loaded before it is returned, so every test starts from the lines load() read
    // from the database.
    PaymentDialogModel single(qint64 studentId, const QString& name) {
        PaymentDialogModel model(scope.core(), scope.fees(), studentId, name);
        model.load();
        return model;
    }
    // The children's order fixes the line prefixes and the heldFor index: 0 is Bilal, 1 is Hina.
    PaymentDialogModel ahmeds() {
        PaymentDialogModel model(
            scope.core(), scope.fees(),
            {{desk.bilal, QStringLiteral("Bilal")}, {desk.hina, QStringLiteral("Hina")}},
            desk.ahmedFamily, QStringLiteral("Ahmed family"));
        model.load();
        return model;
    }
    PaymentDialogModel ali() { return single(desk.ali, QStringLiteral("Ali Raza")); }
    // Saves settings with a fine; only models loaded afterwards show a late fee line.
    void lateFeeOn() { scope.core().appSettingsProvider.save(FeeDesk::withFine()); }

    // Each line as "month|charge|due|paying|discount".
    static QStringList shown(const PaymentDialogModel& model) {
        QStringList lines;
        for (const PaymentDialogModel::Line& line : model.lines()) {
            // An empty discount box leaves the last field blank, so untouched lines end in "|".
            lines << QStringList{PaymentDialogModel::monthLabel(line), model.chargeText(line),
                                 line.due().plainNumber(), line.payingText, line.discountText}
                         .join(QLatin1Char('|'));
        }
        return lines;
    }
    static QStringList paying(const PaymentDialogModel& model) {
        QStringList texts;
        for (const PaymentDialogModel::Line& line : model.lines()) {
            texts << line.payingText;
        }
        return texts;
    }
    // Matches on the end of the charge text, so family lines such as "Bilal: Late fee ..." are
    // found by their full suffix; the first match wins, and -1 with a recorded failure comes back
    // when none does.
    static int lineOf(const PaymentDialogModel& model, const QString& charge) {
        for (int index = 0; index < model.lines().size(); ++index) {
            if (model.chargeText(model.lines().at(index)).endsWith(charge)) {
                return index;
            }
        }
        ADD_FAILURE() << "no line " << charge.toStdString();
        return -1;
    }
    // Records through the model and checks that the fee tables still keep every rule.
    QString record(PaymentDialogModel& model) {
        // issued keeps every receipt number of the test, so the invariant check sees all of them,
        // not only the latest.
        const QString number = model.record();
        issued << number;
        FeeInvariants::expectHeld(desk.database(), issued);
        return number;
    }
    QString refusal(PaymentDialogModel& model) {
        // Returns the sentence record() is refused with, as caught by the desk.
        return desk.refusal([&] { model.record(); });
    }
    // Each result row comes back as its columns joined by "|", with NULL spelled out.
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    QStringList allocations() {
        // Ordered by allocation id, so rows read in the order they were written; amounts are in
        // paisa.
        return rows(
            "SELECT p.receipt_no, i.description, a.amount FROM payment_allocations a"
            " JOIN payments p ON p.id = a.payment_id"
            " JOIN challan_items i ON i.id = a.challan_item_id ORDER BY a.id;");
    }

    FeeDesk desk;
    // Declared after desk so it is built over the desk's database, folder and clock; that clock's
    // day, 15 May 2025, is the default received date.
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    QStringList issued;
};

TEST_F(PaymentDialogModelTest, OpensProposingToSettleEverythingAndRecordsItRowByRow) {
    PaymentDialogModel model = ali();
    EXPECT_EQ(model.title(), QStringLiteral("Receive payment from Ali Raza"));
    // Every line proposes paying all it owes, and the amount received is their sum, 2,000 + 500 +
    // 1,000 = 3,500.
    EXPECT_EQ(shown(model), (QStringList{"May|Tuition Fee|2000|2000|", "May|Computer Fee|500|500|",
                                         "May|Exam Fee|1000|1000|"}));
    EXPECT_EQ(model.receivedText(), QStringLiteral("3500"));
    EXPECT_TRUE(model.hint().startsWith(QStringLiteral("Typing an amount spreads it")));
    const PaymentDialogModel::Figures figures = model.figures();
    EXPECT_EQ(figures.totalDue, rupees(3500));
    EXPECT_EQ(figures.allocated, rupees(3500));
    EXPECT_EQ(figures.advance, Money());
    EXPECT_EQ(figures.stillOutstanding(), Money());
    EXPECT_FALSE(model.asksHeldFor());

    model.method = PaymentMethod::cheque;
    model.reference = QStringLiteral("  CHQ-9 ");
    model.receivedBy = QStringLiteral("   ");
    EXPECT_EQ(record(model), QStringLiteral("R-2505-0001"));
    EXPECT_EQ(model.recordedReceipt(), QStringLiteral("R-2505-0001"));
    // The reference is stored trimmed and the blank name as NULL; the payment is dated today and
    // held in paisa.
    EXPECT_EQ(rows("SELECT challan_id, amount, paid_on, method, reference, received_by,"
                   " receipt_no FROM payments;"),
              QStringList{QStringLiteral("%1|350000|2025-05-15|cheque|CHQ-9|NULL|R-2505-0001")
                              .arg(desk.may(desk.ali).id)});
    EXPECT_EQ(allocations(),
              (QStringList{"R-2505-0001|Tuition Fee|200000", "R-2505-0001|Computer Fee|50000",
                           "R-2505-0001|Exam Fee|100000"}));
    // Nothing was taken beyond what was owed, so no advance row is written.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_credits;"), QStringList{"0"});
    EXPECT_EQ(desk.may(desk.ali).balance(), Money());
    // Recording again writes nothing more.
    EXPECT_EQ(model.record(), QStringLiteral("R-2505-0001"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM payments;"), QStringList{"1"});
}

TEST_F(PaymentDialogModelTest, ATypedAmountSettlesTheOldestMonthsFirstAndTheRestIsAnAdvance) {
    desk.bill(2025, 6);
    desk.bill(2025, 7);
    PaymentDialogModel model = ali();
    EXPECT_EQ(shown(model), (QStringList{"May|Tuition Fee|2000|2000|", "May|Computer Fee|500|500|",
                                         "May|Exam Fee|1000|1000|", "Jun|Tuition Fee|2000|2000|",
                                         "Jun|Computer Fee|500|500|", "Jul|Tuition Fee|2000|2000|",
                                         "Jul|Computer Fee|500|500|"}));
    EXPECT_EQ(model.receivedText(), QStringLiteral("8500"));

    // May, and June's tuition in part: every later line takes nothing.
    model.editReceived(QStringLiteral("4,750"));
    EXPECT_TRUE(model.amountTyped());
    // 4,750 fills May's 3,500 first and puts the remaining 1,250 on June's tuition; 8,500 − 4,750
    // = 3,750 stays outstanding and nothing is advanced.
    EXPECT_EQ(paying(model), (QStringList{"2000", "500", "1000", "1250", "0", "0", "0"}));
    EXPECT_EQ(model.figures().advance, Money());
    EXPECT_EQ(model.figures().stillOutstanding(), rupees(3750));

    // A typed amount no longer follows the lines; lines above it are refused by the dialog.
    model.editPaying(4, QStringLiteral("500"));
    EXPECT_EQ(model.receivedText(), QStringLiteral("4,750"));
    // The lines now add to 3,500 + 1,250 + 500 = 5,250 against 4,750 received, so recording is
    // refused and nothing is written.
    EXPECT_EQ(refusal(model), QStringLiteral("The lines add up to more than the Rs. 4,750/- "
                                             "received. Raise the amount received, or pay less "
                                             "against a charge."));

    // More than everything owed: the rest is held as an advance.
    model.editReceived(QStringLiteral("9000"));
    // 9,000 pays all seven lines in full, 8,500, and the 500 over becomes an advance.
    EXPECT_EQ(paying(model), (QStringList{"2000", "500", "1000", "2000", "500", "2000", "500"}));
    EXPECT_EQ(model.figures().advance, rupees(500));
    EXPECT_EQ(model.figures().stillOutstanding(), Money());
    const QString number = record(model);
    // The advance is written in paisa under the same receipt number, dated the received day;
    // payments hold only the 8,500 put on lines.
    EXPECT_EQ(rows("SELECT receipt_no, amount, received_on FROM advance_credits;"),
              QStringList{number + QStringLiteral("|50000|2025-05-15")});
    EXPECT_EQ(rows("SELECT SUM(amount) FROM payments;"), QStringList{"850000"});
}

TEST_F(PaymentDialogModelTest, LinesLeadTheAmountReceivedUntilOneIsTyped) {
    PaymentDialogModel model = ali();
    // Until an amount is typed the received box follows the lines: 2,000 + 200 + 1,000 = 3,200.
    model.editPaying(1, QStringLiteral("200"));
    EXPECT_EQ(model.receivedText(), QStringLiteral("3200"));
    EXPECT_FALSE(model.amountTyped());
    // A discount as large as what is owed leaves nothing to pay on the line, and lowering it
    // again does not bring the payment back.
    model.editDiscount(2, QStringLiteral("1000"));
    // Exam Fee's payment drops to 0 and the received amount to 2,200.
    EXPECT_EQ(paying(model), (QStringList{"2000", "200", "0"}));
    EXPECT_EQ(model.receivedText(), QStringLiteral("2200"));
    model.editDiscount(2, QStringLiteral("250"));
    EXPECT_EQ(paying(model), (QStringList{"2000", "200", "0"}));
    const PaymentDialogModel::Figures figures = model.figures();
    EXPECT_EQ(figures.waived, rupees(250));
    // Outstanding takes off both payments and waivers: 3,500 − 2,200 − 250 = 1,050.
    EXPECT_EQ(figures.stillOutstanding(), rupees(1050));

    model.editPaying(2, QStringLiteral("750"));
    const QString number = record(model);
    // Allocations go to 2,000, 200 and 750, the 250 discount is written as a waiver, and Computer
    // Fee's unpaid 300 is the challan's balance: 3,500 − 2,950 − 250 = 300.
    EXPECT_EQ(allocations(),
              (QStringList{number + "|Tuition Fee|200000", number + "|Computer Fee|20000",
                           number + "|Exam Fee|75000"}));
    EXPECT_EQ(rows("SELECT i.description, w.amount FROM payment_waivers w"
                   " JOIN challan_items i ON i.id = w.challan_item_id;"),
              QStringList{"Exam Fee|25000"});
    EXPECT_EQ(desk.may(desk.ali).balance(), rupees(300));
}

TEST_F(PaymentDialogModelTest, TypedAmountsAreReadToThePaisa) {
    // Rs. 1,234.50 is given in paisa, so the last line owes a fractional amount.
    desk.challans().addCharge(NewCharge{.challanId = desk.may(desk.ali).id,
                                        .description = QStringLiteral("Lab Fee"),
                                        .amount = Money(123450)});
    PaymentDialogModel model = ali();
    // What is owed is proposed to the paisa, so settling everything leaves nothing behind.
    EXPECT_EQ(paying(model), (QStringList{"2000", "500", "1000", "1234.50"}));
    EXPECT_EQ(model.receivedText(), QStringLiteral("4734.50"));

    struct Case {
        const char* typed;
        Money received;
        QStringList paying;
    };
    // Commas and surrounding blanks are accepted and a third decimal is rounded to the paisa:
    // 2600.255 becomes 260026 paisa, which fills 2,000 and 500 and leaves 100.26 for Exam Fee.
    // Each typed amount is spread over the lines in order.
    const Case cases[] = {
        {"12.50", Money(1250), {"12.50", "0", "0", "0"}},
        {"1,500", rupees(1500), {"1500", "0", "0", "0"}},
        {" 2600.255 ", Money(260026), {"2000", "500", "100.26", "0"}},
        {"4735", rupees(4735), {"2000", "500", "1000", "1234.50"}},
    };
    for (const Case& each : cases) {
        model.editReceived(QString::fromUtf8(each.typed));
        EXPECT_EQ(model.figures().received, each.received) << each.typed;
        EXPECT_EQ(paying(model), each.paying) << each.typed;
    }
    // The last case, 4,735, is 50 paisa over the 4,734.50 owed, and those 50 paisa are held as an
    // advance.
    EXPECT_EQ(model.figures().advance, Money(50));
    const QString number = record(model);
    EXPECT_EQ(desk.may(desk.ali).balance(), Money());
    EXPECT_EQ(rows("SELECT amount FROM advance_credits;"), QStringList{"50"});
    // The payment takes exactly what was owed, so the challan balance is zero.
    EXPECT_EQ(rows("SELECT amount FROM payments;"), QStringList{"473450"});
    EXPECT_FALSE(number.isEmpty());
}

TEST_F(PaymentDialogModelTest, EveryBoxThatCannotBeRecordedIsRefusedWithItsSentence) {
    struct Case {
        const char* box;
        const char* typed;
        const char* sentence;
    };
    // A sentence in the table that ends without a full stop is only the opening of a not-an-amount
    // message and gets this tail appended.
    const QString notAnAmount = QStringLiteral(
        ", is not an amount. Type rupees, such as 1500 or "
        "1250.50.");
    const Case cases[] = {
        {"received", "12..5", "The amount received, \"12..5\""},
        {"received", "Rs 500", "The amount received, \"Rs 500\""},
        {"received", "1e5", "The amount received, \"1e5\""},
        {"received", "-5", "The amount received cannot be below zero."},
        {"received", "99999999999999999999",
         "The amount received is more than Rs. 1,000,000,000/-, the most an amount box takes."},
        {"received", "1000000000.01",
         "The amount received is more than Rs. 1,000,000,000/-, the most an amount box takes."},
        {"paying", "abc", "The payment on Tuition Fee for May 2025, \"abc\""},
        {"paying", "-1", "The payment on Tuition Fee for May 2025 cannot be below zero."},
        {"discount", "5.5.5", "The discount on Tuition Fee for May 2025, \"5.5.5\""},
    };
    for (const Case& each : cases) {
        // Each case gets a fresh model so one bad box cannot carry into the next.
        PaymentDialogModel model = ali();
        const QString typed = QString::fromUtf8(each.typed);
        const QString box = QString::fromUtf8(each.box);
        if (box == QStringLiteral("received")) {
            model.editReceived(typed);
        } else if (box == QStringLiteral("paying")) {
            model.editPaying(0, typed);
        } else {
            model.editDiscount(0, typed);
        }
        QString expected = QString::fromUtf8(each.sentence);
        if (!expected.endsWith(QLatin1Char('.'))) {
            expected += notAnAmount;
        }
        // The problem shows before recording and is the same sentence recording is refused with.
        EXPECT_EQ(model.problem(), expected) << each.typed;
        EXPECT_EQ(refusal(model), expected) << each.typed;
        // Never read as some other amount meanwhile: a box that cannot be recorded counts as
        // nothing, and a refused amount received leaves the lines as they were.
        EXPECT_EQ(model.figures().allocated,
                  box == QStringLiteral("paying") ? rupees(1500) : rupees(3500))
            << each.typed;
    }

    // What the dialog lets through, the repository refuses in its own words.
    PaymentDialogModel model = ali();
    model.editReceived(QStringLiteral("5000"));
    // The lines then total 2,500 + 500 + 1,000 = 4,000, under the 5,000 received, so the dialog's
    // own checks pass.
    model.editPaying(0, QStringLiteral("2500"));
    EXPECT_EQ(refusal(model), QStringLiteral("That is more than the Rs. 2,000/- still due on "
                                             "Tuition Fee. Record the exact amount received."));
    // After a refusal no receipt is kept on the model.
    EXPECT_FALSE(model.recordedReceipt().has_value());
}

TEST_F(PaymentDialogModelTest, NothingOutstandingIsTakenAsAnAdvance) {
    PaymentDialogModel model = single(desk.zara, QStringLiteral("Zara Malik"));
    // Zara owes nothing, so there are no lines and the received box shows 0; recording with
    // nothing entered is refused.
    EXPECT_TRUE(model.lines().isEmpty());
    EXPECT_EQ(model.hint(), QStringLiteral("Nothing is outstanding, so anything taken now is held "
                                           "as an advance and settles the months as they are "
                                           "billed."));
    EXPECT_EQ(model.receivedText(), QStringLiteral("0"));
    EXPECT_EQ(refusal(model), QStringLiteral("Enter an amount received, a discount, or both."));

    // The whole 500 becomes an advance credit, and no payments row is written since there is no
    // line to pay.
    model.editReceived(QStringLiteral("500"));
    EXPECT_EQ(model.figures().advance, rupees(500));
    const QString number = record(model);
    EXPECT_EQ(rows("SELECT student_id, receipt_no, amount FROM advance_credits;"),
              QStringList{QStringLiteral("%1|%2|50000").arg(desk.zara).arg(number)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM payments;"), QStringList{"0"});
}

TEST_F(PaymentDialogModelTest, LateFeeLinesFollowTheDateAndArePaidOrWaived) {
    lateFeeOn();
    {
        PaymentDialogModel model = ali();
        // The fee not yet on the challan is its own line of 100 at the end, raising the proposed
        // amount to 3,600.
        EXPECT_EQ(shown(model).last(),
                  QStringLiteral("May|Late fee (added when this is recorded)|100|100|"));
        EXPECT_EQ(model.receivedText(), QStringLiteral("3600"));
        // Dated back to the due date, the day the money came: the late fee goes, and the
        // amount received, which nobody typed, goes with it rather than becoming an advance.
        model.setReceivedOn(QDate(2025, 5, 10));
        EXPECT_EQ(model.lines().size(), 3);
        EXPECT_EQ(model.receivedText(), QStringLiteral("3500"));
        EXPECT_EQ(model.figures().advance, Money());
        // A day after the 10th brings the line back and the untyped amount with it; the 9th, like
        // the 10th, removes it.
        model.setReceivedOn(QDate(2025, 5, 11));
        EXPECT_EQ(model.receivedText(), QStringLiteral("3600"));
        model.setReceivedOn(QDate(2025, 5, 9));
        EXPECT_EQ(model.receivedText(), QStringLiteral("3500"));
        // Recorded on the 9th, no fine is put on the challan and nothing is advanced.
        const QString number = record(model);
        EXPECT_EQ(rows("SELECT amount, paid_on, receipt_no FROM payments;"),
                  QStringList{QStringLiteral("350000|2025-05-09|") + number});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_credits;"), QStringList{"0"});
        EXPECT_EQ(desk.may(desk.ali).fine, Money());
    }

    // A typed amount stays as typed whatever the date does; the lines come and go under it
    // and the difference shows as an advance.
    PaymentDialogModel model = single(desk.bilal, QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(model.receivedText(), QStringLiteral("3600"));
    // Typing 3,700 against 3,600 owed leaves 100 over as an advance.
    model.editReceived(QStringLiteral("3700"));
    EXPECT_EQ(model.figures().advance, rupees(100));
    // Without the fee line only 3,500 is owed, so the same 3,700 leaves 200 over.
    model.setReceivedOn(QDate(2025, 5, 10));
    EXPECT_EQ(model.lines().size(), 3);
    EXPECT_EQ(model.receivedText(), QStringLiteral("3700"));
    EXPECT_EQ(model.figures().advance, rupees(200));
    // The day after the due date the late fee line comes back with its box filled.
    model.setReceivedOn(QDate(2025, 5, 11));
    const int fee = lineOf(model, QStringLiteral("Late fee (added when this is recorded)"));
    EXPECT_EQ(fee, 3);
    EXPECT_EQ(model.lines().at(fee).payingText, QStringLiteral("100"));
    EXPECT_EQ(model.receivedText(), QStringLiteral("3700"));
    EXPECT_EQ(model.figures().advance, rupees(100));
    // 40 off the late fee leaves 60 to pay; the typed amount stays and the rest is held.
    model.editDiscount(fee, QStringLiteral("40"));
    EXPECT_EQ(model.lines().at(fee).payingText, QStringLiteral("60"));
    EXPECT_EQ(model.receivedText(), QStringLiteral("3700"));
    // 3,700 − (3,500 + 60) = 140 is held.
    EXPECT_EQ(model.figures().advance, rupees(140));
    const QString number = record(model);
    // The fine of 100 now sits on Bilal's challan, the 60 paid is allocated to a line named Late
    // fee, and the 40 waived is dated the received day, 11 May, as is the 140 advance.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT fine, gross_total, net_payable FROM challans"
                                       " WHERE student_id = %1;")
                            .arg(desk.bilal)),
              QStringList{"10000|410000|356000"});
    EXPECT_EQ(allocations().last(), number + QStringLiteral("|Late fee|6000"));
    EXPECT_EQ(rows("SELECT i.description, w.amount, w.given_on FROM payment_waivers w"
                   " JOIN challan_items i ON i.id = w.challan_item_id;"),
              QStringList{"Late fee|4000|2025-05-11"});
    EXPECT_EQ(rows("SELECT amount, received_on FROM advance_credits;"),
              QStringList{"14000|2025-05-11"});

    // Ali's May was settled in the first block, so reloading him shows no lines.
    EXPECT_EQ(shown(ali()), QStringList{});

    // A challan that carries its late fee lists it among its charges and gets no second one.
    ReceiptRequest part = FeeDesk::request(desk.sara);
    part.allocations = {{desk.line(desk.sara, QStringLiteral("Exam Fee")), rupees(100)}};
    desk.record(part);
    PaymentDialogModel sara = single(desk.sara, QStringLiteral("Sara Khan"));
    EXPECT_EQ(shown(sara).last(), QStringLiteral("May|Late fee|100|100|"));
    // Her five lines include the late fee already on her challan, and none is the line added on
    // recording.
    EXPECT_EQ(sara.lines().size(), 5);
}

TEST_F(PaymentDialogModelTest, ALateFeeStillDueKeepsItsBoxesWhenTheDateMoves) {
    lateFeeOn();
    {
        // Waived on the 15th, dated back to the 11th: still late, so the waiver stays and the
        // amount received, which nobody typed, does not grow by the fee.
        PaymentDialogModel model = ali();
        const int fee = lineOf(model, QStringLiteral("Late fee (added when this is recorded)"));
        // Waiving the full 100 leaves nothing to pay on the fee line, so the untyped amount stays
        // 3,500.
        model.editDiscount(fee, QStringLiteral("100"));
        EXPECT_EQ(model.receivedText(), QStringLiteral("3500"));
        model.setReceivedOn(QDate(2025, 5, 11));
        EXPECT_EQ(shown(model).last(),
                  QStringLiteral("May|Late fee (added when this is recorded)|100|0|100"));
        EXPECT_EQ(model.receivedText(), QStringLiteral("3500"));
        // The full fee is written as a 10000-paisa waiver, nothing is advanced, and the challan's
        // balance comes to zero.
        record(model);
        EXPECT_EQ(rows("SELECT amount, paid_on FROM payments;"), QStringList{"350000|2025-05-11"});
        EXPECT_EQ(rows("SELECT i.description, w.amount FROM payment_waivers w"
                       " JOIN challan_items i ON i.id = w.challan_item_id;"),
                  QStringList{"Late fee|10000"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_credits;"), QStringList{"0"});
        EXPECT_EQ(desk.may(desk.ali).balance(), Money());
    }

    // In a family each late fee keeps its own boxes; one that goes with the date and comes
    // back later is a new line, filled as any new one is.
    PaymentDialogModel model = ahmeds();
    const QString late = QStringLiteral("Late fee (added when this is recorded)");
    const int bilal = lineOf(model, QStringLiteral("Bilal: ") + late);
    const int hina = lineOf(model, QStringLiteral("Hina: ") + late);
    model.editPaying(bilal, QStringLiteral("60"));
    model.editDiscount(bilal, QStringLiteral("40"));
    model.editDiscount(hina, QStringLiteral("100"));
    // Bilal's 3,500 and Hina's 3,750 plus the 60 paid on Bilal's fee: 7,250 + 60 = 7,310.
    EXPECT_EQ(model.receivedText(), QStringLiteral("7310"));
    // The 12th is still late, so both fee lines keep their boxes and the total does not move.
    model.setReceivedOn(QDate(2025, 5, 12));
    EXPECT_EQ(shown(model).filter(late),
              (QStringList{QStringLiteral("May|Bilal: ") + late + QStringLiteral("|100|60|40"),
                           QStringLiteral("May|Hina: ") + late + QStringLiteral("|100|0|100")}));
    EXPECT_EQ(model.receivedText(), QStringLiteral("7310"));
    // On the 10th both fee lines go.
    model.setReceivedOn(QDate(2025, 5, 10));
    EXPECT_EQ(shown(model).filter(late), QStringList{});
    model.setReceivedOn(QDate(2025, 5, 11));
    // Back on the 11th they return as new lines paying the full 100 with no discount; neither
    // child's earlier boxes are brought back.
    EXPECT_EQ(shown(model).filter(late),
              (QStringList{QStringLiteral("May|Bilal: ") + late + QStringLiteral("|100|100|"),
                           QStringLiteral("May|Hina: ") + late + QStringLiteral("|100|100|")}));
    model.editDiscount(lineOf(model, QStringLiteral("Hina: ") + late), QStringLiteral("100"));
    model.setReceivedOn(QDate(2025, 5, 13));
    // Hina waives her fee again, so received is 7,250 + 100 for Bilal's fee + 0 = 7,350, dated the
    // 13th.
    EXPECT_EQ(model.receivedText(), QStringLiteral("7350"));
    const QString number = record(model);
    // Only Hina's waiver is written; Bilal pays 3,500 + 100 = 3,600 and Hina 3,750, all under one
    // receipt.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT c.student_id, i.description, w.amount"
                                       " FROM payment_waivers w"
                                       " JOIN challan_items i ON i.id = w.challan_item_id"
                                       " JOIN challans c ON c.id = i.challan_id"
                                       " WHERE w.receipt_no = '%1';")
                            .arg(number)),
              QStringList{QStringLiteral("%1|Late fee|10000").arg(desk.hina)});
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT c.student_id, SUM(p.amount), p.paid_on"
                                       " FROM payments p JOIN challans c ON c.id = p.challan_id"
                                       " WHERE p.receipt_no = '%1' GROUP BY c.student_id"
                                       " ORDER BY c.student_id;")
                            .arg(number)),
              (QStringList{QStringLiteral("%1|360000|2025-05-13").arg(desk.bilal),
                           QStringLiteral("%1|375000|2025-05-13").arg(desk.hina)}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_credits;"), QStringList{"0"});
}

TEST_F(PaymentDialogModelTest, AFamilyPaysByMonthThenChildUnderOneReceipt) {
    desk.bill(2025, 6, AppSettings(), {desk.bilal, desk.hina});
    PaymentDialogModel model = ahmeds();
    EXPECT_EQ(model.title(), QStringLiteral("Receive payment from Ahmed family"));
    // Lines go month by month and, within a month, child by child in the order the model was
    // built: 7,250 for May and 4,250 for June, 11,500 in all.
    EXPECT_EQ(
        shown(model),
        (QStringList{"May|Bilal: Tuition Fee|2000|2000|", "May|Bilal: Exam Fee|1200|1200|",
                     "May|Bilal: Sports Fee|300|300|", "May|Hina: Tuition Fee|2250|2250|",
                     "May|Hina: Exam Fee|1200|1200|", "May|Hina: Sports Fee|300|300|",
                     "Jun|Bilal: Tuition Fee|2000|2000|", "Jun|Hina: Tuition Fee|2250|2250|"}));
    EXPECT_FALSE(model.asksHeldFor());

    model.editReceived(QStringLiteral("12000"));
    // 12,000 − 11,500 = 500 over must be held for one child, so the dialog asks which.
    EXPECT_EQ(model.figures().advance, rupees(500));
    EXPECT_TRUE(model.asksHeldFor());
    // With nothing chosen the advance goes to the first child; heldFor 1 picks Hina.
    EXPECT_EQ(model.familyReceiptRequest().advanceFor, desk.bilal);
    model.heldFor = 1;
    const FamilyReceiptRequest request = model.familyReceiptRequest();
    EXPECT_EQ(request.familyId, desk.ahmedFamily);
    EXPECT_EQ(request.advanceFor, desk.hina);
    // One allocation for each of the eight lines.
    EXPECT_EQ(request.request.allocations.size(), 8);

    // The money is received on the day it comes, never on a later one.
    EXPECT_EQ(model.latestReceivedOn(), QDate(2025, 5, 15));
    // A date after today is refused at recording, and is then set back to today.
    model.setReceivedOn(QDate(2025, 5, 16));
    EXPECT_EQ(refusal(model), QStringLiteral("A payment cannot be dated after today, 15/05/2025. "
                                             "Date it the day the money came; a cheque dated "
                                             "later is still received today."));
    model.setReceivedOn(QDate(2025, 5, 15));

    const QString number = record(model);
    // One payments row per challan, four here, all sharing the single receipt number.
    EXPECT_EQ(
        rows("SELECT c.student_id, c.period_month, p.amount FROM payments p"
             " JOIN challans c ON c.id = p.challan_id ORDER BY c.period_month, c.student_id;"),
        (QStringList{QStringLiteral("%1|5|350000").arg(desk.bilal),
                     QStringLiteral("%1|5|375000").arg(desk.hina),
                     QStringLiteral("%1|6|200000").arg(desk.bilal),
                     QStringLiteral("%1|6|225000").arg(desk.hina)}));
    EXPECT_EQ(rows("SELECT DISTINCT receipt_no FROM payments;"), QStringList{number});
    EXPECT_EQ(rows("SELECT student_id, amount FROM advance_credits;"),
              QStringList{QStringLiteral("%1|50000").arg(desk.hina)});
}

TEST_F(PaymentDialogModelTest, AFamilyChildOutsideTheFamilyIsRefusedByTheRepository) {
    PaymentDialogModel model(
        scope.core(), scope.fees(),
        {{desk.hina, QStringLiteral("Hina")}, {desk.ali, QStringLiteral("Ali")}}, desk.ahmedFamily,
        QStringLiteral("Ahmed family"));
    model.load();
    // Ali is not in the Ahmed family; the model still loads his lines, and the repository refuses
    // the record.
    EXPECT_EQ(refusal(model),
              QStringLiteral("One of these charges belongs to a child who is not in this family."));
}

}  // namespace
}  // namespace nivora
