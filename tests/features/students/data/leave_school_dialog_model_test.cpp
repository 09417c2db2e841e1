/*
 * Tests the dialog model that records a student leaving school: it cancels later challans, writes
 * off part of the leaving month or older dues, refunds any held advance, and sets the student's
 * status, leaving date and note. The fixture's FeeDesk supplies a database with May challans
 * already billed, named students and a clock, and an AppScope is built from them. Each test builds
 * a model through leaving(), which sets the last day before calling load(), and checks the
 * later-challan rows, their notes and locks, and the summary texts. It then sets reason, note and
 * amounts, picks an approver, calls save(), and verifies the stored rows and the fee invariants.
 * Refusals must leave a snapshot of every table unchanged.
 */
#include "features/students/data/leave_school_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::FeeSnapshot;
using testing::rupees;
using Model = LeaveSchoolDialogModel;

class LeaveSchoolDialogModelTest : public ::testing::Test {
protected:
    // The last day is set before load(), which builds the later rows and texts for that day; after
    // changing the day, load() must be called again.
    std::unique_ptr<Model> leaving(qint64 studentId, const QDate& lastDay) {
        auto model = std::make_unique<Model>(scope.core(), scope.students(), scope.fees(),
                                             desk.student(studentId));
        model->setLastDay(lastDay);
        model->load();
        return model;
    }
    // Pays at the counter without a late fee.
    void payAtCounter(qint64 studentId, const char* description, Money amount, int month) {
        ReceiptRequest receipt = FeeDesk::request(studentId);
        receipt.allocations = {
            {desk.line(studentId, QString::fromUtf8(description), month), amount}};
        receipt.settings = AppSettings();
        desk.record(receipt);
    }
    // Rows of the fee tables and students as strings, for whole before-and-after comparisons.
    QStringList everything() { return FeeSnapshot::withStudents(desk.database()).rows; }
    static QString refusal(const std::function<void()>& save) {
        return testing::refusalOf<AppException>(save);
    }
    // Joins label, note and a locked marker for each later row, so a single list comparison checks
    // all three.
    static QStringList labels(const Model& model) {
        QStringList texts;
        for (const Model::LaterRow& row : model.laterRows()) {
            texts << row.label + QStringLiteral(" | ") + row.note +
                         (row.locked ? QStringLiteral(" | locked") : QString());
        }
        return texts;
    }

