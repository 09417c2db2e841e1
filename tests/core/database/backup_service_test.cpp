/*
 * Tests the backup service: backups are ZIPs holding a database snapshot, archived session files,
 * the logo, receipts and a manifest; old backups are pruned; a restore is staged and only takes
 * effect at the next start; unfit backups are refused; and full disks or failing writes leave
 * nothing behind. Each test gets a fixture with a fresh storage folder, a second folder for files
 * that live elsewhere, and a clock fixed at one moment. An AppDatabase and a BackupService are
 * opened on the storage folder, and restart() rebuilds both the way a new program start would. A
 * restore is checked by calling stageRestore, then restart, then reading the live data.
 */
#include "core/database/backup_service.h"

#include "core/database/app_database.h"
#include "core/database/backup_exception.h"
#include "core/database/backup_zip.h"
#include "core/database/migrations.h"
#include "core/utils/clock.h"
#include "fee_rows.h"
#include "support/database_bytes.h"
#include "support/faulty_vfs.h"
#include "support/file_size_limit.h"
#include "support/refusal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace nivora {
namespace {

using testing::databaseBytes;
using testing::listing;

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one in the checks below.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a test can write straight into paths like receipts/old/ that
// do not exist yet. ASSERT_TRUE only stops this helper, which is why it returns void.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets the modification time because listing and pruning order backups by that time, not by their
// names, as the pruning tests show.
void setModified(const QString& path, const QDateTime& moment) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

// Bytes no ZIP can squeeze: a receipt photo, as far as deflate can tell.
QByteArray photoBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // With a fixed seed the bytes are the same on every run, so sizes and the points where a full
    // disk cuts in do not change between runs.
    QRandomGenerator random(7);
    for (char& byte : bytes) {
        byte = static_cast<char>(random.bounded(256));
    }
    return bytes;
}

// Keeps the entry names in their ZIP order so a test can compare the order too.
QStringList entryNames(const QList<ZipEntry>& entries) {
    QStringList names;
    for (const ZipEntry& entry : entries) {
        names.append(entry.name);
    }
    return names;
}

// folder is the program's storage folder. incoming stands in for anything outside it, such as a
// chosen backup file, a USB backup folder or scratch files.
class BackupServiceTest : public ::testing::Test {
protected:
    BackupServiceTest()
        : clock(Clock::fixedAt(QDateTime(QDate(2025, 3, 7), QTime(9, 30, 15, 123)))) {
        open();
    }

    void open() {
        app = std::make_unique<AppDatabase>(folder.path());
        // The service is built on the connection the AppDatabase opens, so both are made together
        // here.
        service = std::make_unique<BackupService>(app->open(), folder.path(), clock);
    }

    // Closes the connection, as the program does when it exits, and starts again.
    void restart() {
        // The service goes first because it was built on the connection that app owns. Reopening
        // the AppDatabase is the step where a staged restore gets applied.
        service.reset();
        app.reset();
        open();
    }

    Database& live() { return app->open(); }
    // The default backup folder. An empty setting resolves to it, as the bare-school test checks.
    QString backups() const { return folder.file(QStringLiteral("Backups")); }

    // A school with a logo, two receipts and one archived session on file.
    void seedSchool() {
        // The logo path is stored relative to the storage folder, and the backup picks the file up
        // from there.
        live().execute(
            QStringLiteral("INSERT INTO school_profile (id, name, logo_path)"
                           " VALUES (1, 'Green Field School', 'school_logo.png');"));
        writeFile(folder.file(QStringLiteral("school_logo.png")), "logo v1");
        writeFile(folder.file(QStringLiteral("receipts/exp_100.jpg")), "receipt 100");
        writeFile(folder.file(QStringLiteral("receipts/exp_200.pdf")), "receipt 200");
        const QString archive = folder.file(QStringLiteral("session_2023_24.db"));
        {
            Database file = Database::open(archive);
            AppDatabase::configure(file);
            // The archive gets the same configuration and migrations as the live database, so it
            // has a school_profile table and a real schema to restore.
            Migrations::apply(file);
            file.execute(
                QStringLiteral("INSERT INTO school_profile (id, name)"
                               " VALUES (1, 'Archived');"));
        }
        // The row is what makes the backup include this file. A file in the folder with no row for
        // it is not included.
        recordArchive(archive);
    }

    void recordArchive(const QString& path) {
        live().execute(
            QStringLiteral("INSERT INTO archived_sessions (session_name, file_path, start_date,"
                           " end_date, archived_at, row_counts) VALUES ('2023/24', ?,"
                           " '2023-04-01', '2024-03-31', '2024-05-01T10:00:00.000', '{}');"),
            path);
    }

    // Two backups of 1 and 2 March, older than any the clock makes.
    void seedOlderBackups() {
        // These are named and dated 1 and 2 March, before the clock's 7 March, so they are the
        // first backups a prune removes. Tests compare against them to prove nothing was pruned
        // after a failure.
        for (const int day : {1, 2}) {
            const QString old =
                backups() + QStringLiteral("/nivora_backup_2025-03-0%1_080000.zip").arg(day);
            writeFile(old, "an older backup");
            setModified(old, QDateTime(QDate(2025, 3, day), QTime(8, 0)));
        }
    }

    // The size of the snapshot a backup takes of the live database as it is now.
    qint64 snapshotSize() {
        const QString measured = incoming.file(QStringLiteral("size.db"));
        // VACUUM INTO fails if its target already holds data, so the earlier measurement is
        // removed first. The result is measured in incoming so the storage folder listing stays
        // the same.
        QFile::remove(measured);
        live().execute(QStringLiteral("VACUUM INTO ?;"), measured);
        return QFileInfo(measured).size();
    }

