#include "features/fees/data/challan_repository.h"

#include "core/security/verified_approval.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

QList<qint64> idsOf(const QList<LeavingChallan>& challans) {
    QList<qint64> ids;
    for (const LeavingChallan& leaving : challans) {
        ids.append(leaving.challan.id);
    }
    return ids;
}

class LeavingTest : public ::testing::Test {
protected:
    ChallanRepository& repository() { return desk.challans(); }

    // May to August billed for everyone.
    void billThroughAugust() {
        for (const int month : {6, 7, 8}) {
            desk.bill(2025, month);
        }
    }

    LeavingPlan plan(qint64 studentId, const QDate& leftOn) const {
        return LeavingPlan{.studentId = studentId,
                           .status = StudentStatus::left,
                           .leftOn = leftOn,
                           .reason = QStringLiteral(" Family moved ")};
    }

    void leave(const LeavingPlan& plan) {
        repository().leaveSchool(plan, desk.approval());
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }

    // Paid without a late fee, so a challan asks for its lines alone.
    void payAtCounter(qint64 studentId, const char* description, Money amount, int month = 5) {
        ReceiptRequest receipt = FeeDesk::request(studentId);
        receipt.allocations = {
            {desk.line(studentId, QString::fromUtf8(description), month), amount}};
        receipt.settings = AppSettings();
        desk.record(receipt);
    }

    FeeDesk desk;
};

TEST_F(LeavingTest, ThePictureSplitsTheChallansAroundTheLeavingMonth) {
    billThroughAugust();
    payAtCounter(desk.ali, "Tuition Fee", rupees(2000), 7);
    desk.advance(desk.ali, rupees(700), QDate(2025, 5, 14), QStringLiteral("R-A"));

    const LeavingPicture picture = repository().leavingPicture(desk.ali, QDate(2025, 6, 15));

    const Challan july = desk.challanOf(desk.ali, 2025, 7);
    EXPECT_EQ(idsOf(picture.later), (QList<qint64>{july.id, desk.challanOf(desk.ali, 2025, 8).id}));
    EXPECT_EQ(picture.later.first().cash, rupees(2000));
    ASSERT_TRUE(picture.leavingMonth);
    EXPECT_EQ(picture.leavingMonth->challan.id, desk.challanOf(desk.ali, 2025, 6).id);
    EXPECT_EQ(picture.earlier, QList<Challan>{desk.may(desk.ali)});
    EXPECT_EQ(picture.earlierDues(), rupees(3500));
    EXPECT_EQ(picture.advance, rupees(700));

    // An earlier challan counts only while something is owed on it.
    payAtCounter(desk.bilal, "Tuition Fee", rupees(2000));
    payAtCounter(desk.bilal, "Exam Fee", rupees(1200));
    payAtCounter(desk.bilal, "Sports Fee", rupees(300));
    EXPECT_TRUE(repository().leavingPicture(desk.bilal, QDate(2025, 6, 15)).earlier.isEmpty());
}

TEST_F(LeavingTest, APlanMovingNoMoneyOnlyTakesTheStudentOffTheRoll) {
    LeavingPlan quiet = plan(desk.ali, QDate(2025, 5, 31));
    quiet.reason.clear();
    quiet.status = StudentStatus::struckOff;
    quiet.note = QStringLiteral("  Unpaid fees  ");
    const QStringList fees = desk.rows("SELECT * FROM challan_balances;");

    repository().leaveSchool(quiet);

    EXPECT_EQ(desk.rows("SELECT * FROM challan_balances;"), fees);
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT status, left_on, leaving_note FROM students"
                                       " WHERE id = %1;")
                            .arg(desk.ali)),
              QStringList{"struck_off|2025-05-31|Unpaid fees"});
}