    // Declared before scope because members are built in declaration order and scope is built from
    // the desk.
    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

TEST_F(LeaveSchoolDialogModelTest, LeavingWritesOffPartOfTheMonthCancelsLaterOnesAndRefunds) {
    desk.bill(2025, 6);
    desk.bill(2025, 7);
    // Rs. 700 held as advance, and Rs. 200 paid on July's tuition at the counter.
    desk.advance(desk.bilal, rupees(700), QDate(2025, 5, 20), QStringLiteral("R-A"));
    payAtCounter(desk.bilal, "Tuition Fee", rupees(200), 7);
    const Challan june = desk.challanOf(desk.bilal, 2025, 6);
    const Challan july = desk.challanOf(desk.bilal, 2025, 7);

    const auto model = leaving(desk.bilal, QDate(2025, 5, 25));
    EXPECT_EQ(model->title(), QStringLiteral("Bilal Ahmed is leaving"));
    EXPECT_EQ(model->primaryText(), QStringLiteral("Mark as left"));
    // June can be cancelled; July is locked by the counter payment on it, and its note tells the
    // clerk how to unlock it.
    EXPECT_EQ(labels(*model),
              (QStringList{QStringLiteral("Cancel June 2025  \u00b7  ") + june.challanNo +
                               QStringLiteral("  \u00b7  Rs. 2,000/- | "),
                           QStringLiteral("Cancel July 2025  \u00b7  ") + july.challanNo +
                               QStringLiteral("  \u00b7  Rs. 2,500/- | Rs. 200/- was paid on it "
                                              "over the counter. Void that receipt first to "
                                              "cancel it. | locked")}));
    // Only unlocked later challans start ticked.
    EXPECT_EQ(model->cancelIds(), QSet<qint64>{june.id});
    EXPECT_TRUE(model->asksWriteOff());
    // May is the leaving month: its Rs. 3,500 is kept, not cancelled, and can be partly forgiven.
    EXPECT_EQ(model->leavingMonthText(),
              QStringLiteral("May 2025  \u00b7  ") + desk.may(desk.bilal).challanNo +
                  QStringLiteral("  \u00b7  Rs. 3,500/- still owed. It is kept; forgive part of "
                                 "it if they left early in the month."));
    EXPECT_EQ(model->earlierText(), QStringLiteral("Nothing owed."));
    EXPECT_EQ(model->advanceText(), QStringLiteral("Refund the Rs. 700/- held"));
    // A challan paid at the counter cannot be ticked.
    model->setCancelled(july.id, true);
    EXPECT_EQ(model->cancelIds(), QSet<qint64>{june.id});

    // Forgiving Rs. 1,500 of May's Rs. 3,500 leaves a balance of Rs. 2,000.
    model->writeOffText = QStringLiteral("1,500");
    model->refundMethod = PaymentMethod::bankTransfer;
    // The note is stored trimmed.
    model->note = QStringLiteral(" Moved to Lahore ");
    model->reason = QStringLiteral("Family moved");
    desk.chooseOwner(model->approval());
    model->save();

    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    EXPECT_TRUE(model->isRecorded());
    EXPECT_EQ(desk.may(desk.bilal).balance(), rupees(2000));
    // Amounts are in paisa: June's cancellation is 200000 and May's write-off 150000, both
    // carrying the reason and the approving owner's id.
    EXPECT_EQ(desk.rows("SELECT kind, period_month, amount, reason, done_by, approver_id"
                        " FROM challan_adjustments ORDER BY id;"),
              (QStringList{
                  QStringLiteral("cancelled|6|200000|Family moved|Nadia|%1").arg(desk.owner),
                  QStringLiteral("written_off|5|150000|Family moved|Nadia|%1").arg(desk.owner)}));
    // May and the locked July remain; only June is gone.
    EXPECT_EQ(desk.challans().forStudent(desk.bilal).size(), 2);
    // The whole Rs. 700 advance is refunded, as 70000 paisa, by the chosen bank transfer.
    EXPECT_EQ(desk.rows("SELECT amount, method, reason, refunded_by FROM advance_refunds;"),
              QStringList{"70000|bank_transfer|Family moved|Nadia"});
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT status, left_on, leaving_note FROM students"
                                       " WHERE id = %1;")
                            .arg(desk.bilal)),
              QStringList{"left|2025-05-25|Moved to Lahore"});
    // A second press once recorded writes nothing more.
    const QStringList after = everything();
    // Once recorded, a second save leaves every row as it was.
    model->save();
    EXPECT_EQ(everything(), after);
}

