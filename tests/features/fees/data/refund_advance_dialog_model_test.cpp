/*
 * Tests RefundAdvanceDialogModel, which pays back part or all of a student's advance once an
 * amount, a reason, an approver and a PIN are given. The fixture records two advance credits for
 * Ali and counts changes of challanListProvider to see when the fee screens are refreshed. opened
 * builds the model with the balance read from the challan repository. filled sets an amount, the
 * reason, the first active approver and a PIN. The tests check the rows written to
 * advance_refunds, the balance left, the approvers' failed_attempts and that FeeInvariants still
 * hold.
 */
#include "features/fees/data/refund_advance_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/security/approval_controller.h"
#include "core/security/approver_exception.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/fee_write_exception.h"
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

// Ali holds Rs. 1,500.50 as an advance, in two credits: Rs. 1,000 taken on 2 May and Rs. 500.50
// on 12 May 2025.
class RefundAdvanceDialogModelTest : public ::testing::Test {
protected:
    RefundAdvanceDialogModelTest() {
        // The credits are recorded oldest first, so a refund takes from credit 1 before credit 2.
        desk.advance(desk.ali, rupees(1000), QDate(2025, 5, 2), QStringLiteral("R-2505-0001"));
        // Money counts paisa: 50050 is Rs. 500.50, which makes Rs. 1,500.50 held in all.
        desk.advance(desk.ali, Money(50050), QDate(2025, 5, 12), QStringLiteral("R-2505-0002"));
        // There is no context object, so this connection lasts as long as the provider. refreshes
        // counts each refresh of the fee list that a refund causes.
        QObject::connect(&scope.fees().challanListProvider, &ProviderBase::changed,
                         [this] { ++refreshes; });
    }

