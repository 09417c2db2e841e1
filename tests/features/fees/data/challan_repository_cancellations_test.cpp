#include "features/fees/data/challan_repository.h"

#include "core/fmt.h"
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

class CancelTest : public ::testing::Test {
protected:
    ChallanRepository& repository() { return desk.challans(); }

    void cancel(qint64 challanId, const QString& reason = QStringLiteral(" Billed twice ")) {
        repository().cancelChallan(challanId, reason, desk.approval());
        FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
    }

    // Ali holds 5,000: May takes 3,500 of it, June the other 1,500.
    void aliPaysAheadAndJuneIsBilled() {
        ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
        advance.advance = rupees(5000);
        desk.record(advance);
        desk.bill(2025, 6);
    }

    FeeDesk desk;
};

TEST_F(CancelTest, ADrawnChallanGoesAndItsAdvanceComesBackUnderALoggedNumber) {
    aliPaysAheadAndJuneIsBilled();
    const Challan june = desk.challanOf(desk.ali, 2025, 6);
    ASSERT_EQ(june.paid, rupees(1500));
    ASSERT_EQ(repository().advanceBalanceFor(desk.ali), Money());

    cancel(june.id);

    EXPECT_FALSE(repository().byId(june.id));
    EXPECT_EQ(repository().advanceBalanceFor(desk.ali), rupees(1500));
    EXPECT_EQ(desk.may(desk.ali).paid, rupees(3500));
    const Student ali = desk.student(desk.ali);
    const QStringList logged{"cancelled",
                             june.challanNo,
                             QString::number(desk.ali),
                             "Ali Raza",
                             ali.grNo(),
                             "One - A",
                             "2025",
                             "6",
                             "250000",
                             "[\"Tuition Fee  \u00B7  Rs. 2,000/-\",\"Computer Fee  \u00B7  "
                             "Rs. 500/-\"]",
                             "Billed twice",
                             "Nadia",
                             QString::number(desk.owner),
                             Fmt::stamp(desk.clock())};
    EXPECT_EQ(desk.rows("SELECT kind, challan_no, student_id, student_name, gr_no, class_name,"
                        " period_year, period_month, amount, detail, reason, done_by,"
                        " approver_id, done_at FROM challan_adjustments;"),
              QStringList{logged.join(QLatin1Char('|'))});

    // The month counts as unbilled again, under a new number; the old one is never reused.
    desk.students().promote(desk.classOne, desk.classTwo);
    ASSERT_EQ(desk.bill(2025, 6, AppSettings(), {desk.ali}), 1);
    const Challan again = desk.challanOf(desk.ali, 2025, 6);
    EXPECT_NE(again.challanNo, june.challanNo);
    EXPECT_EQ(desk.rows("SELECT class_name FROM challan_adjustments;"), QStringList{"One - A"});
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
}

TEST_F(CancelTest, AChallanWrittenOffWholeLogsNothingOwed) {
    LeavingPlan settle{.studentId = desk.hina,
                       .status = StudentStatus::left,
                       .leftOn = QDate(2025, 5, 31),
                       .writeOffNow = desk.may(desk.hina).balance(),
                       .reason = QStringLiteral("Moved away")};
    repository().leaveSchool(settle, desk.approval());

    cancel(desk.may(desk.hina).id);

    EXPECT_EQ(desk.rows("SELECT amount, detail FROM challan_adjustments WHERE kind = 'cancelled';"),
              QStringList{"0|[\"Tuition Fee  \u00B7  Rs. 0/-\",\"Exam Fee  \u00B7  Rs. 0/-\","
                          "\"Sports Fee  \u00B7  Rs. 0/-\"]"});
}

TEST_F(CancelTest, AChallanDiscountedAtTheCounterWaitsForItsReceiptsVoid) {
    const Challan sara = desk.may(desk.sara);
    ReceiptRequest discount = FeeDesk::request(desk.sara, QDate(2025, 5, 9));
    discount.waivers = {{desk.line(desk.sara, QStringLiteral("Exam Fee")), rupees(100)},
                        {desk.line(desk.sara, QStringLiteral("Computer Fee")), rupees(50)}};
    const QString number = desk.record(discount);

    EXPECT_EQ(desk.refusal([&] { cancel(sara.id); }),
              sara.challanNo + QStringLiteral(" has Rs. 150/- given off it at the counter on "
                                              "receipt R-2505-0001. Void that receipt first if it "
                                              "was a mistake, or keep the challan."));

    repository().voidReceipt(desk.sara, ReceiptRef::numbered(number), QStringLiteral("Wrong"),
                             desk.approval());
    cancel(sara.id);
    EXPECT_FALSE(repository().byId(sara.id));
    ReceiptRequest next = FeeDesk::request(desk.ali, QDate(2025, 5, 9));
    next.advance = rupees(1);
    EXPECT_EQ(desk.record(next), QStringLiteral("R-2505-0002"));
}

TEST_F(CancelTest, RefusalsLeaveEverythingAsItWas) {
    const Challan may = desk.may(desk.ali);
    ReceiptRequest cheque = FeeDesk::request(desk.ali);
    cheque.allocations = {{desk.line(desk.ali, QStringLiteral("Computer Fee")), rupees(500)}};
    cheque.method = PaymentMethod::cheque;
    desk.record(cheque);

    const struct {
        qint64 challanId;
        const char* reason;
        QString message;
    } cases[] = {
        {desk.may(desk.sara).id, "   ",
         QStringLiteral("Say why the challan is being cancelled, and who approved it.")},
        {999999, "Wrong month", QStringLiteral("That challan no longer exists.")},
        {may.id, "Wrong month",
         may.challanNo + QStringLiteral(" has Rs. 500/- paid on it over the counter. Void that "
                                        "receipt first if it was a mistake, or keep the "
                                        "challan.")},
    };
    for (const auto& refused : cases) {
        EXPECT_EQ(desk.refusal([&] {
            repository().cancelChallan(refused.challanId, QString::fromUtf8(refused.reason),
                                       desk.approval());
        }),
                  refused.message);
    }
    EXPECT_TRUE(desk.rows("SELECT id FROM challan_adjustments;").isEmpty());
}

}  // namespace
}  // namespace nivora