    // Returns an empty string when staging succeeds and the refusal sentence when it does not, so
    // each case can compare with a single EXPECT_EQ.
    QString stageFailure(const QString& path) {
        try {
            service->stageRestore(path);
        } catch (const BackupException& error) {
            return error.message();
        }
        return QString();
    }

    testing::TempFolder folder;
    testing::TempFolder incoming;
    Clock clock;
    std::unique_ptr<AppDatabase> app;
    std::unique_ptr<BackupService> service;
};

TEST_F(BackupServiceTest, ABackupHoldsTheDatabaseFilesAndManifestInOrder) {
    seedSchool();
    // Left out: a receipt in a subfolder, a file the receipt picker never names, a recorded
    // archive whose file is gone, and one outside the storage folder.
    writeFile(folder.file(QStringLiteral("receipts/old/exp_300.jpg")), "nested");
    writeFile(folder.file(QStringLiteral("receipts/notes.txt")), "not a receipt");
    // The recorded file does not exist, so the backup must skip it rather than fail.
    recordArchive(folder.file(QStringLiteral("session_gone.db")));
    // This archive exists but lies outside the storage folder, and the expected entry list below
    // shows that the backup leaves it out.
    writeFile(incoming.file(QStringLiteral("session_outside.db")), "outside");
    recordArchive(incoming.file(QStringLiteral("session_outside.db")));

    // A setting of only spaces counts as empty, so the backup goes to the default Backups folder.
    // The 5 is how many backups to keep.
    const BackupFile backup = service->backupNow(QStringLiteral("   "), 5);
    EXPECT_EQ(backup.file(), backups() + QStringLiteral("/nivora_backup_2025-03-07_093015.zip"));
    EXPECT_EQ(backup.name(), QStringLiteral("nivora_backup_2025-03-07_093015.zip"));
    EXPECT_GT(backup.bytes(), 0);

    const QList<ZipEntry> entries = BackupZip::decode(readFile(backup.file()));
    // The order is fixed: database first, then archives, logo and receipts, with the manifest
    // last. Only the two flat receipts that were written appear.
    EXPECT_EQ(
        entryNames(entries),
        (QStringList{QStringLiteral("database.db"), QStringLiteral("archives/session_2023_24.db"),
                     QStringLiteral("logo/school_logo.png"), QStringLiteral("receipts/exp_100.jpg"),
                     QStringLiteral("receipts/exp_200.pdf"), QStringLiteral("manifest.json")}));
    EXPECT_EQ(entries.at(2).bytes, QByteArray("logo v1"));
    // The manifest counts what was packed: 1 archive and 2 receipts. The nested receipt, notes.txt
    // and the two skipped archives are not counted.
    EXPECT_EQ(entries.last().bytes,
              QByteArray(R"({"app":"nivora","version":1,"created":"2025-03-07T09:30:15.123",)"
                         R"("archives":1,"receipts":2})"));
    // The SQLite file header shows the first entry is a real database file and not some other
    // content.
    EXPECT_TRUE(entries.first().bytes.startsWith("SQLite format 3"));
    // The snapshot is staged inside the storage folder and must be removed once the ZIP is
    // written.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral(".backup-staging.db"))));
}

TEST_F(BackupServiceTest, ABareSchoolBacksUpItsDatabaseAndManifestOnly) {
    // The surrounding spaces must be trimmed. The folder does not exist yet, and the backup
    // creates it.
    const QString setting =
        QStringLiteral("  ") + incoming.file(QStringLiteral("usb/backups")) + QStringLiteral("  ");
    EXPECT_EQ(service->backupDir(setting), incoming.file(QStringLiteral("usb/backups")));
    EXPECT_EQ(service->backupDir(QString()), backups());

    // The snapshot is written without flushing it; the live data keeps its own setting.
    const qint64 synchronous = live().scalar(QStringLiteral("PRAGMA synchronous;"));
    const BackupFile backup = service->backupNow(setting, 5);
    EXPECT_EQ(live().scalar(QStringLiteral("PRAGMA synchronous;")), synchronous);
    EXPECT_EQ(QFileInfo(backup.file()).absolutePath(),
              incoming.file(QStringLiteral("usb/backups")));
    const QList<ZipEntry> entries = BackupZip::decode(readFile(backup.file()));
    EXPECT_EQ(entryNames(entries),
              (QStringList{QStringLiteral("database.db"), QStringLiteral("manifest.json")}));
    // With no archive rows and no receipts, both counts in the manifest are zero.
    EXPECT_TRUE(entries.last().bytes.endsWith(R"("archives":0,"receipts":0})"));
}

TEST_F(BackupServiceTest, StandardZipReadersAcceptTheBackup) {
    seedSchool();
    const BackupFile backup = service->backupNow(QString(), 5);
    // Tools found on PATH check the ZIP independently of BackupZip. The test is skipped only when
    // neither tool is there.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (unzip.isEmpty() && python.isEmpty()) {
        GTEST_SKIP() << "neither unzip nor python3 is installed";
    }
    if (!unzip.isEmpty()) {
        QProcess process;
        process.start(unzip, {QStringLiteral("-t"), backup.file()});
        // The wait is 60 seconds. Output is printed only when a check fails.
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    }
    if (!python.isEmpty()) {
        QProcess process;
        // testzip returns None when every entry's CRC matches. The printed names must keep the
        // backup's entry order.
        process.start(python, {QStringLiteral("-c"),
                               QStringLiteral("import sys, zipfile\n"
                                              "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                              "    assert z.testzip() is None\n"
                                              "    print(' '.join(z.namelist()))\n"),
                               backup.file()});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(process.readAllStandardOutput().trimmed(),
                  QByteArray("database.db archives/session_2023_24.db logo/school_logo.png "
                             "receipts/exp_100.jpg receipts/exp_200.pdf manifest.json"));
    }
}