TEST_F(LeaveSchoolDialogModelTest, CancellingAChallanDrawnFromTheAdvanceRaisesTheRefund) {
    // 4,000 held: May takes 3,500, June the remaining 500.
    ReceiptRequest ahead = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    ahead.advance = rupees(4000);
    desk.record(ahead);
    for (const int month : {6, 7, 8}) {
        desk.bill(2025, month);
    }
    ReceiptRequest discount = FeeDesk::request(desk.ali);
    // A counter discount on July's Computer Fee locks July, and the counter payment locks August.
    discount.waivers = {{desk.line(desk.ali, QStringLiteral("Computer Fee"), 7), rupees(100)}};
    desk.record(discount);
    payAtCounter(desk.ali, "Tuition Fee", rupees(100), 8);

    const auto model = leaving(desk.ali, QDate(2025, 5, 20));
    const QList<Model::LaterRow> rows = model->laterRows();
    ASSERT_EQ(rows.size(), 3);
    // June drew Rs. 500 of the advance, so cancelling it puts that back and raises the refund.
    EXPECT_EQ(rows.at(0).note, QStringLiteral("Rs. 500/- it was paid from the advance goes back "
                                              "into it."));
    EXPECT_FALSE(rows.at(0).locked);
    EXPECT_EQ(rows.at(1).note, QStringLiteral("Rs. 100/- was given off it at the counter. Void "
                                              "that receipt first to cancel it."));
    EXPECT_TRUE(rows.at(1).locked);
    EXPECT_TRUE(rows.at(2).locked);
    EXPECT_EQ(model->cancelIds(), QSet<qint64>{rows.at(0).challan.challan.id});
    EXPECT_EQ(model->leavingMonthText(), QStringLiteral("May 2025  \u00b7  ") +
                                             desk.may(desk.ali).challanNo +
                                             QStringLiteral("  \u00b7  paid in full."));
    EXPECT_FALSE(model->asksWriteOff());
    // The advance after leaving is the Rs. 500 returned by June, since May used the rest.
    EXPECT_EQ(model->advanceAfter(), rupees(500));
    EXPECT_TRUE(model->movesMoney());

    // Unticked, nothing comes back, so nothing is refunded and no approval is needed.
    model->setCancelled(rows.at(0).challan.challan.id, false);
    EXPECT_EQ(model->advanceText(), QStringLiteral("None held."));
    EXPECT_FALSE(model->movesMoney());

    // An earlier last day turns May into a later month, ticked with what it drew; June, which
    // the clerk unticked to keep, stays unticked until ticked again.
    model->setLastDay(QDate(2025, 4, 10));
    model->load();
    const QList<Model::LaterRow> earlier = model->laterRows();
    ASSERT_EQ(earlier.size(), 4);
    EXPECT_EQ(model->cancelIds(), QSet<qint64>{earlier.at(0).challan.challan.id});
    EXPECT_EQ(model->advanceAfter(), rupees(3500));
    // Ticking June again adds its Rs. 500, for the full Rs. 4,000.
    model->setCancelled(rows.at(0).challan.challan.id, true);
    EXPECT_EQ(model->cancelIds().size(), 2);
    EXPECT_EQ(model->advanceAfter(), rupees(4000));
    EXPECT_EQ(model->leavingMonthText(), QStringLiteral("No challan raised for it."));

    model->reason = QStringLiteral("Never joined");
    desk.chooseOwner(model->approval());
    // April has no challan, so nothing is written off. July and August stay locked, and the Rs.
    // 4,000 refund, 400000 paisa, goes out by cash because no method was chosen.
    model->save();
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    EXPECT_EQ(desk.challans().forStudent(desk.ali).size(), 2);
    EXPECT_EQ(desk.rows("SELECT amount, method FROM advance_refunds;"), QStringList{"400000|cash"});
}

TEST_F(LeaveSchoolDialogModelTest, TheWriteOffIsReadAsATypedAmountAndRefusedWhenItIsNone) {
    // Typed write-off text with its amount in paisa and the sentence save refuses it with. Text
    // that is not an amount reads as zero; an empty box is zero with no refusal.
    const struct {
        const char* typed;
        qint64 paisa;
        const char* problem;
    } cases[] = {
        {"1,500", 150000, nullptr},
        {"12.50", 1250, nullptr},
        {" Rs 12.5 ", 0,
         "The write-off, \"Rs 12.5\", is not an amount. Type rupees, such as 1500 "
         "or 1250.50."},
        {"", 0, nullptr},
        {"1e3", 0,
         "The write-off, \"1e3\", is not an amount. Type rupees, such as 1500 or "
         "1250.50."},
        {"99999999999999999999", 0,
         "The write-off is more than Rs. 1,000,000,000/-, the most an amount box takes."},
        {"nan", 0,
         "The write-off, \"nan\", is not an amount. Type rupees, such as 1500 or 1250.50."},
        {"inf", 0,
         "The write-off, \"inf\", is not an amount. Type rupees, such as 1500 or 1250.50."},
        {"-5", 0, "The write-off cannot be below zero."},
    };
    const QStringList before = everything();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        const auto model = leaving(desk.ali, QDate(2025, 5, 25));
        model->writeOffText = QString::fromUtf8(each.typed);
        EXPECT_EQ(model->writeOffAmount(), Money(each.paisa));
        // Save is tried only for refused text, with a reason and approver so that only the amount
        // can be the cause.
        if (each.problem != nullptr) {
            model->reason = QStringLiteral("Left early");
            desk.chooseOwner(model->approval());
            EXPECT_EQ(refusal([&] { model->save(); }), QString::fromUtf8(each.problem));
        }
    }
    // No case above wrote anything.
    EXPECT_EQ(everything(), before);

    // More than the leaving month still owes, or a write-off with no challan for the month.
    const auto tooMuch = leaving(desk.ali, QDate(2025, 5, 25));
    // One paisa more than May's Rs. 3,500 is refused.
    tooMuch->writeOffText = QStringLiteral("3500.01");
    tooMuch->reason = QStringLiteral("Left early");
    desk.chooseOwner(tooMuch->approval());
    EXPECT_EQ(refusal([&] { tooMuch->save(); }),
              QStringLiteral("That is more than the Rs. 3,500/- still owed for the month they "
                             "leave."));
    // No challan is raised for September, so the month owes Rs. 0 and any write-off is too much.
    const auto noMonth = leaving(desk.ali, QDate(2025, 9, 2));
    noMonth->writeOffText = QStringLiteral("500");
    noMonth->reason = QStringLiteral("Left early");
    desk.chooseOwner(noMonth->approval());
    EXPECT_EQ(refusal([&] { noMonth->save(); }),
              QStringLiteral("That is more than the Rs. 0/- still owed for the month they "
                             "leave."));
    EXPECT_EQ(everything(), before);
}