TEST_F(LeavingTest, CancelledMonthsGiveBackTheirAdvanceWhichIsRefundedInTheSameStep) {
    // 4,000 held: May takes 3,500, June the remaining 500.
    ReceiptRequest ahead = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    ahead.advance = rupees(4000);
    desk.record(ahead);
    billThroughAugust();
    const LeavingPicture picture = repository().leavingPicture(desk.ali, QDate(2025, 5, 20));
    ASSERT_EQ(picture.advance, Money());
    LeavingPlan settle = plan(desk.ali, QDate(2025, 5, 20));
    for (const LeavingChallan& later : picture.later) {
        settle.cancelIds.insert(later.challan.id);
    }
    settle.refund = picture.advance + picture.later.first().drawn;
    settle.refundMethod = PaymentMethod::bankTransfer;
    ASSERT_EQ(settle.refund, rupees(500));

    leave(settle);

    EXPECT_EQ(repository().forStudent(desk.ali), QList<Challan>{desk.may(desk.ali)});
    EXPECT_EQ(repository().advanceBalanceFor(desk.ali), Money());
    EXPECT_EQ(desk.rows("SELECT kind, period_month, reason, done_by FROM challan_adjustments"
                        " ORDER BY id;"),
              (QStringList{"cancelled|6|Family moved|Nadia", "cancelled|7|Family moved|Nadia",
                           "cancelled|8|Family moved|Nadia"}));
    EXPECT_EQ(desk.rows("SELECT amount, method, reason, refunded_by FROM advance_refunds;"),
              QStringList{"50000|bank_transfer|Family moved|Nadia"});
    EXPECT_EQ(desk.student(desk.ali).status(), StudentStatus::left);
}

TEST_F(LeavingTest, AWriteOffTakesTheOpenLinesInOrderAndLeavesPaymentsAlone) {
    // Bilal's May: Tuition 2,000 net with 1,000 paid, Exam 1,200 with 400 paid, Sports 300.
    payAtCounter(desk.bilal, "Tuition Fee", rupees(1000));
    payAtCounter(desk.bilal, "Exam Fee", rupees(400));
    const QStringList payments = desk.rows("SELECT * FROM payments ORDER BY id;");
    LeavingPlan settle = plan(desk.bilal, QDate(2025, 5, 25));
    settle.writeOffNow = rupees(1200);

    leave(settle);

    const Challan may = desk.may(desk.bilal);
    EXPECT_EQ(may.balance(), rupees(900));
    EXPECT_EQ(may.concessionTotal, rupees(500 + 1200));
    EXPECT_EQ(desk.rows("SELECT description, concession FROM challan_items WHERE challan_id = " +
                        QString::number(may.id) + " ORDER BY id;"),
              (QStringList{"Tuition Fee|150000", "Exam Fee|20000", "Sports Fee|0"}));
    EXPECT_EQ(desk.rows("SELECT kind, challan_no, amount, detail FROM challan_adjustments;"),
              QStringList{"written_off|" + may.challanNo +
                          "|120000|[\"Tuition Fee  \u00B7  Rs. 1,000/-\","
                          "\"Exam Fee  \u00B7  Rs. 200/-\"]"});
    EXPECT_EQ(desk.rows("SELECT * FROM payments ORDER BY id;"), payments);

    // Writing off the rest of what is owed leaves the month paid.
    LeavingPlan rest = plan(desk.hina, QDate(2025, 5, 25));
    rest.writeOffNow = desk.may(desk.hina).balance();
    rest.writeOffEarlier = true;
    leave(rest);
    EXPECT_EQ(desk.may(desk.hina).balance(), Money());
}

TEST_F(LeavingTest, WritingOffEarlierMonthsClearsEachOldestFirst) {
    desk.bill(2025, 6);
    payAtCounter(desk.ali, "Tuition Fee", rupees(500));
    LeavingPlan settle = plan(desk.ali, QDate(2025, 7, 3));
    settle.writeOffEarlier = true;

    leave(settle);

    EXPECT_EQ(desk.may(desk.ali).balance(), Money());
    EXPECT_EQ(desk.challanOf(desk.ali, 2025, 6).balance(), Money());
    EXPECT_EQ(desk.rows("SELECT period_month, amount FROM challan_adjustments ORDER BY id;"),
              (QStringList{"5|300000", "6|250000"}));
}