TEST_F(BackupServiceTest, ARestoredBackupComesBackAtTheNextStart) {
    seedSchool();
    // A session, a class and one student called Ali go in before the backup, giving a count of 1
    // to compare against after the restore.
    testing::FeeRows rows(live());
    const qint64 sessionId = rows.session(QStringLiteral("2024/25"));
    rows.student(rows.schoolClass(sessionId), QStringLiteral("Ali"));
    const BackupFile backup = service->backupNow(QString(), 5);

    // Everything changes after the backup.
    live().execute(QStringLiteral("UPDATE school_profile SET name = 'Renamed';"));
    // Sara joins the class made above. The restore must leave the count at one.
    rows.student(live().scalar(QStringLiteral("SELECT MIN(id) FROM classes;")),
                 QStringLiteral("Sara"));
    writeFile(folder.file(QStringLiteral("school_logo.png")), "logo v2");
    QFile::remove(folder.file(QStringLiteral("receipts/exp_100.jpg")));
    {
        Database archive = Database::open(folder.file(QStringLiteral("session_2023_24.db")));
        archive.execute(QStringLiteral("UPDATE school_profile SET name = 'Changed';"));
    }

    // Staging only checks and sets aside the backup's contents. The checks that follow prove the
    // live files and rows are still the changed ones.
    service->stageRestore(backup.file());
    EXPECT_TRUE(service->hasPendingRestore());
    // Nothing live is touched before the restart.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("school_logo.png"))), QByteArray("logo v2"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("receipts/exp_100.jpg"))));
    EXPECT_EQ(live().scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral("Renamed"));
    // The file used to check the backup must be gone once staging ends.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral(".backup-probe.db"))));

    // Opening again is the point where the staged database and files replace the live ones.
    restart();
    EXPECT_FALSE(service->hasPendingRestore());
    EXPECT_EQ(live().scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral("Green Field School"));
    EXPECT_EQ(live().scalar(QStringLiteral("SELECT COUNT(*) FROM students;")), 1);
    // The restored database is migrated to the current schema version on opening.
    EXPECT_EQ(Migrations::userVersion(live()), Migrations::latestVersion);
    EXPECT_EQ(readFile(folder.file(QStringLiteral("school_logo.png"))), QByteArray("logo v1"));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("receipts/exp_100.jpg"))),
              QByteArray("receipt 100"));
    Database archive = Database::open(folder.file(QStringLiteral("session_2023_24.db")));
    EXPECT_EQ(archive.scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral("Archived"));
    // The staged-files folder is removed once it has been applied.
    EXPECT_FALSE(
        QFileInfo::exists(folder.file(QString::fromLatin1(AppDatabase::restoreFilesFolderName))));
}

