/*
 * Tests the academic sessions card on the School tab. It covers creating a session copied from an
 * earlier one with a fee rise, rollback when the copy fails, name checks, editing, and the open or
 * closed switch with a failing write. The session dialog is answered by a handler queued with
 * onNextModal before New or Edit is clicked. The dialog stays open on an error, so one handler can
 * try, fix the cause and try again. The helpers query the database with SQL, so checks compare
 * stored rows rather than widget text.
 */
#include "features/settings/presentation/sessions_card.h"

#include "core/core_providers.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/number_box.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/toggle_switch.h"
#include "features/settings/presentation/session_dialog.h"
#include "settings_page.h"
#include "support/modal.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace nivora {
namespace {

using testing::chooseIn;
using testing::lineWith;
using testing::linkIn;
using testing::onNextModal;
using testing::rupees;

class SessionsCardTest : public ::testing::Test {
protected:
    SessionsCardTest() { page.showTab(SettingsScreen::school); }

    SessionsCard& card() { return *page.screen->sessionsCard(); }
    // Counts the rows of a table. The name is joined into the SQL text, so only literal table
    // names are passed.
    qint64 count(const QString& table) {
        return page.database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    }
    // Returns the fee stored for one fee head of a class named className in the session named
    // session. It joins class_fees to classes to sessions, with the names and head bound as
    // parameters.
    Money feeIn(const QString& session, const QString& className, qint64 head) {
        return Money(page.database().scalar(
            QStringLiteral("SELECT f.amount FROM class_fees f JOIN classes c ON c.id = f.class_id"
                           " JOIN sessions s ON s.id = c.session_id"
                           " WHERE s.name = ? AND c.name = ? AND f.fee_head_id = ?;"),
            session, className, head));
    }

