/*
 * Tests the backup card on the settings Data tab. It covers making a backup and listing it,
 * refusing a backup that restore would reject, rejecting a file that is not a backup, and staging
 * a restore that is swapped in at the next start. Each modal question is answered by a handler
 * queued with onNextModal before the click that opens it. When one dialog leads to another, the
 * handlers are nested. The restart test builds its own database and scope with a fixed clock, so
 * file names and times are predictable. The other tests use SettingsPage opened on the Data tab.
 */
#include "features/settings/presentation/backup_card.h"

#include "app/app_scope.h"
#include "core/academics/academics_repository.h"
#include "core/academics/presets.h"
#include "core/core_providers.h"
#include "core/database/app_database.h"
#include "core/database/restore_limits.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/number_box.h"
#include "settings_page.h"
#include "support/modal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace nivora {
namespace {

using testing::countLines;
using testing::lineWith;
using testing::linkIn;
using testing::onNextModal;

// Collects the names of every stored session in the order the repository returns them, so a test
// can check which sessions came back from a restore.
QStringList sessionNames(Database& database) {
    QStringList names;
    for (const Session& session : AcademicsRepository(database).sessions()) {
        names.append(session.name);
    }
    return names;
}

// Answers the next question with its filled button, checking its title first.
void answerYes(const QString& title, std::function<void(ContentDialog&)> before = {}) {
    // The handler runs later, while the dialog is modal, so title and before are captured by
    // value. Running before first lets a caller take screenshots or queue the handler for the
    // dialog that this answer opens.
    onNextModal<ContentDialog>([title, before](ContentDialog& dialog) {
        EXPECT_EQ(dialog.title(), title);
        if (before) {
            before(dialog);
        }
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
}

// Runs the full cycle: back up, add data, restore, close the app, then reopen the database and
// find only what the backup held.
TEST(BackupCardRestartTest, ABackupIsMadeListedRestoredAndAppliedAtTheNextStart) {
    testing::useLightTheme();
    testing::TempFolder storage;
    auto app = std::make_unique<AppDatabase>(storage.path());
    Database& database = app->open();
    // The 2025 session is stored before the backup, so it is the data the backup must bring back.
    AcademicsRepository(database).upsertSession(Presets::sessionFor(2025));
    {
        // The clock is fixed at 15 May 2025 10:00, which gives the file name
        // nivora_backup_2025-05-15_100000.zip and the line "Last backup 15/05/2025 at 10:00.". The
        // inner block destroys the screen and scope before app.reset().
        AppScope scope(database, storage.path(),
                       Clock::fixedAt(QDateTime(QDate(2025, 5, 15), QTime(10, 0))));
        SettingsScreen screen(scope);
        screen.resize(1040, 800);
        screen.show();
        screen.tabs()->setCurrentIndex(SettingsScreen::data);
        BackupCard& card = *screen.backupCard();
        bool closedApp = false;
        // The close hook is replaced so that asking the program to end only sets a flag and does
        // not end the test process.
        card.setCloseApp([&] { closedApp = true; });

        QTest::mouseClick(card.backUpButton(), Qt::LeftButton);
        EXPECT_EQ(card.messageBar()->title(), QStringLiteral("Done"));
        EXPECT_EQ(card.messageBar()->text(),
                  QStringLiteral("Backup saved: nivora_backup_2025-05-15_100000.zip"));
        EXPECT_EQ(card.lastBackupLine()->text(),
                  QStringLiteral("Last backup 15/05/2025 at 10:00."));
        // This is an ASSERT because the restore step below reads the first listed backup.
        ASSERT_EQ(countLines(&card, "backup"), 1);
        EXPECT_TRUE(
            QFile::exists(storage.file(QStringLiteral("Backups/nivora_backup_2025-05-15_"
                                                      "100000.zip"))));
        testing::saveScreenshots(&card, QStringLiteral("settings_backup_card_made"));

        // Entered after the backup: the restore takes it away.
        AcademicsRepository(database).upsertSession(Presets::sessionFor(2026));

        // The restore question is answered inside a handler that also queues the answer to the
        // restart question. The pending bar is already visible when the restart question opens, so
        // the restore is staged before that question appears.
        answerYes(QStringLiteral("Restore this backup?"), [&](ContentDialog& question) {
            testing::saveScreenshots(&question, QStringLiteral("settings_restore_question"));
            answerYes(QStringLiteral("Backup ready to load"), [&](ContentDialog& restart) {
                EXPECT_TRUE(card.pendingBar()->isVisible());
                testing::saveScreenshots(&card, QStringLiteral("settings_backup_card_waiting"));
                testing::saveScreenshots(&restart, QStringLiteral("settings_restart_question"));
            });
        });
        // The row is found by the model's own row text, so the test does not repeat how a backup
        // row is formatted.
        QWidget* line = testing::lineWith(
            &card, "backup", BackupCardModel::rowText(card.model().backups().constFirst()));
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(linkIn(line, QStringLiteral("Restore")), Qt::LeftButton);

        EXPECT_TRUE(closedApp);
        // The database was checkpointed and closed before the program was asked to end.
        EXPECT_FALSE(database.isOpen());
        const QString log = storage.file(QStringLiteral("nivora.db-wal"));
        // A missing or empty write-ahead log shows that the checkpoint moved every change into the
        // main file before closing.
        EXPECT_TRUE(!QFile::exists(log) || QFileInfo(log).size() == 0);
        EXPECT_TRUE(QFile::exists(storage.file(QStringLiteral("nivora.db.restore"))));
    }
    // The first AppDatabase is destroyed before a second one opens the same folder.
    app.reset();

    // The next start swaps the backup in.
    AppDatabase next(storage.path());
    Database& restored = next.open();
    // Only 2025-26 is left, so the 2026 session entered after the backup was lost in the restore.
    EXPECT_EQ(sessionNames(restored), QStringList{QStringLiteral("2025-26")});
    // Opening consumes the staged file, so a later start does not restore it again.
    EXPECT_FALSE(QFile::exists(storage.file(QStringLiteral("nivora.db.restore"))));
}

// Each test gets a fresh SettingsPage, switched to the Data tab by a real click on its tab.
class BackupCardTest : public ::testing::Test {
protected:
    BackupCardTest() { page.showTab(SettingsScreen::data); }

    BackupCard& card() { return *page.screen->backupCard(); }
    // Reads the settings from the database rather than from the provider, so the checks see what
    // was actually persisted.
    AppSettings stored() { return SettingsRepository(page.database()).load(); }

    testing::SettingsPage page;
};

// Typing a folder changes nothing until Enter saves it. Saving it hides the warning and points the
// list at the new folder.
TEST_F(BackupCardTest, OnlyASavedFolderCountsAndItsWarningGoesOnceOneIsSaved) {
    EXPECT_TRUE(card().onlyHereBar()->isVisible());
    EXPECT_EQ(card().folderLine()->text(),
              QStringLiteral("Backups are being written to: ") +
                  QDir::toNativeSeparators(page.fixture.storage() + QStringLiteral("/Backups")));

    // The folder is typed but not confirmed, so the backup still goes to storage/Backups and the
    // typed folder is never created.
    const QString cloud = page.fixture.outside.file(QStringLiteral("Drive/Nivora"));
    card().folderBox()->setFocus();
    QTest::keyClicks(card().folderBox(), cloud);
    QTest::mouseClick(card().backUpButton(), Qt::LeftButton);
    EXPECT_EQ(testing::listing(page.fixture.storage() + QStringLiteral("/Backups")).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(cloud));
    EXPECT_EQ(countLines(&card(), "backup"), 1);

    // Return confirms the typed folder and stores it.
    QTest::keyClick(card().folderBox(), Qt::Key_Return);
    EXPECT_EQ(stored().backupDirectory(), cloud);
    EXPECT_FALSE(card().onlyHereBar()->isVisible());
    EXPECT_EQ(card().folderLine()->text(),
              QStringLiteral("Backups are being written to: ") + QDir::toNativeSeparators(cloud));
    // The list is of the saved folder, which holds nothing yet.
    EXPECT_EQ(countLines(&card(), "backup"), 0);

    // Auto backup starts switched on, so one click turns it off and stores false.
    QTest::mouseClick(card().autoBackupBox(), Qt::LeftButton);
    EXPECT_FALSE(stored().autoBackupEnabled());
    card().keepBox()->setFocus();
    card().keepBox()->selectAll();
    // Emptying the keep box still leaves 10 stored.
    QTest::keyClick(card().keepBox(), Qt::Key_Backspace);
    EXPECT_EQ(stored().autoBackupKeep(), 10);
    // The digit is stored as soon as it is typed, with no Enter.
    QTest::keyClicks(card().keepBox(), QStringLiteral("3"));
    EXPECT_EQ(stored().autoBackupKeep(), 3);
}

// One receipt larger than restore takes: "Back up now" says which and what to do, writes no
// backup, prunes none and records no backup time.
TEST_F(BackupCardTest, ABackupThatRestoreWouldRefuseIsNotMade) {
    // An older backup is placed first and keep is set to 1. Any successful backup would prune it,
    // so an unchanged listing shows that nothing was pruned.
    const QString folder = page.fixture.storage() + QStringLiteral("/Backups");
    testing::writeFile(folder + QStringLiteral("/nivora_backup_2025-01-01_080000.zip"), "older");
    card().keepBox()->setFocus();
    card().keepBox()->selectAll();
    QTest::keyClicks(card().keepBox(), QStringLiteral("1"));
    testing::writeFile(page.fixture.storage() + QStringLiteral("/receipts/exp_1.jpg"), "scan");
    {
        // The receipt is grown to one byte over RestoreLimits().fileBytes. No expense points at
        // it, and the message below says so.
        QFile scan(page.fixture.storage() + QStringLiteral("/receipts/exp_1.jpg"));
        ASSERT_TRUE(scan.open(QIODevice::ReadWrite));
        // Sparse: the size counts, not the bytes written.
        ASSERT_TRUE(scan.resize(RestoreLimits().fileBytes + 1));
    }
    const QStringList before = testing::listing(folder);

    QTest::mouseClick(card().backUpButton(), Qt::LeftButton);
    EXPECT_EQ(card().messageBar()->title(), QStringLiteral("Backup problem"));
    EXPECT_EQ(
        card().messageBar()->text(),
        QStringLiteral("The backup was not made: the receipt file exp_1.jpg, which no "
                       "expense uses, is larger than 64 MB, more than a backup can "
                       "restore, so delete it from the folder %1 and back up again.")
            .arg(QDir::toNativeSeparators(page.fixture.storage() + QStringLiteral("/receipts"))));
    testing::saveScreenshots(&card(), QStringLiteral("settings_backup_card_not_made"));
    // No backup was written and none was removed, no time was recorded, and the card still says
    // none was taken.
    EXPECT_EQ(testing::listing(folder), before);
    EXPECT_EQ(stored().lastBackupAt(), QString());
    EXPECT_EQ(card().lastBackupLine()->text(), QStringLiteral("No backup taken yet."));
}

// A file that is not a backup is rejected after the restore question. Later a real backup is
// staged, and Later defers it until the pending bar cancels it.
TEST_F(BackupCardTest, AFileThatIsNotABackupIsRefusedAndLaterLeavesTheRestoreWaiting) {
    const QString photo = page.fixture.outsideFile(QStringLiteral("holiday.zip"), "not a zip");
    // The chooser replaces the file dialog. It checks the offered filter and returns the fake zip.
    card().setFileChooser([&](QWidget*, const QString&, const QString& filter) {
        EXPECT_EQ(filter, QStringLiteral("Nivora backup (*.zip)"));
        return photo;
    });
    answerYes(QStringLiteral("Restore this backup?"));
    QTest::mouseClick(card().chooseFileButton(), Qt::LeftButton);
    EXPECT_EQ(card().messageBar()->title(), QStringLiteral("Backup problem"));
    EXPECT_EQ(card().messageBar()->text(),
              QStringLiteral("That file could not be read as a backup."));
    EXPECT_FALSE(card().pendingBar()->isVisible());
    testing::saveScreenshots(&card(), QStringLiteral("settings_backup_card_problem"));

    // A real backup, chosen from outside the folder, staged and left for the next start.
    card().model().backUpNow();
    const QString copy = page.fixture.outside.file(QStringLiteral("usb.zip"));
    // The copy lives outside the backups folder, which shows that a restore accepts a file from
    // anywhere.
    ASSERT_TRUE(QFile::copy(card().model().backups().constFirst().file(), copy));
    card().setFileChooser([&](QWidget*, const QString&, const QString&) { return copy; });
    bool closedApp = false;
    card().setCloseApp([&] { closedApp = true; });
    // After Yes, the next dialog is the restart question, and its close button, Later, is clicked
    // instead of the primary button.
    answerYes(QStringLiteral("Restore this backup?"), [](ContentDialog&) {
        onNextModal<ContentDialog>([](ContentDialog& dialog) {
            EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Later"));
            QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        });
    });
    QTest::mouseClick(card().chooseFileButton(), Qt::LeftButton);
    // Later neither ends the program nor closes the database. The restore stays staged, as the
    // pending bar shows.
    EXPECT_FALSE(closedApp);
    EXPECT_TRUE(page.database().isOpen());
    EXPECT_TRUE(card().pendingBar()->isVisible());

    // The first push button in the pending bar cancels the staged restore. It hides the bar and
    // deletes nivora.db.restore.
    QTest::mouseClick(card().pendingBar()->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(card().pendingBar()->isVisible());
    EXPECT_FALSE(QFile::exists(page.fixture.storage() + QStringLiteral("/nivora.db.restore")));
}

}  // namespace
}  // namespace nivora
