/*
 * Drives the approvers card on the settings page's data tab with real clicks and key presses. The
 * tests cover adding and removing approvers, setting up the first owner, showing a lock, and
 * changing one's own PIN. Every change goes through an `ApproverChangeDialog`, whose handler is
 * queued with `onNextModal` before the click that opens it. After each dialog the tests check the
 * card's notice bar and approver lines, and check the approvers service directly with `verify`.
 */
#include "features/settings/presentation/approvers_card.h"

#include "core/core_providers.h"
#include "core/security/approver_exception.h"
#include "core/security/approvers.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/status_pill.h"
#include "features/settings/presentation/approver_change_dialog.h"
#include "features/settings/presentation/pin_box.h"
#include "settings_page.h"
#include "support/modal.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace nivora {
namespace {

using testing::chooseIn;
using testing::countLines;
using testing::lineWith;
using testing::linkIn;
using testing::onNextModal;

class ApproversCardTest : public ::testing::Test {
protected:
    // The data tab is shown first, because the card is reached through the screen on that tab.
    ApproversCardTest() { page.showTab(SettingsScreen::data); }

    ApproversCard& card() { return *page.screen->approversCard(); }
    // Focuses the box and sends real key clicks, so the box gets the same key events a user's
    // typing would produce.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    testing::SettingsPage page;
};

TEST_F(ApproversCardTest, APersonIsAddedAndRemovedAndCanNoLongerApprove) {
    // The fixture school starts with one approver line, the owner Nadia.
    EXPECT_EQ(countLines(&card(), "approver"), 1);
    onNextModal<ApproverChangeDialog>([](ApproverChangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Add a person who can void"));
        EXPECT_EQ(dialog.ownerBox()->count(), 1);
        type(dialog.nameBox(), QStringLiteral("Imran"));
        type(dialog.newPinBox(), QStringLiteral("2222"));
        type(dialog.newPinAgainBox(), QStringLiteral("2222"));
        // No owner chosen yet.
        QTest::keyClick(dialog.newPinAgainBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Pick the owner approving this."));
        chooseIn(dialog.ownerBox(), QStringLiteral("Nadia"));
        type(dialog.ownerPinBox(), QStringLiteral("1234"));
        // The wrong owner PIN 1234 is refused with a count of tries left. Only the owner PIN box
        // is cleared, and the name and new PINs typed earlier survive for the next try.
        QTest::keyClick(dialog.ownerPinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for "
                                 "5 minutes."));
        EXPECT_TRUE(dialog.ownerPinBox()->text().isEmpty());
        EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("Imran"));
        EXPECT_EQ(dialog.newPinBox()->text(), QStringLiteral("2222"));
        EXPECT_EQ(dialog.newPinBox()->echoMode(), QLineEdit::Password);
        testing::saveScreenshots(&dialog, QStringLiteral("settings_approver_dialog"));
        type(dialog.ownerPinBox(), QStringLiteral("1111"));
        QTest::keyClick(dialog.ownerPinBox(), Qt::Key_Return);
    });
    QTest::mouseClick(card().addButton(), Qt::LeftButton);
    EXPECT_TRUE(card().noticeBar()->isVisible());
    EXPECT_EQ(card().noticeBar()->text(), QStringLiteral("Imran can now approve voids."));
    QWidget* imran = lineWith(&card(), "approver", QStringLiteral("Imran"));
    ASSERT_NE(imran, nullptr);
    EXPECT_EQ(imran->findChild<StatusPill*>()->label(), QStringLiteral("Approver"));
    const qint64 imranId =
        page.database().scalar(QStringLiteral("SELECT id FROM approvers WHERE name = 'Imran';"));
    // The new person's PIN is checked straight against the approvers service, not just the card's
    // display.
    EXPECT_NO_THROW(page.fixture.scope.core().approvers().verify(imranId, QStringLiteral("2222")));

