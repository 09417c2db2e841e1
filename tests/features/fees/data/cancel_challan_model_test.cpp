/*
 * Tests CancelChallanModel, which cancels one challan once a reason, an approver and that
 * approver's PIN are given. fill() readies a model with a padded reason, the first active approver
 * and a PIN; refusal() runs cancel() through the desk's guard, returns the refusal sentence and
 * checks the model did not become cancelled; wrongTries() reads the approvers' failed-attempt
 * counters. Together the tests fix the order of the checks, reason first, then the PIN, then the
 * fee engine's own refusals, and what a successful cancellation writes and gives back.
 */
#include "features/fees/data/cancel_challan_model.h"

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

class CancelChallanModelTest : public ::testing::Test {
protected:
    // Ready to cancel: a reason, the owner chosen and `pin` typed.
    void fill(CancelChallanModel& model, const QString& pin = QStringLiteral("1111")) {
        // The padding is kept on purpose: the adjustment row later stores "Billed twice", showing
        // the reason is trimmed before saving.
        model.reason = QStringLiteral(" Billed twice ");
        // constFirst() needs at least one active approver; the first test shows it is the owner,
        // named Nadia.
        model.approval().setApprover(scope.core().approvers().active().constFirst());
        model.approval().setPin(pin);
    }
    // The sentence the cancellation is refused with; every fee table is left as it was.
    QString refusal(CancelChallanModel& model) {
        const QString message = desk.guardedRefusal([&] { model.cancel(); });
        EXPECT_FALSE(model.isCancelled());
        return message;
    }
    QStringList wrongTries() {
        // One row per approver; the tests compare with a single value, so the desk has one
        // approver.
        return desk.rows(QStringLiteral("SELECT failed_attempts FROM approvers;"));
    }

    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

TEST_F(CancelChallanModelTest, SaysWhatCancellingDoesAndCancelsWithTheApproversName) {
    CancelChallanModel model(scope.core(), scope.fees(), desk.may(desk.sara));
    // The title names the challan by its number, not its id.
    EXPECT_EQ(model.title(), QStringLiteral("Cancel QV-2505-0002?"));
    EXPECT_EQ(model.explanation(),
              QStringLiteral("The May 2025 challan for Rs. 8,300/- is taken off the books as "
                             "though it had never been raised, and listed in the Cancellations, "
                             "Write-offs and Refunds report. Its number is never issued again. "
                             "Anything it was paid from an advance goes back into the advance; a "
                             "challan paid over the counter needs that receipt voided first."));
    // The provider's list is read before cancelling so the later size of 3 shows one challan went
    // and the screens were updated.
    ASSERT_EQ(scope.fees().challanListProvider.read().size(), 4);
    fill(model);
    model.cancel();
    EXPECT_TRUE(model.isCancelled());
    // byId() finds nothing afterwards: the challan row itself is removed, and the record lives on
    // in challan_adjustments.
    EXPECT_FALSE(desk.challans().byId(model.challan().id));
    // Amounts are stored in hundredths of a rupee, so Rs. 8,300/- reads 830000; done_by holds the
    // approver's name and approver_id their id.
    EXPECT_EQ(desk.rows("SELECT kind, challan_no, amount, reason, done_by, approver_id"
                        " FROM challan_adjustments;"),
              QStringList{QStringLiteral("cancelled|QV-2505-0002|830000|Billed twice|Nadia|%1")
                              .arg(desk.owner)});
    EXPECT_EQ(scope.fees().challanListProvider.read().size(), 3);
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(CancelChallanModelTest, AChallanPaidFromTheAdvanceGoesAndTheMoneyIsHeldAgain) {
    ReceiptRequest advance = FeeDesk::request(desk.ali, QDate(2025, 5, 2));
    // Recording Rs. 5,000 as an advance before June is billed lets June's challan be paid from it.
    advance.advance = rupees(5000);
    desk.record(advance);
    desk.bill(2025, 6);
    const Challan june = desk.challanOf(desk.ali, 2025, 6);
    // The test depends on Rs. 1,500 of June having come from the advance.
    ASSERT_EQ(june.paid, rupees(1500));

    CancelChallanModel model(scope.core(), scope.fees(), june);
    fill(model);
    model.cancel();
    EXPECT_FALSE(desk.challans().byId(june.id));
    // The balance afterwards equals what June had been paid from the advance.
    EXPECT_EQ(desk.challans().advanceBalanceFor(desk.ali), rupees(1500));
    EXPECT_EQ(scope.fees().studentChallansProvider(desk.ali).read().size(), 1);
    // Receipts are passed too, so the invariants also check the advance against the issued
    // receipts.
    FeeInvariants::expectHeld(desk.database(), desk.issuedReceipts());
}

TEST_F(CancelChallanModelTest, TheReasonComesFirstThenThePinThenTheEnginesRefusals) {
    CancelChallanModel model(scope.core(), scope.fees(), desk.may(desk.ali));
    // A blank reason tries no PIN.
    fill(model, QStringLiteral("9999"));
    model.reason = QStringLiteral("   ");
    EXPECT_EQ(refusal(model), QStringLiteral("Say why the challan is being cancelled."));
    // No wrong try is counted and the PIN is left as typed, so nothing reached the PIN check.
    EXPECT_EQ(wrongTries(), QStringList{"0"});
    EXPECT_EQ(model.approval().pin(), QStringLiteral("9999"));

    // A wrong PIN counts, empties the PIN and changes no fee table.
    model.reason = QStringLiteral("Billed twice");
    // The refusal counts down the tries left for the named approver; the first wrong PIN leaves
    // four.
    EXPECT_EQ(refusal(model), QStringLiteral("That PIN is not right. 4 tries left before Nadia is "
                                             "locked for 5 minutes."));
    EXPECT_EQ(wrongTries(), QStringList{"1"});
    // A wrong PIN is cleared from the form so it must be typed again.
    EXPECT_TRUE(model.approval().pin().isEmpty());

    // Clearing the approver is checked last, with the reason filled and the PIN already empty.
    model.approval().setApprover(std::nullopt);
    EXPECT_EQ(refusal(model), QStringLiteral("Pick who is approving this."));
}

TEST_F(CancelChallanModelTest, MoneyOrDiscountsTakenOverTheCounterAreRefusedAfterTheRightPin) {
    // Ali pays Rs. 1,500 of May's tuition at the counter, which is money a cancellation must not
    // take back.
    desk.record([&] {
        ReceiptRequest paid = FeeDesk::request(desk.ali, QDate(2025, 5, 8));
        paid.allocations = {{desk.line(desk.ali, QStringLiteral("Tuition Fee")), rupees(1500)}};
        return paid;
    }());
    desk.record([&] {
        // Sara is given Rs. 100 off May's exam fee on a receipt, which blocks cancelling just as a
        // payment does.
        ReceiptRequest given = FeeDesk::request(desk.sara, QDate(2025, 5, 8));
        given.waivers = {{desk.line(desk.sara, QStringLiteral("Exam Fee")), rupees(100)}};
        return given;
    }());
    // One wrong try first: the right PIN then clears the count even though the engine refuses.
    CancelChallanModel ali(scope.core(), scope.fees(), desk.may(desk.ali));
    fill(ali, QStringLiteral("2222"));
    // The wrong PIN "2222" leaves one counted try to be cleared below.
    refusal(ali);
    ASSERT_EQ(wrongTries(), QStringList{"1"});
    ali.approval().setPin(QStringLiteral("1111"));
    EXPECT_EQ(refusal(ali), QStringLiteral("QV-2505-0001 has Rs. 1,500/- paid on it over the "
                                           "counter. Void that receipt first if it was a mistake, "
                                           "or keep the challan."));
    // The right PIN reset the count to zero before the engine refused, so the PIN check is done
    // and kept first.
    EXPECT_EQ(wrongTries(), QStringList{"0"});

    CancelChallanModel sara(scope.core(), scope.fees(), desk.may(desk.sara));
    fill(sara);
    EXPECT_EQ(refusal(sara),
              QStringLiteral("QV-2505-0002 has Rs. 100/- given off it at the counter on receipt "
                             "R-2505-0002. Void that receipt first if it was a mistake, or keep "
                             "the challan."));

    // Cancelled since the dialog opened.
    CancelChallanModel hina(scope.core(), scope.fees(), desk.may(desk.hina));
    // The challan is cancelled behind the model, which still holds the challan it was built with.
    desk.challans().cancelChallan(hina.challan().id, QStringLiteral("Left"), desk.approval());
    fill(hina);
    EXPECT_EQ(refusal(hina), QStringLiteral("That challan no longer exists."));
}

}  // namespace
}  // namespace nivora
