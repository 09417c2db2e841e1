/*
 * Tests the ApprovalFields widget, which lists people from an Approvers store in a combo box,
 * reads a PIN, and feeds both into an ApprovalController. controller.verify then checks the choice
 * against the store. The fixture builds a real database in a temporary folder, a fixed clock and
 * an Approvers store, and the widget reaches the store through a Provider. Tests add people, drive
 * the combo and PIN box as a user would, and then read the controller and the widget's state.
 */
#include "core/widgets/approval_fields.h"

#include "core/database/app_database.h"
#include "core/database/database.h"
#include "core/security/approval_controller.h"
#include "core/security/approver_exception.h"
#include "core/security/approvers.h"
#include "core/utils/clock.h"
#include "core/widgets/info_bar.h"
#include "support/refusal.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace nivora {
namespace {

class ApprovalFieldsTest : public ::testing::Test {
protected:
    // Picks an entry as the user does, by its place in the list.
    void choose(ApprovalFields& fields, int index) {
        // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction.
        // Emitting it here makes the widget react as it would to a click.
        fields.approverBox()->setCurrentIndex(index);
        Q_EMIT fields.approverBox()->activated(index);
    }

    void type(ApprovalFields& fields, const QString& pin) {
        // Focus first, so the insert lands in the PIN box as typing would.
        fields.pinBox()->setFocus();
        fields.pinBox()->insert(pin);
    }

    void setUpPeople() {
        // The owner, with PIN 1111, adds zara (2222) and Bilal (3333), authorising each addition
        // with 1111.
        approvers.setUpFirstOwner(QStringLiteral("Nadia"), QStringLiteral("1111"));
        const qint64 owner = approvers.active().front().id();
        approvers.add(QStringLiteral("zara"), owner, QStringLiteral("1111"), QStringLiteral("2222"),
                      ApproverRole::approver);
        approvers.add(QStringLiteral("Bilal"), owner, QStringLiteral("1111"),
                      QStringLiteral("3333"), ApproverRole::approver);
    }

    // Members are built in declaration order: folder before the database file, the database and
    // clock before approvers, and approvers before provider.
    testing::TempFolder folder;
    Database database = AppDatabase::openAt(folder.file(QStringLiteral("nivora.db")));
    Clock clock = Clock::fixedAt(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    Approvers approvers{database, clock};
    Provider<std::shared_ptr<Approvers>> provider{
        [this] { return std::shared_ptr<Approvers>(&approvers, [](Approvers*) {}); }};
    ApprovalController controller;
};

TEST_F(ApprovalFieldsTest, WithNobodySetUpOnlyTheWarningShowsAndConfirmingIsRefused) {
    ApprovalFields fields(controller, provider);
    EXPECT_TRUE(fields.showsWarning());
    EXPECT_EQ(fields.warningBar()->severity(), InfoBarSeverity::warning);
    EXPECT_EQ(fields.warningBar()->title(), QStringLiteral("Set up who can approve first"));
    EXPECT_EQ(fields.warningBar()->text(),
              QStringLiteral("This needs the PIN of someone allowed to approve it. Set the "
                             "owner up in Settings, under Data, People who can void."));
    EXPECT_FALSE(fields.warningBar()->isClosable());
    EXPECT_TRUE(fields.approverBox()->isHidden() || !fields.approverBox()->isVisibleTo(&fields));
    // With nobody to choose, verify refuses for lack of a choice.
    EXPECT_EQ(testing::refusalOf<ApproverException>([&] { controller.verify(approvers); }),
              QStringLiteral("Pick who is approving this."));
}

TEST_F(ApprovalFieldsTest, ListsOwnersFirstThenByNameAndShowsThePlaceholderUntilAChoice) {
    setUpPeople();
    ApprovalFields fields(controller, provider);
    EXPECT_FALSE(fields.showsWarning());
    QComboBox* box = fields.approverBox();
    // The owner comes first, marked "(owner)", then the others by name. No entry is selected, so
    // the placeholder shows.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("Nadia (owner)"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Bilal"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("zara"));
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->placeholderText(), QStringLiteral("Who is approving"));
    EXPECT_EQ(fields.pinBox()->echoMode(), QLineEdit::Password);
}

TEST_F(ApprovalFieldsTest, ChoosingAnotherPersonEmptiesThePinTypedForTheFirst) {
    setUpPeople();
    ApprovalFields fields(controller, provider);
    // Index 1 is Bilal.
    choose(fields, 1);
    type(fields, QStringLiteral("3333"));
    EXPECT_EQ(controller.pin(), QStringLiteral("3333"));
    EXPECT_EQ(controller.approver()->name(), QStringLiteral("Bilal"));

    choose(fields, 2);
    EXPECT_EQ(controller.approver()->name(), QStringLiteral("zara"));
    EXPECT_TRUE(controller.pin().isEmpty());
    EXPECT_TRUE(fields.pinBox()->text().isEmpty());

    // Choosing the same person again also starts the PIN afresh.
    type(fields, QStringLiteral("2222"));
    choose(fields, 2);
    EXPECT_TRUE(fields.pinBox()->text().isEmpty());
}

TEST_F(ApprovalFieldsTest, AWrongPinKeepsTheChoiceAndEmptiesTheBox) {
    setUpPeople();
    ApprovalFields fields(controller, provider);
    choose(fields, 0);
    type(fields, QStringLiteral("9999"));
    // The refusal from a wrong PIN empties the box but keeps the person chosen, both in the combo
    // and in the controller.
    testing::refusalOf<ApproverException>([&] { controller.verify(approvers); });
    EXPECT_TRUE(fields.pinBox()->text().isEmpty());
    EXPECT_EQ(fields.approverBox()->currentIndex(), 0);
    EXPECT_EQ(controller.approver()->name(), QStringLiteral("Nadia"));
}

TEST_F(ApprovalFieldsTest, APersonRemovedMeanwhileFallsBackToThePlaceholder) {
    setUpPeople();
    ApprovalFields fields(controller, provider);
    choose(fields, 1);
    const qint64 owner = approvers.active().front().id();
    // The owner removes Bilal. The widget sees this only after reload().
    approvers.remove(controller.approver()->id(), owner, QStringLiteral("1111"));

    fields.reload();
    EXPECT_EQ(fields.approverBox()->count(), 2);
    EXPECT_EQ(fields.approverBox()->currentIndex(), -1);
    // Bilal's PIN is typed but no longer counts, because no one is chosen.
    type(fields, QStringLiteral("3333"));
    EXPECT_EQ(testing::refusalOf<ApproverException>([&] { controller.verify(approvers); }),
              QStringLiteral("Pick who is approving this."));
}

TEST_F(ApprovalFieldsTest, EnterInThePinBoxSubmitsAndDisablingLocksBothInputs) {
    setUpPeople();
    ApprovalFields fields(controller, provider);
    QSignalSpy submitted(&fields, &ApprovalFields::submitted);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the PIN box emits submitted, even with no one chosen.
    QApplication::sendEvent(fields.pinBox(), &enter);
    EXPECT_EQ(submitted.size(), 1);

    // Disabling the widget also disables both child inputs.
    fields.setEnabled(false);
    EXPECT_FALSE(fields.approverBox()->isEnabled());
    EXPECT_FALSE(fields.pinBox()->isEnabled());
}

}  // namespace
}  // namespace nivora