    onNextModal<ApproverChangeDialog>([](ApproverChangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Remove Imran?"));
        EXPECT_EQ(dialog.nameBox(), nullptr);
        chooseIn(dialog.ownerBox(), QStringLiteral("Nadia"));
        type(dialog.ownerPinBox(), QStringLiteral("1111"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(linkIn(imran, QStringLiteral("Remove")), Qt::LeftButton);
    EXPECT_EQ(card().noticeBar()->text(), QStringLiteral("Imran can no longer approve voids."));
    EXPECT_EQ(lineWith(&card(), "approver", QStringLiteral("Imran")), nullptr);
    EXPECT_EQ(countLines(&card(), "approver"), 1);
    // After removal, verifying with the old PIN throws the same refusal as when nobody is picked,
    // so a removed person cannot approve.
    try {
        page.fixture.scope.core().approvers().verify(imranId, QStringLiteral("2222"));
        ADD_FAILURE() << "a removed person approved";
    } catch (const ApproverException& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Pick who is approving this."));
    }
}

TEST_F(ApproversCardTest, WithNobodyOnlyTheOwnerIsSetUpThenTheListShows) {
    // Deactivates everyone directly in the database, then invalidates the provider so the card
    // reloads and finds nobody.
    page.database().execute(QStringLiteral("UPDATE approvers SET is_active = 0;"));
    page.fixture.scope.core().approversProvider.invalidate();
    EXPECT_TRUE(card().firstOwnerButton()->isVisible());
    EXPECT_FALSE(card().addButton()->isVisible());
    EXPECT_EQ(card().subtitle(),
              QStringLiteral("Voiding a receipt needs the PIN of someone allowed to approve it. "
                             "Set up the owner first; the owner can then add others."));
    testing::saveScreenshots(&card(), QStringLiteral("settings_approvers_nobody"));

    // Setting up the owner needs no owner approval, so the dialog has no owner box. The padded
    // name is trimmed, and the first pair of PINs does not match on purpose.
    onNextModal<ApproverChangeDialog>([](ApproverChangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Set up the owner"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Set up"));
        EXPECT_EQ(dialog.ownerBox(), nullptr);
        type(dialog.nameBox(), QStringLiteral("  Asif Khan "));
        type(dialog.newPinBox(), QStringLiteral("4321"));
        type(dialog.newPinAgainBox(), QStringLiteral("4312"));
        QTest::keyClick(dialog.newPinAgainBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("The two PINs do not match."));
        // The second PIN box is cleared before retyping, because typing would otherwise add to the
        // text left in it.
        dialog.newPinAgainBox()->clear();
        type(dialog.newPinAgainBox(), QStringLiteral("4321"));
        QTest::keyClick(dialog.newPinAgainBox(), Qt::Key_Return);
    });
    QTest::mouseClick(card().firstOwnerButton(), Qt::LeftButton);
    EXPECT_EQ(card().noticeBar()->text(), QStringLiteral("Asif Khan is set up as the owner."));
    EXPECT_FALSE(card().firstOwnerButton()->isVisible());
    EXPECT_TRUE(card().addButton()->isVisible());
    QWidget* asif = lineWith(&card(), "approver", QStringLiteral("Asif Khan"));
    ASSERT_NE(asif, nullptr);
    EXPECT_EQ(asif->findChild<StatusPill*>()->label(), QStringLiteral("Owner"));
}

TEST_F(ApproversCardTest, ALockShowsUntilWhenAndOwnPinsChange) {
    // Every approver is locked until 10:04 directly in the database. Nadia's line shows the lock
    // as the first of her two pills, in the danger tone.
    page.database().execute(QStringLiteral("UPDATE approvers SET locked_until = ?;"),
                            QStringLiteral("2025-05-15T10:04:00.000"));
    page.fixture.scope.core().approversProvider.invalidate();
    QWidget* nadia = lineWith(&card(), "approver", QStringLiteral("Nadia"));
    ASSERT_NE(nadia, nullptr);
    const QList<StatusPill*> pills = nadia->findChildren<StatusPill*>();
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(pills[0]->label(), QStringLiteral("Locked until 10:04 AM"));
    EXPECT_EQ(pills[0]->tone(), PillTone::danger);
    testing::saveScreenshots(&card(), QStringLiteral("settings_approvers_locked"));

    // The lock is cleared in the database before the PIN change, so verifying Nadia's current PIN
    // is not refused for the lock.
    page.database().execute(QStringLiteral("UPDATE approvers SET locked_until = NULL;"));
    onNextModal<ApproverChangeDialog>([](ApproverChangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Change my PIN"));
        // Return is pressed before anyone is picked, so the dialog must ask who is changing their
        // PIN.
        QTest::keyClick(dialog.currentPinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Pick who you are."));
        chooseIn(dialog.selfBox(), QStringLiteral("Nadia"));
        type(dialog.currentPinBox(), QStringLiteral("1111"));
        type(dialog.newPinBox(), QStringLiteral("9876"));
        type(dialog.newPinAgainBox(), QStringLiteral("9876"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(card().ownPinButton(), Qt::LeftButton);
    EXPECT_EQ(card().noticeBar()->text(), QStringLiteral("PIN changed."));
    EXPECT_NO_THROW(
        page.fixture.scope.core().approvers().verify(page.school().owner, QStringLiteral("9876")));

    // Cancelling changes nothing and says nothing.
    card().noticeBar()->hide();
    onNextModal<ApproverChangeDialog>([](ApproverChangeDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(card().addButton(), Qt::LeftButton);
    EXPECT_FALSE(card().noticeBar()->isVisible());
}

}  // namespace
}  // namespace nivora
