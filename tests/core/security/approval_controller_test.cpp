/*
 * Checks the controller that holds a chosen approver and a typed PIN and turns them into a
 * VerifiedApproval through Approvers::verify. Each refusal is expected to clear the PIN while
 * keeping the chosen approver. Choosing a different person also clears the PIN and emits
 * pinChanged.
 */
#include "core/security/approval_controller.h"

#include "core/database/app_database.h"
#include "core/database/database.h"
#include "core/security/approver_exception.h"
#include "core/security/approvers.h"
#include "core/utils/clock.h"
#include "support/refusal.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace nivora {
namespace {

// A guarded write asks for a VerifiedApproval; no code can make one without a right PIN.
static_assert(!std::is_default_constructible_v<VerifiedApproval>);
static_assert(!std::is_constructible_v<VerifiedApproval, Approver>);
static_assert(!std::is_constructible_v<VerifiedApproval, qint64, QString>);

class ApprovalControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        approvers.setUpFirstOwner(QStringLiteral("Nadia"), QStringLiteral("1111"));
        nadia = approvers.active().front();
    }

    // Returns the message of the ApproverException that verify throws, so tests compare the exact
    // text a user would see.
    QString refusal() {
        return testing::refusalOf<ApproverException>([&] { controller.verify(approvers); });
    }

    testing::TempFolder folder;
    // Fields build in declaration order: the temporary folder before the database file inside it,
    // and the database and fixed clock before the Approvers that use both.
    Database database = AppDatabase::openAt(folder.file(QStringLiteral("nivora.db")));
    Clock clock = Clock::fixedAt(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    Approvers approvers{database, clock};
    ApprovalController controller;
    std::optional<Approver> nadia;
};

TEST_F(ApprovalControllerTest, NobodyChosenIsRefused) {
    controller.setPin(QStringLiteral("1111"));
    // A PIN alone is not enough; with no approver chosen, verify refuses.
    EXPECT_EQ(refusal(), QStringLiteral("Pick who is approving this."));
}

TEST_F(ApprovalControllerTest, ARefusedPinIsClearedAndARightOneYieldsTheApproval) {
    controller.setApprover(nadia);
    controller.setPin(QStringLiteral("1234"));
    EXPECT_EQ(refusal(), QStringLiteral("That PIN is not right. 4 tries left before Nadia is "
                                        "locked for 5 minutes."));
    EXPECT_TRUE(controller.pin().isEmpty());
    EXPECT_EQ(controller.approver(), nadia);

    controller.setPin(QStringLiteral("1111"));
    const VerifiedApproval approval = controller.verify(approvers);
    EXPECT_EQ(approval.approverId(), nadia->id());
    EXPECT_EQ(approval.name(), QStringLiteral("Nadia"));
}

TEST_F(ApprovalControllerTest, ALockedApproverCannotApprove) {
    controller.setApprover(nadia);
    // maximumTries wrong PINs in a row lock the chosen person.
    for (int attempt = 0; attempt < Approvers::maximumTries; ++attempt) {
        controller.setPin(QStringLiteral("0000"));
        EXPECT_THROW(controller.verify(approvers), ApproverException);
    }
    // 30 seconds into the 5-minute lock leaves 4 min 30 s, which the message rounds up to 5
    // minutes. Even the right PIN is refused and cleared.
    clock.advance(std::chrono::seconds(30));
    controller.setPin(QStringLiteral("1111"));
    EXPECT_EQ(refusal(), QStringLiteral("Nadia is locked after too many wrong PINs. Try again in "
                                        "5 minutes, or ask an owner to reset the PIN."));
    EXPECT_TRUE(controller.pin().isEmpty());
}

TEST_F(ApprovalControllerTest, ChoosingSomeoneElseEmptiesThePin) {
    approvers.add(QStringLiteral("Kamran"), nadia->id(), QStringLiteral("1111"),
                  QStringLiteral("2222"), ApproverRole::approver);
    const Approver kamran = approvers.active().back();
    int pinChanges = 0;
    QObject::connect(&controller, &ApprovalController::pinChanged, [&] { ++pinChanges; });

    controller.setApprover(nadia);
    controller.setPin(QStringLiteral("1111"));
    controller.setApprover(nadia);  // the same person chosen again keeps the PIN
    EXPECT_EQ(controller.pin(), QStringLiteral("1111"));
    controller.setApprover(kamran);
    EXPECT_TRUE(controller.pin().isEmpty());
    // Two changes: the typed PIN, and its clearing when another person is chosen. Choosing the
    // same person again emits nothing.
    EXPECT_EQ(pinChanges, 2);
    // Clearing the choice with nullopt leaves no approver.
    controller.setApprover(std::nullopt);
    EXPECT_FALSE(controller.approver().has_value());
}

}  // namespace
}  // namespace nivora