TEST_F(LeavingTest, RefusalsWriteNothing) {
    billThroughAugust();
    payAtCounter(desk.ali, "Tuition Fee", rupees(2000), 7);
    const Challan may = desk.may(desk.ali);
    const Challan july = desk.challanOf(desk.ali, 2025, 7);
    const Challan august = desk.challanOf(desk.ali, 2025, 8);
    const QDate june15(2025, 6, 15);

    const auto changed = [&](auto change) {
        LeavingPlan changedPlan = plan(desk.ali, june15);
        change(changedPlan);
        return changedPlan;
    };
    const struct {
        LeavingPlan plan;
        QString message;
    } cases[] = {
        {changed([](LeavingPlan& p) { p.status = StudentStatus::active; }),
         QStringLiteral("Choose how they left.")},
        {changed([&](LeavingPlan& p) {
             p.cancelIds = {august.id};
             p.reason = QStringLiteral("  ");
         }),
         QStringLiteral(
             "Cancelling, writing off or refunding needs a reason and someone to approve it.")},
        {changed([&](LeavingPlan& p) {
             p.cancelIds = {august.id, may.id};
         }),
         QStringLiteral("Only challans for months after they leave can be cancelled.")},
        {changed([&](LeavingPlan& p) { p.cancelIds = {july.id}; }),
         july.challanNo + QStringLiteral(" has Rs. 2,000/- paid on it over the counter. Void "
                                         "that receipt first if it was a mistake, or keep the "
                                         "challan.")},
        {changed([](LeavingPlan& p) { p.writeOffNow = Money::fromRupees(2501); }),
         QStringLiteral("That is more than the Rs. 2,500/- still owed for the month they leave.")},
        {changed([](LeavingPlan& p) {
             p.leftOn = QDate(2025, 9, 2);
             p.writeOffNow = Money::fromRupees(500);
         }),
         QStringLiteral("That is more than the Rs. 0/- still owed for the month they leave.")},
        // Refused inside the transaction, after the cancellation gave 0 back.
        {changed([&](LeavingPlan& p) {
             p.cancelIds = {august.id};
             p.refund = Money(1);
         }),
         QStringLiteral("That is more than the Rs. 0/- advance held.")},
        {changed([](LeavingPlan& p) { p.studentId = 999999; }),
         QStringLiteral("That student no longer exists.")},
    };
    const QStringList students = desk.rows("SELECT * FROM students ORDER BY id;");
    for (const auto& refused : cases) {
        EXPECT_EQ(desk.refusal([&] { repository().leaveSchool(refused.plan, desk.approval()); }),
                  refused.message);
    }
    // Money moving without an approval is refused like a missing reason.
    EXPECT_EQ(
        desk.refusal([&] {
            repository().leaveSchool(changed([&](LeavingPlan& p) { p.cancelIds = {august.id}; }));
        }),
        QStringLiteral(
            "Cancelling, writing off or refunding needs a reason and someone to approve it."));
    EXPECT_EQ(desk.rows("SELECT * FROM students ORDER BY id;"), students);
}

class PassOutTest : public LeavingTest {};