    testing::SettingsPage page;
};

// Copying 2025-26 with 10% raises each copied fee, and the new classes appear in every class list.
TEST_F(SessionsCardTest, ANewSessionTakesLastYearsClassesWithTenPercentMore) {
    // Three's tuition is set to 1234 rupees, so the rise shows its rounding: 1234 plus 10% is
    // 1357.4, and 1357 is stored.
    page.school().academics().saveFeeGrid(
        {{page.school().classThree, {{page.school().tuition, rupees(1234)}}}});
    // A new dialog suggests the next name, 2026-27, starting in April, and hides the percentage
    // until a source session is chosen.
    onNextModal<SessionDialog>([](SessionDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New session"));
        EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("2026-27"));
        EXPECT_EQ(dialog.monthBox()->currentText(), QStringLiteral("April"));
        EXPECT_EQ(dialog.runLabel()->text(), QStringLiteral("Runs 01/04/2026 to 31/03/2027."));
        EXPECT_FALSE(dialog.percentageBox()->isVisible());
        // Choosing August moves the run to 01/08/2026 to 31/07/2027. April is then chosen again so
        // the rest of the test runs on the April dates.
        chooseIn(dialog.monthBox(), QStringLiteral("August"));
        EXPECT_EQ(dialog.runLabel()->text(), QStringLiteral("Runs 01/08/2026 to 31/07/2027."));
        chooseIn(dialog.monthBox(), QStringLiteral("April"));

        // Choosing a source session is what reveals the percentage box.
        chooseIn(dialog.sourceBox(), QStringLiteral("2025-26"));
        ASSERT_TRUE(dialog.percentageBox()->isVisible());
        dialog.percentageBox()->selectAll();
        QTest::keyClicks(dialog.percentageBox(), QStringLiteral("10"));
        testing::saveScreenshots(&dialog, QStringLiteral("settings_session_dialog"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(card().newButton(), Qt::LeftButton);

    EXPECT_TRUE(card().doneBar()->isVisible());
    EXPECT_EQ(card().doneBar()->text(),
              QStringLiteral("Created 2026-27 with 3 classes copied over, fees up 10%."));
    QWidget* line = lineWith(&card(), "session", QStringLiteral("2026-27"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->findChildren<ThemedLabel*>().value(1)->text(),
              QStringLiteral("01/04/2026 to 31/03/2027  \u00B7  3 classes"));
    EXPECT_EQ(feeIn(QStringLiteral("2026-27"), QStringLiteral("Two"), page.school().tuition),
              rupees(2750));
    EXPECT_EQ(feeIn(QStringLiteral("2026-27"), QStringLiteral("Three"), page.school().tuition),
              rupees(1357));
    // Every list of classes hears of the new ones.
    EXPECT_EQ(page.fixture.scope.core().classListProvider.read().size(), 6);
    page.photographTab(SettingsScreen::school, QStringLiteral("school_sessions"));
}

// A copy that fails partway leaves no session behind. The same dialog then succeeds once the cause
// is gone.
TEST_F(SessionsCardTest, ACopyThatFailsLeavesNothingAndCreateWorksTheSecondTime) {
    const qint64 sessions = count(QStringLiteral("sessions"));
    // The trigger aborts every insert into class_fees with the message "disk I/O error", so the
    // copy fails after the session row would have been written.
    page.database().execute(
        QStringLiteral("CREATE TRIGGER refuse_fees BEFORE INSERT ON class_fees"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    onNextModal<SessionDialog>([&](SessionDialog& dialog) {
        chooseIn(dialog.sourceBox(), QStringLiteral("2025-26"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // The dialog stays open with the error, and the unchanged session count shows that the
        // session row was rolled back as well.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not copy the classes and fees: disk I/O error"));
        EXPECT_EQ(count(QStringLiteral("sessions")), sessions);
        testing::saveScreenshots(&dialog, QStringLiteral("settings_session_dialog_failed"));

        // With the trigger dropped, the second click in the same dialog creates the session.
        page.database().execute(QStringLiteral("DROP TRIGGER refuse_fees;"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(card().newButton(), Qt::LeftButton);
    // No percentage was typed, so the message has no fee-rise part.
    EXPECT_EQ(card().doneBar()->text(),
              QStringLiteral("Created 2026-27 with 3 classes copied over."));
    EXPECT_EQ(count(QStringLiteral("sessions")), sessions + 1);
}

// Return in the name box submits the dialog, so each check runs without the primary button.
TEST_F(SessionsCardTest, AnExistingNameIsRefusedAndEditingHidesTheCopy) {
    onNextModal<SessionDialog>([](SessionDialog& dialog) {
        dialog.nameBox()->clear();
        QTest::keyClicks(dialog.nameBox(), QStringLiteral("2025-26"));
        QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("A session named \"2025-26\" already exists. Use a different "
                                 "name or year."));
        dialog.nameBox()->clear();
        QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Give the session a name."));
    });
    QTest::mouseClick(card().newButton(), Qt::LeftButton);
    // Neither attempt created anything, so the done bar stays hidden.
    EXPECT_FALSE(card().doneBar()->isVisible());

    onNextModal<SessionDialog>([](SessionDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Edit session"));
        // An edit dialog has no source box at all, so there is no way to copy classes into an
        // existing session.
        EXPECT_EQ(dialog.sourceBox(), nullptr);
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Save"));
        chooseIn(dialog.wingBox(), QStringLiteral("Boys"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(
        linkIn(lineWith(&card(), "session", QStringLiteral("2025-26")), QStringLiteral("Edit")),
        Qt::LeftButton);
    EXPECT_EQ(card().doneBar()->text(), QStringLiteral("Updated 2025-26."));
    // The chosen wing is added to the row's name in brackets.
    EXPECT_NE(lineWith(&card(), "session", QStringLiteral("2025-26 (Boys)")), nullptr);
}

// The switch closes a session. When the write fails, the switch and pill go back to the stored
// state and the failure bar gives the database error.
TEST_F(SessionsCardTest, TheSwitchClosesASessionAndAFailedSwitchSaysWhy) {
    QWidget* line = lineWith(&card(), "session", QStringLiteral("2025-26"));
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line->findChild<ToggleSwitch*>(), Qt::LeftButton);
    // The row is looked up again after each click rather than reused.
    line = lineWith(&card(), "session", QStringLiteral("2025-26"));
    EXPECT_EQ(line->findChild<StatusPill*>()->label(), QStringLiteral("Closed"));
    EXPECT_FALSE(page.school().academics().sessions().constFirst().isActive);

    // From here on, every write to the sessions table fails, so the next click cannot reopen the
    // session.
    page.fixture.failWritesTo(QStringLiteral("sessions"));
    QTest::mouseClick(line->findChild<ToggleSwitch*>(), Qt::LeftButton);
    line = lineWith(&card(), "session", QStringLiteral("2025-26"));
    // The switch falls back to off and the pill still reads Closed, matching what is stored.
    EXPECT_FALSE(line->findChild<ToggleSwitch*>()->isChecked());
    EXPECT_EQ(line->findChild<StatusPill*>()->label(), QStringLiteral("Closed"));
    EXPECT_TRUE(card().failureBar()->isVisible());
    EXPECT_EQ(card().failureBar()->text(),
              QStringLiteral("Could not save this session: disk I/O error"));
}

}  // namespace
}  // namespace nivora