    RefundAdvanceDialogModel opened() {
        // The held balance is read when the dialog opens and is passed in, so the model shows what
        // is held at that moment.
        return RefundAdvanceDialogModel(
            scope.core(), scope.fees(),
            scope.fees().challanRepository().advanceBalanceFor(desk.ali), desk.ali,
            QStringLiteral("Ali Raza"));
    }
    // Approved by the owner with `pin`, for the reason given.
    RefundAdvanceDialogModel filled(const QString& amount, const QString& pin = "1111") {
        RefundAdvanceDialogModel model = opened();
        model.amountText = amount;
        model.reason = QStringLiteral("Left the school");
        // This takes the first active approver. The refusal messages below name Nadia as that
        // approver.
        model.approval().setApprover(desk.approvers().active().constFirst());
        model.approval().setPin(pin);
        return model;
    }
    // The sentence `model.refund()` is refused with, of either exception.
    static QString refusal(RefundAdvanceDialogModel& model) {
        // Only AppException is caught here. Anything else escapes and fails the test.
        try {
            model.refund();
        } catch (const AppException& error) {
            return error.message();
        }
        // Reaching this line means refund() returned normally. The empty result then also fails
        // the caller's comparison of messages.
        ADD_FAILURE() << "the refund was not refused";
        return {};
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    // There is one row per approver. The tests compare it with a one-item list, so the desk has
    // exactly one approver.
    QStringList failedTries() { return rows("SELECT failed_attempts FROM approvers;"); }

    FeeDesk desk;
    // This is declared after desk, so the scope is built on the desk's database, folder and clock.
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    int refreshes = 0;
};

TEST_F(RefundAdvanceDialogModelTest, PartOfTheAdvanceIsPaidBackOldestCreditFirst) {
    RefundAdvanceDialogModel model = opened();
    EXPECT_EQ(model.title(), QStringLiteral("Refund advance to Ali Raza"));
    EXPECT_EQ(model.heldText(), QStringLiteral("Rs. 1,500.50/- is held as an advance."));
    // The whole rupees held, the paisa dropped.
    EXPECT_EQ(model.amountText, QStringLiteral("1500"));

    // Rupees and paisa read as typed: Rs. 1,000.50, not a hundred thousand rupees.
    RefundAdvanceDialogModel part = filled(QStringLiteral("1,000.50"));
    part.method = PaymentMethod::bankTransfer;
    // Rs. 1,000.50 is taken oldest first: all 100000 paisa of credit 1, then 50 paisa of credit 2.
    // That leaves 50000 paisa, Rs. 500, held.
    part.refund();
    EXPECT_TRUE(part.isRefunded());
    // The fee screens are refreshed once, after the refund rows are written.
    EXPECT_EQ(refreshes, 1);
    // refunded_on is the desk's clock day, 15 May, not the date of either credit.
    EXPECT_EQ(rows("SELECT credit_id, amount, refunded_on, method, reason, refunded_by,"
                   " approver_id FROM advance_refunds ORDER BY id;"),
              (QStringList{QStringLiteral("1|100000|2025-05-15|bank_transfer|Left the school|"
                                          "Nadia|%1")
                               .arg(desk.owner),
                           QStringLiteral("2|50|2025-05-15|bank_transfer|Left the school|Nadia|%1")
                               .arg(desk.owner)}));
    EXPECT_EQ(scope.fees().challanRepository().advanceBalanceFor(desk.ali), Money(50000));
    FeeInvariants::expectHeld(desk.database());
    // Pressed again: nothing more is written.
    part.refund();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_refunds;"), QStringList{"2"});
}

TEST_F(RefundAdvanceDialogModelTest, TheWholeAdvanceIsPaidBack) {
    RefundAdvanceDialogModel model = filled(QStringLiteral("1500.50"));
    model.refund();
    EXPECT_EQ(scope.fees().challanRepository().advanceBalanceFor(desk.ali), Money());
    // 150050 paisa is 100000 from the first credit plus 50050 from the second, so both credits are
    // emptied.
    EXPECT_EQ(rows("SELECT SUM(amount) FROM advance_refunds;"), QStringList{"150050"});
    FeeInvariants::expectHeld(desk.database());
}

// Each case starts from a model that would be accepted, changes one input, and expects the
// sentence for that input.
TEST_F(RefundAdvanceDialogModelTest, EachRefusalSaysWhyWritesNothingAndKeepsTheInput) {
    struct Case {
        const char* name;
        std::function<void(RefundAdvanceDialogModel&)> change;
        QString message;
    };
    // An empty amount reads as nothing rather than as not an amount. 1501 is refused against the
    // Rs. 1,500.50 held, paisa included.
    const Case cases[] = {
        {"blank reason", [](auto& model) { model.reason = QStringLiteral("   "); },
         QStringLiteral("Say why the advance is being refunded.")},
        {"not an amount", [](auto& model) { model.amountText = QStringLiteral("12..5"); },
         QStringLiteral("The amount to pay back, \"12..5\", is not an amount. Type rupees, such "
                        "as 1500 or 1250.50.")},
        {"below zero", [](auto& model) { model.amountText = QStringLiteral("-100"); },
         QStringLiteral("The amount to pay back cannot be below zero.")},
        {"too many digits",
         [](auto& model) { model.amountText = QStringLiteral("99999999999999999999"); },
         QStringLiteral("The amount to pay back is more than Rs. 1,000,000,000/-, the most an "
                        "amount box takes.")},
        {"nobody approving", [](auto& model) { model.approval().setApprover(std::nullopt); },
         QStringLiteral("Pick who is approving this.")},
        {"wrong PIN", [](auto& model) { model.approval().setPin(QStringLiteral("1234")); },
         QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for 5 "
                        "minutes.")},
        {"empty amount", [](auto& model) { model.amountText.clear(); },
         QStringLiteral("A refund must be more than nothing.")},
        {"more than held", [](auto& model) { model.amountText = QStringLiteral("1501"); },
         QStringLiteral("That is more than the Rs. 1,500.50/- advance held.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // 1500 is under the Rs. 1,500.50 held, so only the changed input can cause the refusal.
        RefundAdvanceDialogModel model = filled(QStringLiteral("1500"));
        test.change(model);
        // The amount is copied after the change, so the check below shows that the refusal leaves
        // the typed amount as it was.
        const QString amount = model.amountText;
        EXPECT_EQ(refusal(model), test.message);
        EXPECT_FALSE(model.isRefunded());
        EXPECT_EQ(model.amountText, amount);
        // Only the wrong-PIN case counts a failed try, since every other case keeps the right PIN.
        EXPECT_EQ(failedTries(), QStringList{test.message.startsWith("That PIN") ? "1" : "0"});
        // A refused PIN is emptied; any other refusal keeps it.
        EXPECT_EQ(model.approval().pin().isEmpty(),
                  test.message.startsWith("That PIN") || test.message.startsWith("Pick"));
        EXPECT_EQ(rows("SELECT COUNT(*) FROM advance_refunds;"), QStringList{"0"});
        // A refused refund writes nothing and does not refresh the fee screens.
        EXPECT_EQ(refreshes, 0);
        // The count is reset so each case starts with no failed tries. Otherwise the wrong-PIN
        // count would carry into the later cases.
        desk.database().execute(QStringLiteral("UPDATE approvers SET failed_attempts = 0;"));
    }
}

}  // namespace
}  // namespace nivora