TEST_F(PassOutTest, LaterMonthsAreCancelledUnlessPaidAtTheCounter) {
    billThroughAugust();
    // Sara leaves first, so Ali alone is passed out.
    LeavingPlan sara = plan(desk.sara, QDate(2025, 5, 31));
    sara.reason.clear();
    repository().leaveSchool(sara);
    payAtCounter(desk.ali, "Tuition Fee", rupees(2000), 7);
    const QList<Challan> kept{desk.may(desk.ali), desk.challanOf(desk.ali, 2025, 6),
                              desk.challanOf(desk.ali, 2025, 7)};
    const QDate june20(2025, 6, 20);
    const PassOutResult expected{.passed = 1, .cancelled = 1, .kept = 1};
    ASSERT_EQ(repository().passOutPreview(desk.classOne, june20), expected);

    EXPECT_EQ(repository().passOutClass(desk.classOne, june20, QStringLiteral(" Finished "),
                                        desk.approval()),
              expected);

    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    EXPECT_EQ(repository().forStudent(desk.ali), kept);
    EXPECT_EQ(repository().forStudent(desk.sara).size(), 4);
    EXPECT_EQ(desk.rows("SELECT student_name, period_month, reason, done_by FROM"
                        " challan_adjustments ORDER BY id;"),
              QStringList{"Ali Raza|8|Finished|Nadia"});
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT status, left_on FROM students WHERE class_id = %1"
                                       " ORDER BY id;")
                            .arg(desk.classOne)),
              (QStringList{"passed_out|2025-06-20", "left|2025-05-31"}));

    // Nobody is left to pass out, so a second pass-out changes nothing.
    const QStringList before = desk.rows("SELECT * FROM students ORDER BY id;");
    EXPECT_EQ(repository().passOutClass(desk.classOne, june20, QString()), PassOutResult{});
    EXPECT_EQ(desk.rows("SELECT * FROM students ORDER BY id;"), before);
}

TEST_F(PassOutTest, AChallanDiscountedAtTheCounterIsKeptLikeOnePaidThere) {
    billThroughAugust();
    const Challan august = desk.challanOf(desk.ali, 2025, 8);
    ReceiptRequest discount = FeeDesk::request(desk.ali);
    discount.waivers = {{desk.line(desk.ali, QStringLiteral("Computer Fee"), 8), rupees(100)}};
    const QString number = desk.record(discount);
    // The picture tells the discount apart from money paid, so the dialog can keep it.
    const LeavingChallan shown =
        repository().leavingPicture(desk.ali, QDate(2025, 6, 15)).later.constLast();
    EXPECT_EQ(shown.challan.id, august.id);
    EXPECT_EQ(shown.discounted, rupees(100));
    EXPECT_EQ(shown.cash, Money());

    LeavingPlan leaving = plan(desk.ali, QDate(2025, 6, 15));
    leaving.cancelIds = {august.id};
    EXPECT_EQ(desk.refusal([&] { repository().leaveSchool(leaving, desk.approval()); }),
              august.challanNo +
                  QStringLiteral(" has Rs. 100/- given off it at the counter on "
                                 "receipt ") +
                  number +
                  QStringLiteral(". Void that receipt first if it was a mistake, or "
                                 "keep the challan."));

    // Ali's July and Sara's July and August go; Ali's August stays with its discount.
    const PassOutResult expected{.passed = 2, .cancelled = 3, .kept = 1};
    ASSERT_EQ(repository().passOutPreview(desk.classOne, QDate(2025, 6, 20)), expected);
    EXPECT_EQ(repository().passOutClass(desk.classOne, QDate(2025, 6, 20),
                                        QStringLiteral("Finished"), desk.approval()),
              expected);
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    EXPECT_EQ(desk.challanOf(desk.ali, 2025, 8).concessionTotal, rupees(100));
}

TEST_F(PassOutTest, InactiveStudentsStayAndCancellingNeedsAnApproval) {
    desk.bill(2025, 6);
    EXPECT_EQ(desk.refusal([&] {
        repository().passOutClass(desk.classTwo, QDate(2025, 5, 31), QStringLiteral("Done"));
    }),
              QStringLiteral("Cancelling challans needs a reason and someone to approve it."));

    EXPECT_EQ(repository().passOutClass(desk.classTwo, QDate(2025, 6, 30), QString()),
              (PassOutResult{.passed = 2}));
    EXPECT_EQ(desk.student(desk.omar).status(), StudentStatus::inactive);
    EXPECT_EQ(desk.student(desk.hina).status(), StudentStatus::passedOut);
}

}  // namespace
}  // namespace nivora