// Copies a backup entry by entry into a ZIP deflated by libzip's own zlib at its fastest level,
// as every backup was written before the faster deflate.
void repackTheOldWay(const QString& from, const QString& to) {
    // The source is only read. The target is created or emptied first, so running this twice gives
    // the same file.
    int error = 0;
    zip_t* source = zip_open(from.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    ASSERT_NE(source, nullptr);
    zip_t* target = zip_open(to.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(target, nullptr);
    for (zip_int64_t index = 0; index < zip_get_num_entries(source, 0); ++index) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(source, index, 0, &stat), 0);
        // Asking for at least one byte keeps malloc from being called with zero for an empty
        // entry. The final 1 passed to zip_source_buffer tells libzip to free this buffer itself.
        auto* bytes = static_cast<char*>(std::malloc(std::max<zip_uint64_t>(stat.size, 1)));
        zip_file_t* file = zip_fopen_index(source, index, 0);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(zip_fread(file, bytes, stat.size), static_cast<zip_int64_t>(stat.size));
        zip_fclose(file);
        zip_source_t* data = zip_source_buffer(target, bytes, stat.size, 1);
        // Names are stored as UTF-8, like the ZIPs the service writes.
        const zip_int64_t added = zip_file_add(target, stat.name, data, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(added, 0);
        ASSERT_EQ(
            zip_set_file_compression(target, static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 1),
            0);
    }
    ASSERT_EQ(zip_close(target), 0);
    // zip_discard closes the source without writing anything back to it.
    zip_discard(source);
}

TEST_F(BackupServiceTest, ABackupDeflatedTheOldWayRestoresToo) {
    seedSchool();
    testing::FeeRows rows(live());
    rows.student(rows.schoolClass(rows.session(QStringLiteral("2024/25"))), QStringLiteral("Ali"));
    const BackupFile backup = service->backupNow(QString(), 5);
    const QString old = incoming.file(QStringLiteral("nivora_backup_2024-01-01_080000.zip"));
    repackTheOldWay(backup.file(), old);
    // An ASSERT that fails inside repackTheOldWay only returns from that helper, so the test
    // checks for a fatal failure here before it goes on.
    ASSERT_FALSE(HasFatalFailure());

    live().execute(QStringLiteral("UPDATE school_profile SET name = 'Renamed';"));
    QFile::remove(folder.file(QStringLiteral("receipts/exp_100.jpg")));
    // The restore is staged from the repacked copy, so it goes through a different deflate path
    // than the service's own output.
    service->stageRestore(old);
    restart();
    EXPECT_EQ(live().scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral("Green Field School"));
    EXPECT_EQ(live().scalar(QStringLiteral("SELECT COUNT(*) FROM students;")), 1);
    EXPECT_EQ(readFile(folder.file(QStringLiteral("receipts/exp_100.jpg"))),
              QByteArray("receipt 100"));
}

TEST_F(BackupServiceTest, CancellingOrRestagingDropsWhatWasStaged) {
    seedSchool();
    const BackupFile first = service->backupNow(QString(), 5);
    QFile::remove(folder.file(QStringLiteral("receipts/exp_200.pdf")));
    // Moving the clock one second gives the second backup a different name (093016), so it does
    // not overwrite the first.
    clock.advance(std::chrono::seconds(1));
    const BackupFile second = service->backupNow(QString(), 5);

    service->stageRestore(first.file());
    const QString staged = folder.file(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
    // The first backup still holds exp_200.pdf, so the staged folder has it.
    EXPECT_TRUE(QFileInfo::exists(staged + QStringLiteral("/receipts/exp_200.pdf")));
    // The second staging replaces the first whole, its files included.
    service->stageRestore(second.file());
    EXPECT_FALSE(QFileInfo::exists(staged + QStringLiteral("/receipts/exp_200.pdf")));
    EXPECT_TRUE(QFileInfo::exists(staged + QStringLiteral("/receipts/exp_100.jpg")));

    const QStringList before = listing(folder.path());
    service->cancelPendingRestore();
    EXPECT_FALSE(service->hasPendingRestore());
    // Cancelling must remove only the entries whose names start with nivora.db.restore, and leave
    // every other file in the storage folder as it was.
    QStringList expected = before;
    expected.removeIf(
        [](const QString& name) { return name.startsWith(QStringLiteral("nivora.db.restore")); });
    EXPECT_EQ(listing(folder.path()), expected);
    restart();
    // The cancelled restore must not apply at the next start, so the receipt deleted after the
    // first backup stays gone.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("receipts/exp_200.pdf"))));
}

TEST_F(BackupServiceTest, PruningKeepsTheNewestByTimeAndTouchesOnlyTheProgramsOwnNames) {
    QDir().mkpath(backups());
    struct Old {
        const char* name;
        int year;
    };
    // Names and modification years disagree on purpose. The name dated 2025-01-04 has the oldest
    // time, 2020, so it is pruned first even though its name is the newest.
    const Old old[] = {
        {"nivora_backup_2025-01-04_000000.zip", 2020},
        {"nivora_backup_2020-01-01_000000.ZIP", 2021},
        {"nivora_backup_2024-01-01_000000.zip", 2022},
        // Files the owner keeps beside the backups: none is a backup of the program's.
        {"nivora_backup_before_fee_change_KEEP.zip", 2000},
        {"nivora_backup_2019.zip", 2023},
        {"nivora_backup_2025-13-01_000000.zip", 2000},
        {"nivora_backup_2025-01-04_000000.zip.zip", 2000},
        {"Nivora_backup_2018-01-01_000000.zip", 2000},
        {"nivora_backup_notes.txt", 2000},
    };
    for (const Old& file : old) {
        const QString path = backups() + QLatin1Char('/') + QString::fromLatin1(file.name);
        writeFile(path, "old");
        setModified(path, QDateTime(QDate(file.year, 1, 1), QTime(0, 0)));
    }

    // A keep count of 0 prunes nothing. Four are listed: this backup plus the three that match the
    // program's own name pattern (the upper-case .ZIP among them). The bad month, the capitalised
    // prefix and the doubled extension are not listed.
    const BackupFile kept = service->backupNow(QString(), 0);
    EXPECT_EQ(service->list(QString()).size(), 4);

    clock.advance(std::chrono::seconds(5));
    // Keeping 3 leaves the two new backups and the 2024-01-01 name (year 2022). The two older
    // ones, dated 2020 and 2021, are deleted.
    const BackupFile newest = service->backupNow(QString(), 3);
    QStringList names;
    for (const BackupFile& backup : service->list(QString())) {
        names.append(backup.name());
    }
    // The two backups of this run are newest, their names decide between equal times.
    EXPECT_EQ(names, (QStringList{newest.name(), kept.name(),
                                  QStringLiteral("nivora_backup_2024-01-01_000000.zip")}));
    // This loop checks only the names that do not end in a backup timestamp. Each of those must
    // still be on disk, because pruning never touches them.
    for (const Old& file : old) {
        const QString name = QString::fromLatin1(file.name);
        if (!name.endsWith(QLatin1String("000000.zip")) &&
            !name.endsWith(QLatin1String("000000.ZIP"))) {
            EXPECT_TRUE(QFileInfo::exists(backups() + QLatin1Char('/') + name)) << file.name;
        }
    }
    // A folder that does not exist lists as empty rather than failing.
    EXPECT_TRUE(service->list(incoming.file(QStringLiteral("nowhere"))).isEmpty());
}

TEST_F(BackupServiceTest, TheBackupJustWrittenSurvivesItsOwnPruning) {
    // Three backups whose times lie ahead of the clock: copied in from another PC, or written
    // before this PC's clock went back.
    QDir().mkpath(backups());
    const QStringList later{QStringLiteral("nivora_backup_2025-03-09_080000.zip"),
                            QStringLiteral("nivora_backup_2025-03-10_080000.zip"),
                            QStringLiteral("nivora_backup_2025-03-11_080000.zip")};
    for (int index = 0; index < later.size(); ++index) {
        const QString path = backups() + QLatin1Char('/') + later.at(index);
        writeFile(path, "later");
        // The times are 1, 2 and 3 January 2030, which is later than anything written during the
        // test. The backups keep the names given above.
        setModified(path, QDateTime(QDate(2030, 1, 1 + index), QTime(8, 0)));
    }

    // Run 0 has four backups with a keep count of 3, so the earliest later one (dated 2030-01-01)
    // goes. In run 1 the first run's backup is older than the two later ones left, so it is the
    // one removed.
    for (int run = 0; run < 2; ++run) {
        const BackupFile written = service->backupNow(QString(), 3);
        EXPECT_TRUE(QFileInfo::exists(written.file())) << run;
        EXPECT_TRUE(BackupZip::names(readFile(written.file())).contains("database.db")) << run;
        QStringList names;
        for (const BackupFile& backup : service->list(QString())) {
            names.append(backup.name());
        }
        EXPECT_EQ(names.size(), 3) << run;
        EXPECT_TRUE(names.contains(written.name())) << run;
        // Only the oldest of the others goes: the earliest of the later ones, then the backup
        // of the first run.
        EXPECT_TRUE(names.contains(later.at(2))) << run;
        // The next run's backup gets a different name.
        clock.advance(std::chrono::seconds(5));
    }
    EXPECT_FALSE(QFileInfo::exists(backups() + QLatin1Char('/') + later.at(0)));
}

TEST_F(BackupServiceTest, AGoneBackupFileReportsNothingAndSortsLast) {
    const BackupFile gone(incoming.file(QStringLiteral("nivora_backup_gone.zip")));
    EXPECT_EQ(gone.bytes(), 0);
    EXPECT_EQ(gone.modified(), BackupFile::missingTime());
    // The missing-file time sorts before any real date, even 1 January of year 1, so a vanished
    // backup sorts last when newest comes first.
    EXPECT_LT(gone.modified(), QDateTime(QDate(1, 1, 1), QTime(0, 0)));
}

TEST_F(BackupServiceTest, FailedBackupsSayWhyAndLeaveNoZip) {
    writeFile(incoming.file(QStringLiteral("blocker")), "a file where the folder should be");
    try {
        // The backup folder would have to go under a regular file, which cannot be done. The
        // message names both paths with the platform's separators.
        service->backupNow(incoming.file(QStringLiteral("blocker/backups")), 5);
        ADD_FAILURE() << "the backup went ahead";
    } catch (const BackupException& error) {
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Could not use the backup folder \"%1\": \"%2\" is a file, not a "
                           "folder.")
                .arg(QDir::toNativeSeparators(incoming.file(QStringLiteral("blocker/backups"))),
                     QDir::toNativeSeparators(incoming.file(QStringLiteral("blocker")))));
    }

    // A folder in the snapshot's place cannot be cleared away.
    QDir().mkpath(folder.file(QStringLiteral(".backup-staging.db")));
    try {
        service->backupNow(QString(), 5);
        ADD_FAILURE() << "the backup went ahead";
    } catch (const BackupException& error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("The snapshot could not be written: ")));
    }
    // Neither failed attempt leaves a ZIP in the default folder.
    EXPECT_TRUE(service->list(QString()).isEmpty());
}

