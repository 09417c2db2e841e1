/*
 * Exercises BackupCardModel over a fixture school whose CoreProviders and SettingSaver share one
 * app-settings provider. Tests point the model at a temporary folder and seed it with backdated
 * backup files. They then call refresh(), backUpNow() or stageRestore() and read the listed
 * backups, the message, the busy flag and the settings the model wrote. The text helpers for
 * sizes, the last backup and the restore question are checked on their own. Failures are checked
 * to leave both the listing and the last-backup setting as they were.
 */
#include "features/settings/data/backup_card_model.h"

#include "core/core_providers.h"
#include "core/database/backup_service.h"
#include "core/fmt.h"
#include "features/settings/data/setting_saver.h"
#include "support/file_size_limit.h"
#include "support/fixture_school.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace nivora {
namespace {

class BackupCardModelTest : public ::testing::Test {
protected:
    // Members are built in declaration order: school first, then core over its parts, the saver
    // over core's settings provider, and the model over both.
    BackupCardModelTest()
        : core(school.database(), school.folder(), school.clock()),
          saver(core.appSettingsProvider),
          model(core, saver) {}

    // A backup file of `bytes` bytes in `folder`, last changed `daysAgo` days before now.
    QString oldBackup(const QString& folder, int daysAgo, qint64 bytes = 10) {
        // The name carries daysAgo as a two-digit day, so files made for different days get
        // different names; their age comes only from the modification time set below.
        const QString path =
            QDir(folder).filePath(QStringLiteral("nivora_backup_2025-01-%1_090000.zip")
                                      .arg(daysAgo, 2, 10, QLatin1Char('0')));
        testing::writeFile(path, QByteArray(bytes, 'x'));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        // Backdates the file against the fixture clock rather than the real time, so the model's
        // order and pruning follow daysAgo.
        EXPECT_TRUE(file.setFileTime(school.clock().now().addDays(-daysAgo),
                                     QFileDevice::FileModificationTime));
        return path;
    }

    testing::FixtureSchool school;
    CoreProviders core;
    SettingSaver saver;
    BackupCardModel model;
    testing::TempFolder elsewhere;
};

TEST(BackupCardTextsTest, SizesReadInKilobytesThenMegabytes) {
    // Worked cases: 831488 bytes is exactly 812 × 1024; 1048575 bytes rounds up to 1024 KB rather
    // than switching unit; 1048576 bytes is the first shown in MB; 3565158 bytes is about 3.4 ×
    // 1048576.
    const std::pair<qint64, QString> cases[] = {
        {0, QStringLiteral("0 KB")},          {831488, QStringLiteral("812 KB")},
        {1048575, QStringLiteral("1024 KB")}, {1048576, QStringLiteral("1.0 MB")},
        {3565158, QStringLiteral("3.4 MB")},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(BackupCardModel::sizeText(bytes), text) << bytes;
    }
}

TEST_F(BackupCardModelTest, TheLastBackupReadsAsADayAndATimeOrAsNone) {
    // A blank or unparsable stamp reads as no backup; a parsed one shows day/month/year and the
    // time to the minute, dropping seconds and milliseconds.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("No backup taken yet.")},
        {QStringLiteral("not a date"), QStringLiteral("No backup taken yet.")},
        {QStringLiteral("2025-03-05T14:07:09.123"),
         QStringLiteral("Last backup 05/03/2025 at 14:07.")},
        {QStringLiteral("2025-03-05T09:05:00"), QStringLiteral("Last backup 05/03/2025 at 09:05.")},
    };
    for (const auto& [stamp, text] : cases) {
        // Each case saves fresh AppSettings with only lastBackupAt set, so no earlier case leaks
        // into the next.
        core.appSettingsProvider.save(AppSettings().copyWith({.lastBackupAt = stamp}));
        EXPECT_EQ(model.lastBackupText(), text) << stamp.toStdString();
    }
}

TEST_F(BackupCardModelTest, ABlankFolderMeansTheBackupsFolderOnThisPc) {
    // With no folder stored, the card reports backups going to a Backups folder inside the school
    // folder.
    EXPECT_TRUE(model.onlyOnThisPc());
    EXPECT_EQ(model.folderLine(),
              QStringLiteral("Backups are being written to: ") +
                  QDir::toNativeSeparators(school.folder() + QStringLiteral("/Backups")));

    // The folder is stored trimmed of surrounding spaces, and once a folder is stored the card no
    // longer reports backups as only on this PC.
    EXPECT_TRUE(model.saveFolder(QStringLiteral("  ") + elsewhere.path() + QStringLiteral(" ")));
    EXPECT_EQ(model.storedFolder(), elsewhere.path());
    EXPECT_FALSE(model.onlyOnThisPc());
    // Clearing the keep count falls back to defaultKeep.
    EXPECT_TRUE(model.setKeep(std::nullopt));
    EXPECT_EQ(model.keep(), BackupCardModel::defaultKeep);
    EXPECT_TRUE(model.setAutoBackup(false));
    EXPECT_FALSE(core.appSettingsProvider.read().autoBackupEnabled());
}