TEST_F(LeaveSchoolDialogModelTest, ABlankReasonOrAWrongPinLeavesEveryTableAsItWas) {
    // A held advance is ticked for refund, so this leaving moves money and needs approval.
    desk.advance(desk.ali, rupees(700), QDate(2025, 5, 2), QStringLiteral("R-A"));
    const QStringList before = everything();
    const auto model = leaving(desk.ali, QDate(2025, 5, 25));
    // The advance starts ticked for a refund, so money moves.
    ASSERT_TRUE(model->movesMoney());
    // The checks run in order: a blank reason first, then a missing approver, then a wrong PIN.
    model->reason = QStringLiteral("   ");
    EXPECT_EQ(refusal([&] { model->save(); }),
              QStringLiteral("Say why, for the record of what was cancelled."));
    model->reason = QStringLiteral("Family moved");
    EXPECT_EQ(refusal([&] { model->save(); }), QStringLiteral("Pick who is approving this."));
    desk.chooseOwner(model->approval());
    model->approval().setPin(QStringLiteral("1234"));
    EXPECT_EQ(refusal([&] { model->save(); }),
              QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                             "minutes."));
    // The wrong PIN is cleared from the approval and nothing is recorded.
    EXPECT_TRUE(model->approval().pin().isEmpty());
    EXPECT_FALSE(model->isRecorded());
    EXPECT_EQ(everything(), before);
}

TEST_F(LeaveSchoolDialogModelTest, AStudentWithNothingToSettleLeavesWithoutAPin) {
    // Zara's class has no fees, so she has no challan and no advance.
    const auto model = leaving(desk.zara, QDate(2025, 5, 25));
    EXPECT_TRUE(model->laterRows().isEmpty());
    EXPECT_EQ(model->leavingMonthText(), QStringLiteral("No challan raised for it."));
    EXPECT_EQ(model->earlierText(), QStringLiteral("Nothing owed."));
    EXPECT_EQ(model->advanceText(), QStringLiteral("None held."));
    EXPECT_FALSE(model->movesMoney());
    // The status picked changes the button's wording.
    model->status = StudentStatus::struckOff;
    EXPECT_EQ(model->primaryText(), QStringLiteral("Mark as struck off"));
    // A note of only spaces is stored as NULL, as the students row shows.
    model->note = QStringLiteral("   ");
    const QStringList fees = FeeSnapshot::of(desk.database()).rows;
    // No approver is picked: with no money moving, save needs no PIN.
    model->save();
    // Only the students row changes; every fee row is as it was.
    EXPECT_EQ(FeeSnapshot::of(desk.database()).rows, fees);
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT status, left_on, leaving_note FROM students"
                                       " WHERE id = %1;")
                            .arg(desk.zara)),
              QStringList{"struck_off|2025-05-25|NULL"});
}

TEST_F(LeaveSchoolDialogModelTest, EarlierDuesAreOfferedForWritingOff) {
    desk.bill(2025, 6);
    // With June billed and a last day in June, May's unpaid Rs. 3,500 counts as an earlier due.
    const auto model = leaving(desk.ali, QDate(2025, 6, 12));
    EXPECT_TRUE(model->hasEarlierDues());
    EXPECT_EQ(model->earlierText(),
              QStringLiteral("Write off the Rs. 3,500/- still owed across 1 month"));
    // Writing off earlier dues clears May's balance, while the leaving month June keeps its Rs.
    // 2,500.
    model->writeOffEarlier = true;
    model->reason = QStringLiteral("Hardship");
    desk.chooseOwner(model->approval());
    model->save();
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    EXPECT_EQ(desk.may(desk.ali).balance(), Money());
    EXPECT_EQ(desk.challanOf(desk.ali, 2025, 6).balance(), rupees(2500));
}

}  // namespace
}  // namespace nivora