// A disk that fills up during the snapshot or in the middle of the ZIP, or a drive that fails
// a write of the snapshot: the backup says so, leaves no file behind (no ZIP under any name,
// no snapshot), deletes none of the backups already there, and the next backup goes through.
TEST_F(BackupServiceTest, ABackupCutShortByAFullDiskLeavesNoZipAndPrunesNothing) {
    // The faulty drive exists before restart, so the reopened connection is made while it is in
    // place.
    testing::FaultyVfs drive;
    restart();
    seedSchool();
    // One MiB of bytes that will not compress makes the ZIP much larger than the snapshot, so a
    // per-file limit can let the snapshot through and still stop the ZIP.
    writeFile(folder.file(QStringLiteral("receipts/exp_300.jpg")), photoBytes(1 << 20));
    seedOlderBackups();
    // The snapshot size sets the per-file limits below. Half of it stops the snapshot itself. The
    // size plus 4096 lets the snapshot fit but not the ZIP that holds the large receipt.
    const rlim_t snapshotBytes = snapshotSize();

    struct Case {
        const char* name;
        std::optional<rlim_t> roomPerFile;
        bool failSnapshotWrite;
        QString message;
    };
    const QString snapshotFailed = QStringLiteral("The snapshot could not be written: ");
    const Case cases[] = {
        {"the disk fills up during the snapshot", snapshotBytes / 2, false, snapshotFailed},
        {"the disk fills up in the middle of the ZIP", snapshotBytes + 4096, false,
         QStringLiteral("The backup could not be written: ")},
        {"the drive fails a write of the snapshot", std::nullopt, true,
         snapshotFailed + testing::FaultyVfs::messageOf(testing::FaultyVfs::Fault::ioError)},
    };
    const QStringList before = listing(folder.path());
    const QList<BackupFile> listed = service->list(QString());
    const qint64 synchronous = live().scalar(QStringLiteral("PRAGMA synchronous;"));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::optional<testing::FileSizeLimit> fullDisk;
        // The size limit lasts only for this case, and the reset below lifts it before the checks
        // run.
        if (test.roomPerFile) {
            fullDisk.emplace(*test.roomPerFile);
        }
        if (test.failSnapshotWrite) {
            // The fault is set up only for writes to the staging snapshot's file name, so the live
            // database's own writes go on as normal.
            drive.arm(testing::FaultyVfs::Call::write, 3, testing::FaultyVfs::Fault::ioError, false,
                      QString::fromLatin1(BackupService::stagingFileName));
        }
        QString message;
        try {
            service->backupNow(QString(), 2);
            ADD_FAILURE() << "the backup went ahead";
        } catch (const BackupException& error) {
            message = error.message();
        }
        fullDisk.reset();
        drive.disarm();
        EXPECT_TRUE(message.startsWith(test.message)) << message.toStdString();
        // Each failure must leave the storage folder exactly as it was (no snapshot, no partial
        // ZIP) and the backup list unchanged, so no prune ran.
        EXPECT_EQ(listing(folder.path()), before);
        EXPECT_EQ(service->list(QString()), listed);
        // The synchronous setting is put back even when the backup throws.
        EXPECT_EQ(live().scalar(QStringLiteral("PRAGMA synchronous;")), synchronous);
    }

    // Once the faults are gone, a backup keeping 2 succeeds. The 1 March backup is pruned, leaving
    // this one and the 2 March one.
    const BackupFile made = service->backupNow(QString(), 2);
    EXPECT_EQ(
        service->list(QString()),
        (QList<BackupFile>{
            made, BackupFile(backups() + QStringLiteral("/nivora_backup_2025-03-02_080000.zip"))}));
}