TEST_F(BackupCardModelTest, TheNewestTwelveAreListedAndABackupKeepsTheNewestTen) {
    model.saveFolder(elsewhere.path());
    for (int day = 1; day <= 15; ++day) {
        // Fifteen backups, one for each of the last fifteen days before the fixture clock's now.
        oldBackup(elsewhere.path(), day);
    }
    model.refresh();
    EXPECT_EQ(model.backups().size(), 15);
    ASSERT_EQ(model.shownBackups().size(), BackupCardModel::listedBackups);
    // The first shown is the file backdated a single day, not the one with the lowest-sorting
    // name, so the list is newest first by modification time.
    EXPECT_EQ(model.shownBackups().constFirst().modified().date(), QDate(2025, 5, 14));

    // startBackup() alone raises the busy flag; backUpNow() ends it.
    model.startBackup();
    EXPECT_TRUE(model.isBusy());
    model.backUpNow();
    EXPECT_FALSE(model.isBusy());
    // 15 old files plus the new one make 16; keeping the newest ten removes the six oldest, and
    // the new file, named for the clock's day, comes first.
    ASSERT_EQ(model.backups().size(), 10);
    const QString made = model.backups().constFirst().name();
    EXPECT_TRUE(made.startsWith(QStringLiteral("nivora_backup_2025-05-15_")));
    EXPECT_EQ(model.message(),
              (BackupCardModel::Message{QStringLiteral("Backup saved: ") + made, false}));
    // lastBackup is taken from the fixture clock.
    EXPECT_EQ(core.appSettingsProvider.read().lastBackup(), school.clock().now());
}

TEST_F(BackupCardModelTest, FailuresEndAsTheirSentenceAndChangeNothing) {
    // A file stands where the backup folder should be, so the folder cannot be used.
    testing::writeFile(elsewhere.file(QStringLiteral("blocker")), "a file, not a folder");
    model.saveFolder(elsewhere.file(QStringLiteral("blocker")));
    model.backUpNow();
    ASSERT_TRUE(model.message());
    EXPECT_TRUE(model.message()->isError);
    EXPECT_TRUE(
        model.message()->text.startsWith(QStringLiteral("Could not use the backup "
                                                        "folder")));
    // A failed backup leaves lastBackupAt empty and the card not busy.
    EXPECT_TRUE(core.appSettingsProvider.read().lastBackupAt().isEmpty());
    EXPECT_FALSE(model.isBusy());

    testing::writeFile(elsewhere.file(QStringLiteral("photo.zip")), "not a zip at all");
    // A .zip that is not a valid backup is refused and nothing is staged; a missing file gets its
    // own sentence.
    EXPECT_FALSE(model.stageRestore(BackupFile(elsewhere.file(QStringLiteral("photo.zip")))));
    EXPECT_EQ(model.message(),
              (BackupCardModel::Message{QStringLiteral("That file could not be read as a backup."),
                                        true}));
    EXPECT_FALSE(model.hasPendingRestore());
    EXPECT_FALSE(model.stageRestore(BackupFile(elsewhere.file(QStringLiteral("gone.zip")))));
    EXPECT_EQ(model.message()->text, QStringLiteral("That backup file no longer exists."));
}

// "Back up now" on a disk that fills up part-way: the card says so, the backup is not listed,
// none listed before is pruned, and the last backup stays the one made before.
TEST_F(BackupCardModelTest, ABackupCutShortByAFullDiskIsNotListedAndMovesNoLastBackup) {
    model.saveFolder(elsewhere.path());
    for (int day = 1; day <= 12; ++day) {
        oldBackup(elsewhere.path(), day);
    }
    // A last backup from a day earlier, saved through the saver, which must still be there after
    // the failure.
    const QString before = Fmt::stamp(school.clock().now().addDays(-1));
    saver.save({.lastBackupAt = before});
    model.refresh();
    const QList<BackupFile> listed = model.backups();
    {
        // The limit holds only inside this block, so the refresh below runs with normal writes
        // again.
        const testing::FileSizeLimit fullDisk(8192);
        model.backUpNow();
    }
    ASSERT_TRUE(model.message());
    EXPECT_TRUE(model.message()->isError);
    EXPECT_TRUE(
        model.message()->text.startsWith(QStringLiteral("The snapshot could not be "
                                                        "written: ")))
        << model.message()->text.toStdString();
    // The listing is unchanged both straight after the failure and after a fresh read of the
    // folder, so no partial file was left and none of the twelve was pruned.
    EXPECT_EQ(model.backups(), listed);
    model.refresh();
    EXPECT_EQ(model.backups(), listed);
    EXPECT_EQ(core.appSettingsProvider.read().lastBackupAt(), before);
    EXPECT_FALSE(model.isBusy());
}

TEST_F(BackupCardModelTest, ARestoreIsStagedCancelledAndTheQuestionNamesItsDayAndTime) {
    model.backUpNow();
    const BackupFile made = model.backups().constFirst();
    // The question names the backup by its modification time formatted with Fmt::dateTime.
    EXPECT_EQ(BackupCardModel::restoreQuestion(made),
              QStringLiteral("This will replace all current data with the backup from %1. It "
                             "takes effect the next time you open the app. Anything entered "
                             "since that backup will be lost.")
                  .arg(Fmt::dateTime(made.modified())));
    EXPECT_TRUE(model.stageRestore(made));
    EXPECT_TRUE(model.hasPendingRestore());
    // Cancelling clears the staged restore.
    model.cancelPendingRestore();
    EXPECT_FALSE(model.hasPendingRestore());
}

}  // namespace
}  // namespace nivora
