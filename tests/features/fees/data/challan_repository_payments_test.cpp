/*
 * Tests how ChallanRepository records receipts, driven through a FeeDesk or FixtureSchool fixture
 * that holds the database, students, challans and a clock. A full receipt must write its payment,
 * allocations, discounts, late fee and advance credit, and update the balances, all under one
 * receipt number. Each invalid request must be refused with its own sentence. The tests also cover
 * when the late fee falls due, how numbers follow the receipt number format and skip any number
 * already given (including numbers held by archived sessions), family receipts, and the invariant
 * checker that the other fee tests rely on. Amounts are Money in paisa, so rupees(20) is 2000.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/archive_rows.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/query_rows.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <functional>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

// gtest builds a new fixture for each TEST_F, so every test starts from a freshly seeded FeeDesk.
// The helpers only forward to the desk, which keeps the test bodies short.
class ReceiptTest : public ::testing::Test {
protected:
    ChallanRepository& repository() { return desk.challans(); }
    Database& database() { return desk.database(); }
    // Returns the student's challan as the desk reads it now, so fields such as fine reflect
    // receipts recorded earlier in the same test.
    Challan may(qint64 studentId) { return desk.may(studentId); }
    // Looks up one of the student's charge lines by its description and returns its id. It is used
    // to build allocations and waivers.
    qint64 line(qint64 studentId, const char* description) {
        return desk.line(studentId, QString::fromUtf8(description));
    }
    // The default date matches the day the afterToday refusal calls today, so unchanged requests
    // are never refused for their date.
    ReceiptRequest request(const QDate& paidOn = QDate(2025, 5, 15)) {
        return FeeDesk::request(desk.ali, paidOn);
    }
    QString record(const ReceiptRequest& receipt) { return desk.record(receipt); }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    QStringList rows(const QString& sql) { return desk.rows(sql); }
    // The lambda captures the receipt by reference and runs recordReceipt. The desk runs it and
    // returns the refusal's message, which is then compared with the expected sentence.
    QString refusal(const ReceiptRequest& receipt) {
        return desk.refusal([&] { repository().recordReceipt(receipt); });
    }

    // The single source of every database, student id and challan used by this fixture's tests.
    FeeDesk desk;
};

TEST_F(ReceiptTest, AFullReceiptWritesEveryRowUnderOneNumber) {
    const qint64 challanId = may(desk.ali).id;
    const ReceiptRequest receipt = desk.fullReceipt();
    EXPECT_EQ(record(receipt), QStringLiteral("R-2505-0001"));

    // Every row's created_at and the challan's updated_at are expected to carry this one
    // timestamp.
    const QString stamp = QStringLiteral("2025-05-15T10:00:00.000");
    // There is only one payment row even though the money covers three lines; each line's share
    // lives in payment_allocations.
    EXPECT_EQ(rows("SELECT challan_id, amount, paid_on, method, reference, received_by, notes,"
                   " receipt_no, credit_id, created_at FROM payments;"),
              QStringList{QStringLiteral("%1|236000|2025-05-15|cheque|CHQ-77|Imran|NULL|"
                                         "R-2505-0001|NULL|%2")
                              .arg(challanId)
                              .arg(stamp)});
    // The late fee (overdue since the 11th) is charged first, then discounted and paid.
    EXPECT_EQ(rows("SELECT i.description, a.amount FROM payment_allocations a"
                   " JOIN challan_items i ON i.id = a.challan_item_id ORDER BY a.id;"),
              (QStringList{"Tuition Fee|200000", "Computer Fee|30000", "Late fee|6000"}));
    // Both discounts carry the receipt number and the paid-on date, which is how they are tied
    // back to the receipt.
    EXPECT_EQ(rows("SELECT w.receipt_no, i.description, w.amount, w.given_on"
                   " FROM payment_waivers w JOIN challan_items i ON i.id = w.challan_item_id"
                   " ORDER BY w.id;"),
              (QStringList{"R-2505-0001|Exam Fee|20000|2025-05-15",
                           "R-2505-0001|Late fee|4000|2025-05-15"}));
    // The late fee appears as a line with no fee head (NULL). Its balance is 10000 - 4000
    // discounted - 6000 paid = 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT description, fee_head_id, amount, concession, paid,"
                                  " balance FROM challan_item_balances WHERE challan_id = %1"
                                  " ORDER BY id;")
                       .arg(challanId)),
              (QStringList{QStringLiteral("Tuition Fee|%1|200000|0|200000|0").arg(desk.tuition),
                           QStringLiteral("Computer Fee|%1|50000|0|30000|20000").arg(desk.computer),
                           QStringLiteral("Exam Fee|%1|100000|20000|0|80000").arg(desk.exam),
                           "Late fee|NULL|10000|4000|6000|0"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT fine, gross_total, concession_total, net_payable,"
                                  " paid, balance, updated_at FROM challan_balances"
                                  " WHERE id = %1;")
                       .arg(challanId)),
              QStringList{"10000|360000|24000|336000|236000|100000|" + stamp});
    // The advance is kept under the same receipt number and copies the payment's method, reference
    // and receiver.
    EXPECT_EQ(rows("SELECT student_id, session_id, receipt_no, amount, received_on, method,"
                   " reference, received_by, note, created_at FROM advance_credits;"),
              QStringList{QStringLiteral("%1|%2|R-2505-0001|100000|2025-05-15|cheque|CHQ-77|"
                                         "Imran|NULL|%3")
                              .arg(desk.ali)
                              .arg(*desk.session.id)
                              .arg(stamp)});
}

// One sentence is shared by the tests that date a receipt after the desk's today.
const QString afterToday = QStringLiteral(
    "A payment cannot be dated after today, 15/05/2025. Date it the day the money came; a "
    "cheque dated later is still received today.");

// All cases share one desk and each starts from a fresh request(). Only the refusal text is
// compared; SCOPED_TRACE names the failing case.
TEST_F(ReceiptTest, EveryCheckRefusesWithItsSentenceAndWritesNothing) {
    const qint64 ali = may(desk.ali).id;
    const qint64 tuition = line(desk.ali, "Tuition Fee");
    struct Case {
        const char* what;
        std::function<void(ReceiptRequest&)> change;
        QString message;
    };
    const QList<Case> cases = {
        {"an allocation of nothing",
         [&](ReceiptRequest& r) {
             // A default-constructed Money is zero, so this allocation has nothing in it.
             r.allocations = {{tuition, {}}};
         },
         "An allocated amount must be positive."},
        {"a late fee payment of nothing",
         [&](ReceiptRequest& r) {
             // The key is a challan id, not a line id: late fee payments and discounts are
             // addressed to the challan.
             r.finePayments = {{ali, Money()}};
         },
         "A late fee payment must be positive."},
        {"a negative discount",
         [&](ReceiptRequest& r) {
             r.waivers = {{tuition, Money(-1)}};
         },
         "A discount cannot be negative."},
        {"a negative late fee discount",
         [&](ReceiptRequest& r) {
             r.fineWaivers = {{ali, Money(-1)}};
         },
         "A discount cannot be negative."},
        {"a negative advance", [&](ReceiptRequest& r) { r.advance = Money(-1); },
         "An advance cannot be negative."},
        {"nothing at all",
         [&](ReceiptRequest& r) {
             // With no money and only a zero discount, the receipt carries nothing to record.
             r.waivers = {{tuition, Money()}};
         },
         "Enter an amount received, a discount, or both."},
        {"a line that is gone",
         [&](ReceiptRequest& r) {
             // 99999 is used as an id that no charge line in the desk has.
             r.allocations = {{99999, rupees(1)}};
         },
         "One of these charges no longer exists. Reopen the payment and try again."},
        {"paying the balance and discounting it too",
         [&](ReceiptRequest& r) {
             // The two allocations total Rs. 2,000, the whole balance. The Rs. 100 discount leaves
             // Rs. 1,900 payable, so the Rs. 2,000 is refused.
             r.allocations = {{tuition, rupees(1500)}, {tuition, rupees(500)}};
             r.waivers = {{tuition, rupees(100)}};
         },
         "That is more than the Rs. 1,900/- still due on Tuition Fee. Record the exact amount "
         "received."},
        {"a discount beyond the balance",
         [&](ReceiptRequest& r) {
             // The tuition balance is 200000 paisa, so this discount goes over by a single paisa.
             r.waivers = {{tuition, Money(200001)}};
         },
         "The discount is more than the Rs. 2,000/- still owed on Tuition Fee."},
        {"a challan that is gone",
         [&](ReceiptRequest& r) {
             r.fineWaivers = {{99999, rupees(1)}};
         },
         "That challan no longer exists."},
        {"another student's charge",
         [&](ReceiptRequest& r) {
             // Bilal's charge is placed on a receipt made for Ali.
             r.allocations = {{line(desk.bilal, "Exam Fee"), rupees(1)}};
         },
         "One of these charges belongs to another student. Reopen the payment and try again."},
        {"another student's late fee",
         [&](ReceiptRequest& r) {
             r.finePayments = {{may(desk.hina).id, rupees(1)}};
         },
         "One of these charges belongs to another student. Reopen the payment and try again."},
        {"a late fee discount beyond the late fee",
         [&](ReceiptRequest& r) {
             // The late fee is 10000 paisa (Rs. 100), so a discount of 10001 goes over by one
             // paisa.
             r.fineWaivers = {{ali, Money(10001)}};
         },
         "The late fee discount is more than the Rs. 100/- late fee still owed on "
         "QV-2505-0001."},
        {"a late fee payment beyond what the discount leaves",
         [&](ReceiptRequest& r) {
             // A Rs. 40 discount leaves Rs. 60 of the Rs. 100 fine, so paying Rs. 61 goes over by
             // one rupee.
             r.fineWaivers = {{ali, rupees(40)}};
             r.finePayments = {{ali, rupees(61)}};
         },
         "That is more than the late fine on QV-2505-0001."},
        {"a late fee payment on its due date",
         [&](ReceiptRequest& r) {
             // On the due date no fine has been charged yet (see the next test), so even Rs. 1 is
             // more than the fine.
             r.paidOn = QDate(2025, 5, 10);
             r.finePayments = {{ali, rupees(1)}};
         },
         "That is more than the late fine on QV-2505-0001."},
        // A mistyped year would take that month's number and miss today's collection.
        {"a receipt dated tomorrow",
         [&](ReceiptRequest& r) {
             // Tomorrow relative to the desk's today of 15 May 2025.
             r.paidOn = QDate(2025, 5, 16);
             r.allocations = {{tuition, rupees(100)}};
         },
         afterToday},
        {"an advance dated a year ahead",
         [&](ReceiptRequest& r) {
             // Same day and month one year ahead; refused with the same sentence as a day ahead.
             r.paidOn = QDate(2026, 5, 15);
             r.advance = rupees(100);
         },
         afterToday},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        ReceiptRequest receipt = request();
        testCase.change(receipt);
        EXPECT_EQ(refusal(receipt), testCase.message);
    }
}

// Once a first receipt has charged the fine as a line, any later fine payment or fine discount is
// checked against what that line's allocations on the same receipt leave.
TEST_F(ReceiptTest, TheLateFeeIsNeverPaidTwiceOnOneReceipt) {
    const qint64 ali = may(desk.ali).id;
    // A first receipt charges the late fee; it is then an outstanding line like any other.
    ReceiptRequest first = request();
    first.allocations = {{line(desk.ali, "Computer Fee"), rupees(100)}};
    // A payment on Computer Fee alone is enough to put the overdue late fee on the challan as a
    // line.
    record(first);
    const qint64 fineLine = line(desk.ali, "Late fee");

    ReceiptRequest twice = request();
    // Allocating the whole Rs. 100 leaves Rs. 0, so the fine payment below is refused, and so is a
    // Rs. 1 fine discount.
    twice.allocations = {{fineLine, rupees(100)}};
    twice.finePayments = {{ali, rupees(100)}};
    EXPECT_EQ(refusal(twice), QStringLiteral("That is more than the late fine on QV-2505-0001."));
    twice.finePayments.clear();
    twice.fineWaivers = {{ali, rupees(1)}};
    EXPECT_EQ(refusal(twice), QStringLiteral("The late fee discount is more than the Rs. 0/- "
                                             "late fee still owed on QV-2505-0001."));

    // The Rs. 30 allocation leaves Rs. 70. A Rs. 20 discount and a Rs. 50 payment cover exactly
    // that, giving paid 3000 + 5000 = 8000 and a concession of 2000 against the 10000 line.
    ReceiptRequest split = request();
    split.allocations = {{fineLine, rupees(30)}};
    split.fineWaivers = {{ali, rupees(20)}};
    split.finePayments = {{ali, rupees(50)}};
    record(split);
    EXPECT_EQ(rows(QStringLiteral("SELECT amount, concession, paid FROM challan_item_balances"
                                  " WHERE id = %1;")
                       .arg(fineLine)),
              QStringList{"10000|2000|8000"});
}

// Paying on the 10th charges no fine, while the 11th charges 10000. A zero fine setting or default
// AppSettings charge nothing on either day.
TEST_F(ReceiptTest, TheLateFeeFallsDueTheDayAfterTheDueDate) {
    struct Case {
        QDate paidOn;
        AppSettings settings;
        QString fine;
    };
    const QList<Case> cases = {
        {QDate(2025, 5, 10), FeeDesk::withFine(), "0"},
        {QDate(2025, 5, 11), FeeDesk::withFine(), "10000"},
        {QDate(2025, 5, 11), FeeDesk::withFine(Money()), "0"},
        {QDate(2025, 5, 11), AppSettings(), "0"},
    };
    for (const Case& testCase : cases) {
        // Each case gets its own desk, so a fine charged in one case cannot show up in the next.
        FeeDesk fresh;
        // A counter discount alone is enough to charge it.
        ReceiptRequest discount = FeeDesk::request(fresh.ali, testCase.paidOn);
        discount.waivers = {{fresh.line(fresh.ali, QStringLiteral("Exam Fee")), rupees(10)}};
        discount.settings = testCase.settings;
        fresh.record(discount);
        // The fine is compared in paisa as text, and the failure message names the case's date.
        EXPECT_EQ(QString::number(fresh.may(fresh.ali).fine.paisa()), testCase.fine)
            << testCase.paidOn.toString(Qt::ISODate).toStdString();
    }
}

// Each of these receipts takes the next number even though it writes no payments row.
TEST_F(ReceiptTest, DiscountsAloneOrAnAdvanceAloneStillTakeANumber) {
    ReceiptRequest advanceOnly = request();
    advanceOnly.advance = rupees(700);
    EXPECT_EQ(record(advanceOnly), QStringLiteral("R-2505-0001"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM payments;"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT receipt_no, amount FROM advance_credits;"),
              QStringList{"R-2505-0001|70000"});
    // Unlike a discount, an advance alone leaves the late fee uncharged.
    EXPECT_EQ(may(desk.ali).fine, Money());

    ReceiptRequest discountOnly = request();
    discountOnly.waivers = {{line(desk.ali, "Computer Fee"), rupees(50)}};
    EXPECT_EQ(record(discountOnly), QStringLiteral("R-2505-0002"));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM payments;"), QStringList{"0"});
    const Challan challan = may(desk.ali);
    EXPECT_EQ(challan.concessionTotal, rupees(50));
    // Gross Rs. 3,600 is the four lines including the Rs. 100 late fee this discount charged. Less
    // the Rs. 50 discount, that gives 3550.
    EXPECT_EQ(challan.netPayable, rupees(3550));
    EXPECT_EQ(challan.fine, rupees(100));

    // Two allocations to one line are stored as two rows of one payment.
    ReceiptRequest twoParts = request();
    twoParts.allocations = {{line(desk.ali, "Tuition Fee"), rupees(1500)},
                            {line(desk.ali, "Tuition Fee"), rupees(500)}};
    EXPECT_EQ(record(twoParts), QStringLiteral("R-2505-0003"));
    // Both allocations join to the one payment of 200000, which is their sum 150000 + 50000.
    EXPECT_EQ(rows("SELECT p.amount, a.amount FROM payment_allocations a"
                   " JOIN payments p ON p.id = a.payment_id ORDER BY a.id;"),
              (QStringList{"200000|150000", "200000|50000"}));
}

TEST_F(ReceiptTest, NumbersRestartEachMonthAndAreNeverGivenTwice) {
    // Recorded in August: every receipt below is dated on or before the day it is taken.
    desk.clock().setNow(QDateTime(QDate(2025, 8, 1), QTime(10, 0)));
    ReceiptRequest june = request(QDate(2025, 6, 2));
    june.advance = rupees(10);
    EXPECT_EQ(record(june), QStringLiteral("R-2506-0001"));
    // A backdated receipt is numbered within its own month; students share the sequence.
    ReceiptRequest backdated = request();
    backdated.advance = rupees(10);
    // The default request date, 15 May, numbers within May even though June has already been
    // numbered.
    EXPECT_EQ(record(backdated), QStringLiteral("R-2505-0001"));
    backdated.studentId = desk.sara;
    EXPECT_EQ(record(backdated), QStringLiteral("R-2505-0002"));

    // A voided receipt of another month that bears the next number of this one, and a
    // payment kept under the number after that, push the new receipt past both.
    database().execute(QStringLiteral(
        "INSERT INTO voided_receipts (receipt_no, student_id, student_name, gr_no, class_name,"
        " paid_on, method, detail, reason, voided_by, voided_at)"
        " VALUES ('R-2505-0003', 1, 'x', 'x', 'x', '2025-04-30', 'cash', '[]', 'x', 'x', 'x');"));
    // This payment is dated 1 April yet keeps a May-style number. It shows that any live row
    // holding a number blocks it, whatever its date.
    desk.pay(desk.challanOf(desk.bilal, 2025, 5).id, rupees(5), QDate(2025, 4, 1),
             QStringLiteral("R-2505-0004"));
    // 0003 is voided and 0004 is held by a payment, so the next free number is 0005.
    EXPECT_EQ(record(backdated), QStringLiteral("R-2505-0005"));
    // So does a number another connection has just written.
    {
        // The second connection sits in its own block, so it is closed before the next receipt is
        // recorded. The next receipt still has to see R-2505-0007.
        Database other = Database::open(database().path());
        other.execute(QStringLiteral("INSERT INTO advance_credits (student_id, receipt_no, amount,"
                                     " received_on) VALUES (?, 'R-2505-0007', 100,"
                                     " '2025-01-01');"),
                      desk.zara);
    }
    EXPECT_EQ(record(backdated), QStringLiteral("R-2505-0006"));
    // 0006 is free, but the next one, 0007, is already held by the other connection's credit, so
    // the receipt after it becomes 0008.
    EXPECT_EQ(record(backdated), QStringLiteral("R-2505-0008"));

    // A format without the month would repeat last month's numbers. It numbers every receipt
    // as one sequence, which starts after the nine numbers given so far, whatever their format.
    AppSettings::Fields plain = AppSettings().fields();
    plain.receiptNoFormat = QStringLiteral("R-{seq}");
    ReceiptRequest yearly = request(QDate(2025, 7, 1));
    yearly.advance = rupees(10);
    yearly.settings = AppSettings(plain);
    EXPECT_EQ(record(yearly), QStringLiteral("R-0010"));
    yearly.paidOn = QDate(2025, 8, 1);
    // August continues the same sequence instead of restarting.
    EXPECT_EQ(record(yearly), QStringLiteral("R-0011"));

    // Without a sequence there is no next number to move on to.
    plain.receiptNoFormat = QStringLiteral("R-{yy}{mm}");
    yearly.settings = AppSettings(plain);
    // The first receipt of August under a format without {seq} gets the bare month number.
    // Recording the same request again is refused rather than repeating it.
    EXPECT_EQ(record(yearly), QStringLiteral("R-2508"));
    EXPECT_EQ(refusal(yearly),
              QStringLiteral("The receipt number format has no {seq}, so this receipt would get "
                             "a number already given. Add {seq} to the receipt number format, "
                             "then record again."));
}

// The Ahmed family: Bilal (first child) and Hina.
TEST_F(ReceiptTest, AFamilyReceiptPaysSeveralChildrenUnderOneNumber) {
    // The family receipt from the desk is paid on 8 May. Bilal's and Hina's challans each get
    // their own payments row, and both rows share one number.
    FamilyReceiptRequest family = desk.ahmedReceipt();
    family.request.receivedBy = QStringLiteral("Imran");
    EXPECT_EQ(desk.record(family), QStringLiteral("R-2505-0001"));
    EXPECT_EQ(rows("SELECT c.challan_no, p.amount, p.receipt_no, p.paid_on FROM payments p"
                   " JOIN challans c ON c.id = p.challan_id ORDER BY c.challan_no;"),
              (QStringList{"QV-2505-0003|200000|R-2505-0001|2025-05-08",
                           "QV-2505-0004|120000|R-2505-0001|2025-05-08"}));
    // Money left over becomes an advance credit held for Hina.
    EXPECT_EQ(rows("SELECT student_id, receipt_no, amount FROM advance_credits;"),
              QStringList{QStringLiteral("%1|R-2505-0001|50000").arg(desk.hina)});
    EXPECT_EQ(rows("SELECT receipt_no, amount, given_on FROM payment_waivers;"),
              QStringList{"R-2505-0001|10000|2025-05-08"});
}

TEST_F(ReceiptTest, AFamilyReceiptTakesOnlyTheFamilysCharges) {
    // The base request pays Rs. 100 of Bilal's tuition under his family, with Bilal named for any
    // money left over.
    const qint64 bilalTuition = line(desk.bilal, "Tuition Fee");
    // A family with no students linked to it, used by the first case.
    database().execute(QStringLiteral("INSERT INTO families (name) VALUES ('Empty');"));
    const qint64 empty = database().lastInsertRowId();
    struct Case {
        const char* what;
        std::function<void(FamilyReceiptRequest&)> change;
        QString message;
    };
    const QList<Case> cases = {
        {"a family without children", [&](FamilyReceiptRequest& r) { r.familyId = empty; },
         "This family has no children linked."},
        {"a late fee of a challan that is gone",
         [&](FamilyReceiptRequest& r) {
             r.request.finePayments = {{99999, rupees(1)}};
         },
         "That challan no longer exists."},
        {"a charge of a child of another family",
         [&](FamilyReceiptRequest& r) {
             r.request.allocations << PaymentAllocation{line(desk.ali, "Exam Fee"), rupees(1)};
         },
         "One of these charges belongs to a child who is not in this family."},
        {"a late fee of a child of another family",
         [&](FamilyReceiptRequest& r) {
             r.request.fineWaivers = {{may(desk.sara).id, rupees(1)}};
         },
         "One of these charges belongs to a child who is not in this family."},
        {"money left over for a child of another family",
         [&](FamilyReceiptRequest& r) {
             r.request.advance = rupees(1);
             // Ali is not in the Ahmed family, so he cannot be chosen to hold money left over.
             r.advanceFor = desk.ali;
         },
         "Pick which child the money left over is held for."},
        {"a receipt dated tomorrow",
         [&](FamilyReceiptRequest& r) { r.request.paidOn = QDate(2025, 5, 16); }, afterToday},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // Designated initializers rebuild the family request for each case, so one case's change
        // never leaks into the next.
        FamilyReceiptRequest family{
            .familyId = desk.ahmedFamily,
            .advanceFor = desk.bilal,
            .request = {.allocations = {{bilalTuition, rupees(100)}}, .paidOn = QDate(2025, 5, 8)}};
        testCase.change(family);
        EXPECT_EQ(desk.refusal([&] { repository().recordFamilyReceipt(family); }),
                  testCase.message);
    }

    // Without money left over the child named for it plays no part.
    FamilyReceiptRequest family{
        .familyId = desk.ahmedFamily,
        .advanceFor = desk.ali,
        .request = {.allocations = {{bilalTuition, rupees(100)}}, .paidOn = QDate(2025, 5, 8)}};
    // The same request with Ali named is accepted, because there is no advance to place.
    EXPECT_EQ(desk.record(family), QStringLiteral("R-2505-0001"));

    // A child who moved to another family since the dialog opened is no longer the family's.
    database().execute(QStringLiteral("UPDATE students SET family_id = NULL WHERE id = ?;"),
                       desk.bilal);
    EXPECT_EQ(desk.refusal([&] { repository().recordFamilyReceipt(family); }),
              QStringLiteral("One of these charges belongs to a child who is not in this family."));
}

// The checker every fee test leans on has to see each kind of breach.
TEST_F(ReceiptTest, TheInvariantCheckerNamesEachBreach) {
    ReceiptRequest receipt = request();
    receipt.allocations = {{line(desk.ali, "Tuition Fee"), rupees(2000)}};
    // Paying the full Rs. 2,000 of tuition means a concession of even one paisa pushes paid beyond
    // the line's net.
    record(receipt);
    const QString challan = QString::number(may(desk.ali).id);
    const QString exam = QString::number(line(desk.ali, "Exam Fee"));
    struct Case {
        QString corruption;
        const char* breach;
    };
    const QList<Case> cases = {
        {"UPDATE payments SET amount = amount + 1;", "payment amount differs"},
        {"UPDATE challan_items SET concession = 1 WHERE description = 'Tuition Fee'"
         " AND challan_id = " +
             challan + ";",
         "line paid beyond its net"},
        {"UPDATE challans SET net_payable = net_payable + 1 WHERE id = " + challan + ";",
         "challan totals differ"},
        {"UPDATE challans SET fine = 1 WHERE id = " + challan + ";", "challan totals differ"},
        {"INSERT INTO advance_credits (student_id, amount, received_on) VALUES (1, 100,"
         " '2025-05-01'); INSERT INTO advance_refunds (credit_id, student_id, amount,"
         " refunded_on, reason, refunded_by) VALUES (last_insert_rowid(), 1, 200,"
         " '2025-05-02', 'x', 'x');",
         "advance remaining"},
        {"INSERT INTO challan_adjustments (kind, challan_no, student_id, student_name, gr_no,"
         " class_name, period_year, period_month, amount, detail, reason, done_by, done_at)"
         " VALUES ('cancelled', 'QV-2505-0001', 1, 'x', 'x', 'x', 2025, 5, 0, '[]', 'x', 'x',"
         " 'x');",
         "challan number used twice"},
        {"INSERT INTO payment_waivers (receipt_no, challan_item_id, amount, given_on)"
         " VALUES ('R-2505-0001', " +
             exam + ", 1, '2025-06-01');",
         "receipt number on rows of different dates"},
        {"INSERT INTO voided_receipts (receipt_no, student_id, student_name, gr_no, class_name,"
         " paid_on, method, detail, reason, voided_by, voided_at) VALUES ('R-2505-0001', 1,"
         " 'x', 'x', 'x', '2025-05-15', 'cash', '[]', 'x', 'x', 'x');",
         "voided receipt number on a live row"},
    };
    // The untouched, seeded data must show no breaches, or every case below would be meaningless.
    EXPECT_TRUE(FeeInvariants::breaches(database()).isEmpty());
    for (const Case& testCase : cases) {
        // Each corruption runs inside a transaction that is rolled back once the breaches are
        // read, so every case starts from clean data.
        database().execute(QStringLiteral("BEGIN;"));
        // Statements are split on "; ", so the two-statement advance case runs as two executes.
        // The last piece keeps its trailing semicolon.
        for (const QString& statement : testCase.corruption.split(QStringLiteral("; "))) {
            database().execute(statement);
        }
        const QStringList breaches = FeeInvariants::breaches(database());
        database().execute(QStringLiteral("ROLLBACK;"));
        // filter counts the breach lines that contain the expected text. On failure, the
        // corruption and every breach found are printed.
        EXPECT_EQ(breaches.filter(QString::fromUtf8(testCase.breach)).size(), 1)
            << testCase.corruption.toStdString() << "\n"
            << breaches.join(QLatin1Char('\n')).toStdString();
    }
}

// Ali billed March 2025 in session 2024-25 and April 2025 in 2025-26, paying under a receipt
// number format of the test's.
struct AliAcrossTwoSessions {
    // Adds the 2024-25 session, bills Ali for March in it, then restores the current session and
    // bills April there. Each bill call is expected to report one challan. The format is stored in
    // the settings that every pay call passes.
    explicit AliAcrossTwoSessions(const QString& format) {
        const Session current = school.session;
        older = school.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
        school.session = older;
        EXPECT_EQ(school.bill(2025, 3, AppSettings(), {school.ali}), 1);
        school.session = current;
        EXPECT_EQ(school.bill(2025, 4, AppSettings(), {school.ali}), 1);
        AppSettings::Fields fields = AppSettings().fields();
        fields.receiptNoFormat = format;
        settings = AppSettings(fields);
    }

    // Ali pays `amount` of his challan of the month, line by line; the receipt's number.
    QString pay(int month, const QDate& paidOn, Money amount) {
        ReceiptRequest request{.studentId = school.ali, .paidOn = paidOn, .settings = settings};
        const Challan challan = school.challanOf(school.ali, 2025, month);
        for (const ChallanItem& item : school.challans().itemsFor(challan.id)) {
            const Money part = std::min(item.balance(), amount);
            if (part > Money()) {
                request.allocations.append({*item.id, part});
                amount -= part;
            }
        }
        return school.challans().recordReceipt(request);
    }
    QString payMarchInFull(const QDate& paidOn) {
        // Passes the March challan's whole balance, so every line of it is cleared.
        return pay(3, paidOn, school.challanOf(school.ali, 2025, 3).balance());
    }

    testing::FixtureSchool school;
    Session older;
    AppSettings settings;
};

// A March challan of 2024-25 paid late, on 3 April, takes an April number; archiving the
// session takes that payment out of the live data, and the next receipt dated in April must
// still pass its number by. Under a format that numbers a whole year, or every receipt, as one
// sequence, so must it pass the numbers the archive holds of other months.
TEST(ReceiptNumbersAfterAnArchiveTest, ANumberTheArchiveHoldsIsNotGivenAgain) {
    struct Case {
        const char* format;
        // Of the payments on 5 March and 3 April, archived, then on 2 and 20 April.
        QStringList archived;
        QStringList live;
    };
    const Case cases[] = {
        {"R-{yy}{mm}-{seq}", {"R-2503-0001", "R-2504-0002"}, {"R-2504-0001", "R-2504-0003"}},
        {"R-{yyyy}-{seq}", {"R-2025-0001", "R-2025-0003"}, {"R-2025-0002", "R-2025-0004"}},
        {"R-{seq}", {"R-0001", "R-0003"}, {"R-0002", "R-0004"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.format);
        AliAcrossTwoSessions ali(QString::fromUtf8(test.format));
        ali.pay(3, QDate(2025, 3, 5), rupees(500));
        ali.pay(4, QDate(2025, 4, 2), rupees(500));
        ali.payMarchInFull(QDate(2025, 4, 3));
        const ArchivedSession archived = ali.school.archive(*ali.older.id);
        ali.pay(4, QDate(2025, 4, 20), rupees(500));

        // The archive file is opened read-only to read back the numbers it holds.
        Database file = Database::open(archived.filePath, Database::OpenMode::ReadOnly);
        EXPECT_EQ(testing::queryRows(file, QStringLiteral("SELECT receipt_no FROM payments"
                                                          " ORDER BY id;")),
                  test.archived);
        EXPECT_EQ(testing::queryRows(ali.school.database(), QStringLiteral("SELECT receipt_no"
                                                                           " FROM payments"
                                                                           " ORDER BY id;")),
                  test.live);
    }
}

// Under a format without "{seq}" a month has one number. Once the archive holds April's (paid
// on 3 April for the March challan of the archived session), the next receipt of April is
// refused as a second receipt of a month always is, never given that number again.
TEST(ReceiptNumbersAfterAnArchiveTest, AFormatWithoutSeqNeverGivesTheArchivedNumberAgain) {
    // Under this format, 3 April takes R-2504, and that number then leaves the live data with the
    // archive.
    AliAcrossTwoSessions ali(QStringLiteral("R-{yy}{mm}"));
    EXPECT_EQ(ali.payMarchInFull(QDate(2025, 4, 3)), QStringLiteral("R-2504"));
    ali.school.archive(*ali.older.id);
    // A second April receipt must throw. If it returns a number, the test fails.
    try {
        ali.pay(4, QDate(2025, 4, 20), rupees(500));
        ADD_FAILURE() << "a second receipt of April was numbered";
    } catch (const FeeWriteException& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The receipt number format has no {seq}, so this receipt would "
                                 "get a number already given. Add {seq} to the receipt number "
                                 "format, then record again."));
    }
    // The refused receipt must leave no payment behind.
    EXPECT_TRUE(testing::queryRows(ali.school.database(),
                                   QStringLiteral("SELECT receipt_no FROM payments;"))
                    .isEmpty());
    // May starts its own number.
    EXPECT_EQ(ali.pay(4, QDate(2025, 5, 2), rupees(500)), QStringLiteral("R-2505"));
}

// An archive recorded before the live data kept its numbers, whose file has not been read
// since, may hold any number of a day up to the one it was made on (here 10 April 2025): no
// receipt whose numbers run through such a day is numbered, an advance of 20 March included,
// which would otherwise get R-2503-0001 again. A receipt of May is numbered as ever.
TEST(ReceiptNumbersAfterAnArchiveTest, NoNumberAnArchiveNotYetReadMayHoldIsGiven) {
    // The March number is asserted first so that the archive is known to hold R-2503-0001.
    AliAcrossTwoSessions ali(QStringLiteral("R-{yy}{mm}-{seq}"));
    ASSERT_EQ(ali.payMarchInFull(QDate(2025, 3, 5)), QStringLiteral("R-2503-0001"));
    const ArchivedSession archived = ali.school.archive(*ali.older.id);
    // The helper makes the database treat the archive as unread, with 10 April as the day it was
    // made, as the comment above states.
    testing::forgetArchiveContents(ali.school.database(), archived,
                                   QStringLiteral("2025-04-10T10:00:00.000"),
                                   testing::Forgotten::everything);
    // Collects receipt numbers from both payments and advance credits, since an advance alone also
    // takes a number.
    const auto receipts = [&] {
        return testing::queryRows(ali.school.database(),
                                  QStringLiteral("SELECT receipt_no FROM payments UNION ALL"
                                                 " SELECT receipt_no FROM advance_credits;"));
    };

    // 20 March falls inside the archived session's months and 20 April falls before the archive
    // day, so both must be refused.
    for (const QDate& day : {QDate(2025, 3, 20), QDate(2025, 4, 20)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        ReceiptRequest advance{.studentId = ali.school.ali, .paidOn = day, .settings = ali.settings};
        advance.advance = rupees(500);
        // The expected message names the day in the program's date format and the archive's path
        // with the platform's separators.
        EXPECT_EQ(testing::refusalOf<FeeWriteException>(
                      [&] { ali.school.challans().recordReceipt(advance); }),
                  QStringLiteral("No receipt dated %1 can be numbered yet: the archive of the "
                                 "session 2024-25 may hold the numbers it would be given, and its "
                                 "file %2 has not been read. Put that file back in the program's "
                                 "folder, from a backup if need be, then close and reopen Nivora.")
                      .arg(Fmt::date(day), QDir::toNativeSeparators(archived.filePath)));
    }
    EXPECT_TRUE(receipts().isEmpty());
    // May lies after the archive day, so numbering starts there as usual at 0001.
    EXPECT_EQ(ali.pay(4, QDate(2025, 5, 2), rupees(500)), QStringLiteral("R-2505-0001"));
}

}  // namespace
}  // namespace nivora