// Restore refuses a backup holding a file beyond its limits, so no such backup is made: the
// sentence names the file and what to do, no ZIP is written (none under any name, no
// snapshot left) and no backup is pruned. Within the same limits the backup is made, and
// restore takes it.
TEST_F(BackupServiceTest, NoBackupIsMadeThatRestoreWouldRefuse) {
    seedSchool();
    // In the expected message, 500000 is shown as Rs. 5,000/- on 03/03/2025. This row is what
    // makes exp_300.jpg the receipt of a named expense.
    live().execute(
        QStringLiteral("INSERT INTO expenses (amount, expense_date, receipt_path)"
                       " VALUES (500000, '2025-03-03', 'receipts/exp_300.jpg');"));
    seedOlderBackups();
    const qint64 snapshotBytes = snapshotSize();
    const QString archive = QStringLiteral("session_2023_24.db");
    const qint64 archiveBytes = QFileInfo(folder.file(archive)).size();

    // The database limit fits both the snapshot and the archive. The total leaves 128 KiB for the
    // logo and the receipts, each of which may be up to 64 KiB.
    RestoreLimits fits;
    fits.databaseBytes = std::max(snapshotBytes, archiveBytes);
    fits.fileBytes = 64 * 1024;
    fits.totalBytes = snapshotBytes + archiveBytes + 128 * 1024;
    const auto tooLarge = [&](qint64 limit) {
        return QStringLiteral("is larger than %1, more than a backup can restore")
            .arg(RestoreLimits::sizeText(limit));
    };
    struct Case {
        const char* name;
        QString file;
        qint64 bytes;
        RestoreLimits limits;
        QString message;
    };
    RestoreLimits smallDatabase = fits;
    // One byte under the snapshot's size, so the live database alone is too big.
    smallDatabase.databaseBytes = snapshotBytes - 1;
    RestoreLimits smallTotal = fits;
    // The margin drops to 32 KiB, so the 60 KiB receipt fits the 64 KiB per-file limit but pushes
    // the total past the limit.
    smallTotal.totalBytes = snapshotBytes + archiveBytes + 32 * 1024;
    const Case cases[] = {
        {"a receipt of an expense", QStringLiteral("receipts/exp_300.jpg"), fits.fileBytes + 1,
         fits,
         QStringLiteral("The backup was not made: the receipt exp_300.jpg of the expense of "
                        "Rs. 5,000/- on 03/03/2025 %1, so replace it on that expense with a "
                        "smaller scan and back up again.")
             .arg(tooLarge(fits.fileBytes))},
        {"a receipt no expense uses", QStringLiteral("receipts/exp_400.pdf"), fits.fileBytes + 1,
         fits,
         QStringLiteral("The backup was not made: the receipt file exp_400.pdf, which no "
                        "expense uses, %1, so delete it from the folder %2 and back up again.")
             .arg(tooLarge(fits.fileBytes),
                  QDir::toNativeSeparators(folder.file(QStringLiteral("receipts"))))},
        {"the logo", QStringLiteral("school_logo.png"), fits.fileBytes + 1, fits,
         QStringLiteral("The backup was not made: the school logo school_logo.png %1, so choose "
                        "a smaller picture for the logo and back up again.")
             .arg(tooLarge(fits.fileBytes))},
        {"an archived session", archive, fits.databaseBytes + 1, fits,
         QStringLiteral("The backup was not made: the archive file %1 %2, so keep a copy of "
                        "that file yourself.")
             .arg(archive, tooLarge(fits.databaseBytes))},
        {"the database", QString(), 0, smallDatabase,
         QStringLiteral("The backup was not made: the database %1, so archive a finished "
                        "session to make it smaller and back up again.")
             .arg(tooLarge(smallDatabase.databaseBytes))},
        {"every file together", QStringLiteral("receipts/exp_500.jpg"), 60 * 1024, smallTotal,
         QStringLiteral("The backup was not made: the database, archives, logo and receipts add "
                        "up to more than %1, more than a backup can restore, so archive a "
                        "finished session or replace large receipt scans with smaller ones and "
                        "back up again.")
             .arg(RestoreLimits::sizeText(smallTotal.totalBytes))},
    };
    const QList<BackupFile> listed = service->list(QString());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // What was there before is saved and put back after the case, so each case starts from the
        // same files. A file that did not exist before is removed again.
        const QByteArray kept =
            test.file.isEmpty() ? QByteArray() : readFile(folder.file(test.file));
        if (!test.file.isEmpty()) {
            writeFile(folder.file(test.file), QByteArray(test.bytes, 'x'));
        }
        const QStringList before = listing(folder.path());
        // A second service with this case's limits works on the same live connection and clock.
        // The fixture's service stays as it is for listing.
        BackupService limited(live(), folder.path(), clock, test.limits);
        // Each message names the file, says why it is too big, and says what to do about it.
        EXPECT_EQ(testing::refusalOf<BackupException>([&] { limited.backupNow(QString(), 1); }),
                  test.message);
        EXPECT_EQ(listing(folder.path()), before);
        EXPECT_EQ(service->list(QString()), listed);
        if (kept.isEmpty()) {
            QFile::remove(folder.file(test.file));
        } else {
            writeFile(folder.file(test.file), kept);
        }
    }

    // A receipt at the very limit is carried, and restore takes the backup back.
    writeFile(folder.file(QStringLiteral("receipts/exp_300.jpg")), photoBytes(fits.fileBytes));
    BackupService limited(live(), folder.path(), clock, fits);
    const BackupFile made = limited.backupNow(QString(), 3);
    // Exactly 64 KiB is allowed. Keeping 3 leaves this backup and the two older ones.
    EXPECT_EQ(limited.list(QString()).size(), 3);
    // Restore checks against the same limits the backup was made under, so it takes back a backup
    // that just fits.
    EXPECT_NO_THROW(limited.stageRestore(made.file()));
    EXPECT_TRUE(limited.hasPendingRestore());
}

TEST_F(BackupServiceTest, RevealingTheFolderCreatesItAndSurvivesWithoutABrowser) {
    const QString setting = incoming.file(QStringLiteral("shown"));
    // The folder is created even when no file browser can be opened.
    const bool opened = service->revealFolder(setting);
    EXPECT_TRUE(QFileInfo(setting).isDir());
    // Under the offscreen platform no browser can open, so the call must return false without
    // failing.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        EXPECT_FALSE(opened);
    }
}

TEST_F(BackupServiceTest, EveryUnfitBackupIsRefusedBeforeAnythingIsWritten) {
    const QByteArray good = databaseBytes();
    const QByteArray manifest("{}");
    // Builds a ZIP from the good database, the extra entries and a manifest, with the database or
    // the manifest left out on request. A manifest of {} is enough for these cases.
    const auto zip = [&](QList<ZipEntry> extra, bool withDatabase = true,
                         bool withManifest = true) {
        QList<ZipEntry> entries;
        if (withDatabase) {
            entries.append({QStringLiteral("database.db"), good});
        }
        entries.append(extra);
        if (withManifest) {
            entries.append({QStringLiteral("manifest.json"), manifest});
        }
        return BackupZip::encode(entries);
    };
    const auto withDatabase = [&](const QByteArray& database) {
        return BackupZip::encode({{QStringLiteral("database.db"), database},
                                  {QStringLiteral("manifest.json"), manifest}});
    };
    // One byte of the database entry's compressed data changed, past its local header.
    QByteArray damagedZip = zip({});
    const auto headerField = [&](int offset) {
        return static_cast<uchar>(damagedZip[offset]) | static_cast<uchar>(damagedZip[offset + 1])
                                                            << 8;
    };
    // A ZIP local file header is 30 bytes, followed by the name whose length is at offset 26 and
    // the extra field whose length is at offset 28. The sum is where the first entry's compressed
    // data begins.
    const int dataStart = 30 + headerField(26) + headerField(28);
    // Flipping bits in one byte of compressed data should make the entry fail to decompress or
    // fail its CRC check. The test expects it to be refused as unreadable.
    damagedZip[dataStart + 40] = static_cast<char>(damagedZip[dataStart + 40] ^ 0x5a);

    const QString notNivora = QStringLiteral("That zip is not a Nivora backup.");
    const QString notOurs = QStringLiteral("That backup does not contain a Nivora database.");
    struct Case {
        QString name;
        QByteArray bytes;
        QString message;
    };
    // Every entry case is refused with the same sentence: climbing paths, absolute or drive paths,
    // backslashes, the program's own file names, subfolders, unknown folders or files, and two
    // names that differ only in case.
    const QList<Case> cases = {
        {QStringLiteral("not a zip"), QByteArray("PK but not really"),
         QStringLiteral("That file could not be read as a backup.")},
        {QStringLiteral("damaged entry"), damagedZip,
         QStringLiteral("That file could not be read as a backup.")},
        {QStringLiteral("no database"), zip({}, false), notNivora},
        {QStringLiteral("no manifest"), zip({}, true, false), notNivora},
        {QStringLiteral("parent folder"), zip({{QStringLiteral("../evil.txt"), "x"}}), notNivora},
        {QStringLiteral("climbing archive"),
         zip({{QStringLiteral("archives/../../session_a.db"), "x"}}), notNivora},
        {QStringLiteral("root"), zip({{QStringLiteral("/tmp/session_a.db"), "x"}}), notNivora},
        {QStringLiteral("drive"), zip({{QStringLiteral("C:/session_a.db"), "x"}}), notNivora},
        {QStringLiteral("backslash"), zip({{QStringLiteral("archives\\session_a.db"), "x"}}),
         notNivora},
        {QStringLiteral("own database"), zip({{QStringLiteral("archives/nivora.db"), "x"}}),
         notNivora},
        {QStringLiteral("own restore"), zip({{QStringLiteral("logo/nivora.db.restore"), "x"}}),
         notNivora},
        {QStringLiteral("subfolder"), zip({{QStringLiteral("receipts/old/exp_1.jpg"), "x"}}),
         notNivora},
        {QStringLiteral("other folder"), zip({{QStringLiteral("scripts/"), {}}}), notNivora},
        {QStringLiteral("stray file"), zip({{QStringLiteral("readme.txt"), "x"}}), notNivora},
        {QStringLiteral("one file twice"),
         zip({{QStringLiteral("receipts/exp_1.jpg"), "a"},
              {QStringLiteral("receipts/exp_1.JPG"), "b"}}),
         notNivora},
        {QStringLiteral("empty database"), withDatabase({}),
         QStringLiteral("The backup is missing its database.")},
        {QStringLiteral("version 0"),
         withDatabase(databaseBytes(QStringLiteral("PRAGMA user_version = 0;"))), notOurs},
        {QStringLiteral("no students"),
         withDatabase(databaseBytes(QStringLiteral("DROP TABLE students;"))), notOurs},
        {QStringLiteral("newer version"),
         withDatabase(databaseBytes(testing::newerVersionStatement())),
         QStringLiteral("That backup was made by a newer version of Nivora. Install that "
                        "version to restore it.")},
        {QStringLiteral("truncated database"), withDatabase(good.left(good.size() * 3 / 5)),
         QStringLiteral("The database inside that backup is damaged, so it cannot be restored.")},
        {QStringLiteral("garbled pages"),
         withDatabase(
             QByteArray(good).replace(good.size() / 2 / 4096 * 4096, 8192, QByteArray(8192, 'x'))),
         QStringLiteral("The database inside that backup is damaged, so it cannot be restored.")},
        {QStringLiteral("not a database"), withDatabase(QByteArray(8192, 'x')),
         QStringLiteral("The database inside that backup could not be opened.")},
    };

    // The listing is taken before any attempt, so each refusal can be checked for leaving nothing
    // in the storage folder.
    const QStringList before = listing(folder.path());
    EXPECT_EQ(stageFailure(incoming.file(QStringLiteral("missing.zip"))),
              QStringLiteral("That backup file no longer exists."));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name.toStdString());
        const QString path = incoming.file(QStringLiteral("candidate.zip"));
        writeFile(path, test.bytes);
        EXPECT_EQ(stageFailure(path), test.message);
        EXPECT_EQ(listing(folder.path()), before);
        EXPECT_FALSE(service->hasPendingRestore());
    }
    // The absolute-path case must not have written its file into the system temp folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/session_a.db")));

    // The same database in a well-formed backup is accepted, folder entries and all.
    const QString path = incoming.file(QStringLiteral("fine.zip"));
    // Folder entries and an empty receipt are allowed in a well-formed backup.
    writeFile(path, zip({{QStringLiteral("archives/"), {}},
                         {QStringLiteral("receipts/exp_1.jpg"), "receipt"},
                         {QStringLiteral("receipts/exp_2.jpg"), {}}}));
    EXPECT_EQ(stageFailure(path), QString());
    const QString staged = folder.file(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
    // Only the receipt with bytes is staged. The empty receipt and the bare archives/ entry leave
    // nothing in the staged folder.
    EXPECT_EQ(listing(staged),
              (QStringList{QStringLiteral("receipts"), QStringLiteral("receipts/exp_1.jpg")}));
}

// A disk that fills up while a backup is checked or staged: nothing is staged (no database
// waiting, no staged files, no probe), a restore staged before is not taken for one, and the
// live data opens at the next start as it was.
TEST_F(BackupServiceTest, ARestoreCutShortByAFullDiskStagesNothing) {
    seedSchool();
    const QByteArray database = databaseBytes();
    // Every case uses the same path, so each one replaces the previous candidate. Only the
    // receipt's size changes.
    const auto backupWith = [&](const QByteArray& receipt) {
        const QString path = incoming.file(QStringLiteral("chosen.zip"));
        writeFile(path, BackupZip::encode({{QStringLiteral("database.db"), database},
                                           {QStringLiteral("receipts/exp_9.jpg"), receipt},
                                           {QStringLiteral("manifest.json"), "{}"}}));
        return path;
    };
    const auto liveName = [&] {
        return live().scalarText(QStringLiteral("SELECT name FROM school_profile;"));
    };
    testing::FaultyVfs drive;
    std::optional<testing::FileSizeLimit> fullDisk;
    struct Case {
        const char* name;
        QByteArray receipt;
        // Room for each file from the start, or only once the check has closed its probe.
        std::optional<rlim_t> roomFromStart;
        std::optional<rlim_t> roomAfterTheCheck;
        QString message;
    };
    // The database size scales each limit. Half of it stops the check's probe copy. The size plus
    // 4096 lets the probe through but not a receipt twice the database's size.
    const rlim_t databaseBytesCount = database.size();
    // The third case sets no limit at first. The afterClose hook applies half the database size
    // once the probe file closes, so the check passes and staging the database fails.
    const Case cases[] = {
        {"while the backup is checked", "receipt", databaseBytesCount / 2, std::nullopt,
         QStringLiteral("The backup could not be checked: ")},
        {"while its receipts are staged", photoBytes(databaseBytesCount * 2),
         databaseBytesCount + 4096, std::nullopt,
         QStringLiteral("The restore could not be staged: ")},
        {"while its database is staged", "receipt", std::nullopt, databaseBytesCount / 2,
         QStringLiteral("The restore could not be staged: ")},
    };
    const QStringList before = listing(folder.path());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString chosen = backupWith(test.receipt);
        if (test.roomFromStart) {
            fullDisk.emplace(*test.roomFromStart);
        }
        if (test.roomAfterTheCheck) {
            drive.afterClose(QString::fromLatin1(BackupService::probeFileName),
                             [&] { fullDisk.emplace(*test.roomAfterTheCheck); });
        }
        const QString message = stageFailure(chosen);
        // The limit is lifted before checking that nothing was staged and no pending restore is
        // reported.
        fullDisk.reset();
        EXPECT_TRUE(message.startsWith(test.message)) << message.toStdString();
        EXPECT_EQ(listing(folder.path()), before);
        EXPECT_FALSE(service->hasPendingRestore());
    }
    // After a restart the live data must be unchanged, showing that no failed attempt was taken
    // for a staged restore.
    restart();
    EXPECT_EQ(liveName(), QStringLiteral("Green Field School"));
    EXPECT_EQ(listing(folder.path()), before);
}

}  // namespace
}  // namespace nivora
