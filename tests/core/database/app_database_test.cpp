/*
 * Checks how AppDatabase opens a storage folder at start-up. Opening creates the folder, migrates
 * to the latest version and swaps in a staged restore: the file nivora.db.restore plus a staging
 * folder of archives, logo and receipts. It then repoints, upgrades or leaves alone each recorded
 * archive, and reads the numbers, receipts and challans that archives hold into the live database.
 * Fixtures are plain files and databases made at a chosen migration version, and each test opens
 * an AppDatabase on the folder and inspects the result. A file that is not a database stops the
 * open and is left unwritten.
 */
#include "core/database/app_database.h"
#include "core/database/migrations.h"
#include "core/utils/app_exception.h"
#include "fee_rows.h"
#include "support/archive_rows.h"
#include "support/query_rows.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace nivora {
namespace {

using testing::recordArchive;

// A failed ASSERT inside this void helper returns from the helper only, so the test goes on after
// a file could not be written.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A database file of the given version holding one school profile named `name`.
void makeDatabase(const QString& path, int version, const QString& name) {
    // Migrating only up to `version` gives a file with the schema of an older program.
    Database database = Database::open(path);
    Migrations::applyUpTo(database, version);
    // The name is bound as a parameter, and the fixed id keeps the profile to one row.
    database.execute(QStringLiteral("INSERT INTO school_profile (id, name) VALUES (1, ?);"), name);
}

TEST(AppDatabaseTest, NewFolderIsCreatedAndOpenedOnce) {
    testing::TempFolder root;
    AppDatabase app(root.file(QStringLiteral("a/b/Nivora")));
    Database& first = app.open();
    // A second open() returns the same Database instead of opening the file again.
    EXPECT_EQ(&first, &app.open());
    EXPECT_EQ(app.databasePath(), root.file(QStringLiteral("a/b/Nivora/nivora.db")));
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("a/b/Nivora/nivora.db"))));
    // A database created from nothing is migrated all the way up.
    EXPECT_EQ(Migrations::userVersion(first), Migrations::latestVersion);
}

TEST(AppDatabaseTest, StagedRestoreReplacesDatabaseAndStaleLogFiles) {
    testing::TempFolder folder;
    // The live database is at version 15, and its log files next to it hold text that is not
    // SQLite data.
    makeDatabase(folder.file(QStringLiteral("nivora.db")), 15, QStringLiteral("Old school"));
    writeFile(folder.file(QStringLiteral("nivora.db-wal")), QByteArray("stale wal"));
    writeFile(folder.file(QStringLiteral("nivora.db-shm")), QByteArray("stale shm"));
    // The restored file is older than the live one (version 7), so the open must also migrate what
    // it swaps in.
    makeDatabase(folder.file(QStringLiteral("nivora.db.restore")), 7, QStringLiteral("Restored"));

    AppDatabase app(folder.path());
    Database& database = app.open();
    EXPECT_EQ(database.scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral("Restored"));
    // The restored database ends at the latest version, not at the 7 it was staged with.
    EXPECT_EQ(Migrations::userVersion(database), Migrations::latestVersion);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("nivora.db.restore"))));
    // The restore was used up by the open above, so a second apply finds nothing and returns
    // false.
    EXPECT_FALSE(AppDatabase::applyPendingRestore(folder.path()));
}

TEST(AppDatabaseTest, ArchivesAreRepointedUpgradedOrLeftAlone) {
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    {
        Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
        Migrations::apply(live);
        // Moved from another PC: the stored path is gone, a file of that name is here.
        makeDatabase(folder.file(QStringLiteral("archive_2023.db")), 9, QStringLiteral("A"));
        // The stored Windows path does not exist here, but a file of the same name sits in the
        // storage folder, so the record is pointed at that file and the file is upgraded.
        recordArchive(live, QStringLiteral("C:\\Users\\office\\AppData\\Nivora\\archive_2023.db"));
        // Gone everywhere: the stored path stays as it is.
        recordArchive(live, QStringLiteral("/nowhere/archive_2019.db"));
        // Not a database at all.
        writeFile(folder.file(QStringLiteral("archive_2021.db")), QByteArray(4096, 'x'));
        // A file of 4096 'x' bytes that SQLite cannot open as a database.
        recordArchive(live, folder.file(QStringLiteral("archive_2021.db")));
        // An old SQLite file outside the storage folder is never opened or migrated.
        makeDatabase(elsewhere.file(QStringLiteral("archive_2022.db")), 3, QStringLiteral("B"));
        // An archive at version 3 that lies outside the storage folder.
        recordArchive(live, elsewhere.file(QStringLiteral("archive_2022.db")));
    }

    AppDatabase app(folder.path());
    Database& database = app.open();

    Statement paths =
        database.prepare(QStringLiteral("SELECT file_path FROM archived_sessions ORDER BY id;"));
    QStringList stored;
    while (paths.step()) {
        stored.append(paths.text(0));
    }
    // Ordered by id, the paths follow the recording order: only the first one changed, and the
    // other three are kept as stored.
    EXPECT_EQ(stored, (QStringList{folder.file(QStringLiteral("archive_2023.db")),
                                   QStringLiteral("/nowhere/archive_2019.db"),
                                   folder.file(QStringLiteral("archive_2021.db")),
                                   elsewhere.file(QStringLiteral("archive_2022.db"))}));

    Database upgraded = Database::open(folder.file(QStringLiteral("archive_2023.db")));
    EXPECT_EQ(Migrations::userVersion(upgraded), Migrations::latestVersion);
    Database untouched = Database::open(elsewhere.file(QStringLiteral("archive_2022.db")));
    // The archive outside the folder was not migrated.
    EXPECT_EQ(Migrations::userVersion(untouched), 3);
    QFile damaged(folder.file(QStringLiteral("archive_2021.db")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // The file that is not a database still has its bytes exactly as written.
    EXPECT_EQ(damaged.readAll(), QByteArray(4096, 'x'));
}

TEST(AppDatabaseTest, AnArchiveWithBrokenReferencesDoesNotStopStartUp) {
    testing::TempFolder folder;
    {
        Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
        Migrations::apply(live);
        Database archive = Database::open(folder.file(QStringLiteral("archive.db")));
        Migrations::applyUpTo(archive, 14);
        // Challan 42 does not exist, so this row points nowhere and an upgrade of the archive is
        // refused.
        archive.execute(QStringLiteral(
            "INSERT INTO challan_items (challan_id, description) VALUES (42, 'orphan');"));
        recordArchive(live, folder.file(QStringLiteral("archive.db")));
    }
    AppDatabase app(folder.path());
    EXPECT_NO_THROW(app.open());
    Database archive = Database::open(folder.file(QStringLiteral("archive.db")));
    // The open went on without upgrading the archive, which stays at version 14.
    EXPECT_EQ(Migrations::userVersion(archive), 14);
}

// An archive recorded before the live data kept what each archive took of each month's
// numbers: the first start counts them from its file, and no later start counts them again.
TEST(AppDatabaseTest, AnArchiveRecordedBeforeHasItsNumbersCountedOnce) {
    testing::TempFolder folder;
    const QString path = folder.file(QStringLiteral("session_2024_25.db"));
    {
        Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
        // Live and archive both stay at version 15, so the live data holds no archived numbers
        // yet.
        Migrations::applyUpTo(live, 15);
        Database archive = Database::open(path);
        Migrations::applyUpTo(archive, 15);
        testing::FeeRows rows(archive);
        const qint64 session = rows.session(QStringLiteral("2024-25"));
        const qint64 classId = rows.schoolClass(session);
        const qint64 ali = rows.student(classId, QStringLiteral("Ali"));
        // Both paid on 10 May 2024, under one receipt.
        rows.pay(rows.challan(ali, session, 2024, 4, 1000), 1000, QStringLiteral("R-1"));
        rows.pay(rows.challan(ali, session, 2024, 5, 1000), 1000, QStringLiteral("R-1"));
        recordArchive(live, path);
    }
    const QString counted = QStringLiteral(
        "SELECT kind, period_year, period_month, numbers FROM archived_numbers"
        " ORDER BY kind, period_year, period_month;");
    {
        AppDatabase app(folder.path());
        Database& database = app.open();
        EXPECT_EQ(testing::queryRows(database, counted),
                  (QStringList{"challan|2024|4|1", "challan|2024|5|1", "receipt|2024|5|1"}));
        // A start that counted them again would find one of each, not nine.
        database.execute(QStringLiteral("UPDATE archived_numbers SET numbers = 9;"));
        // Closing before the second AppDatabase opens the same folder.
        AppDatabase::closeCleanly(database);
    }
    AppDatabase app(folder.path());
    // All counts are still 9, so the second start did not read the archive again.
    EXPECT_EQ(testing::queryRows(app.open(), counted),
              (QStringList{"challan|2024|4|9", "challan|2024|5|9", "receipt|2024|5|9"}));
}

// An archive whose upgrade is refused, for a row that points nowhere, still holds numbers that
// must never be given again and dates reports must open it for: they are read from the file
// as it stands, also from a version without counter discounts or refunds, and the file is left
// as it was.
TEST(AppDatabaseTest, AnArchiveWhoseUpgradeIsRefusedIsReadAsItStands) {
    // Version 7 is a schema without counter discounts or refunds; version 15 has them.
    for (const int version : {7, 15}) {
        SCOPED_TRACE(version);
        testing::TempFolder folder;
        const QString path = folder.file(QStringLiteral("session_2024_25.db"));
        {
            Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
            Migrations::apply(live);
            Database archive = Database::open(path);
            Migrations::applyUpTo(archive, version);
            testing::FeeRows rows(archive);
            const qint64 session = rows.session(QStringLiteral("2024-25"));
            const qint64 ali = rows.student(rows.schoolClass(session), QStringLiteral("Ali"));
            // Paid on 10 May 2024, after the dates the record was written with.
            rows.pay(rows.challan(ali, session, 2024, 5, 1000), 1000, QStringLiteral("R-1"));
            archive.execute(QStringLiteral(
                "INSERT INTO challan_items (challan_id, description) VALUES (42, 'orphan');"));
            recordArchive(live, path);
        }
        // The file is opened read-only, so checking it cannot change it; the version is appended
        // so that a migration would show up as well.
        const auto fileRows = [&path] {
            Database file = Database::open(path, Database::OpenMode::ReadOnly);
            return testing::queryRows(file, QStringLiteral("SELECT description FROM"
                                                           " challan_items ORDER BY id;")) +
                   QStringList{QString::number(Migrations::userVersion(file))};
        };
        const QStringList before = fileRows();

        AppDatabase app(folder.path());
        Database& database = app.open();
        // Neither the orphan row nor the file's version changed during start-up.
        EXPECT_EQ(fileRows(), before);
        EXPECT_EQ(
            testing::queryRows(database, QStringLiteral("SELECT kind, period_year, period_month,"
                                                        " numbers FROM archived_numbers"
                                                        " ORDER BY kind;")),
            (QStringList{"challan|2024|5|1", "receipt|2024|5|1"}));
        // The receipt keeps the date it was paid on (10 May 2024), read from the file that was not
        // upgraded.
        EXPECT_EQ(testing::queryRows(database, QStringLiteral("SELECT receipt_no, paid_on FROM"
                                                              " archived_receipts;")),
                  QStringList{"R-1|2024-05-10"});
        EXPECT_EQ(testing::queryRows(database, QStringLiteral("SELECT challan_no, student_id,"
                                                              " period_year, period_month"
                                                              " FROM archived_challans;")),
                  QStringList{"CH-2|1|2024|5"});
        // Both contents_read and challans_read are 1, so the next start does not read this archive
        // again.
        EXPECT_EQ(
            testing::queryRows(database, QStringLiteral("SELECT start_date, end_date, session_id,"
                                                        " contents_read, challans_read"
                                                        " FROM archived_sessions;")),
            QStringList{"2023-04-01|2024-05-10|1|1|1"});
    }
}

// An archive read for its numbers and receipts before the live data kept its challans is read
// again at the next start for them. One whose file is gone stays marked unread, with the last
// student of the upgrade as the last it may hold, so that nothing it may hold is taken as free.
TEST(AppDatabaseTest, AnArchiveReadBeforeItsChallansWereKeptIsReadForThem) {
    testing::TempFolder folder;
    const QString kept = folder.file(QStringLiteral("session_2023_24.db"));
    const QString gone = folder.file(QStringLiteral("session_2024_25.db"));
    {
        Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
        // Version 17 comes before the live data kept archived challans.
        Migrations::applyUpTo(live, 17);
        testing::FeeRows liveRows(live);
        // Ali is the only live student, so the last student id of the upgrade is 1.
        liveRows.student(liveRows.schoolClass(liveRows.session(QStringLiteral("2025-26"))),
                         QStringLiteral("Ali"));
        Database archive = Database::open(kept);
        Migrations::applyUpTo(archive, 17);
        testing::FeeRows rows(archive);
        const qint64 session = rows.session(QStringLiteral("2023-24"));
        const qint64 ali = rows.student(rows.schoolClass(session), QStringLiteral("Ali"));
        rows.challan(ali, session, 2024, 3, 1000);
        for (const QString& path : {kept, gone}) {
            recordArchive(live, path);
        }
        // Both archives count as read for their numbers and receipts, but not for their challans.
        live.execute(QStringLiteral("UPDATE archived_sessions SET contents_read = 1;"));
    }
    AppDatabase app(folder.path());
    Database& database = app.open();
    EXPECT_EQ(testing::queryRows(database, QStringLiteral("SELECT challan_no, student_id,"
                                                          " period_year, period_month"
                                                          " FROM archived_challans;")),
              QStringList{"CH-2|1|2024|3"});
    // The kept file's challans were read, so challans_read is 1. The gone file stays at 0 and gets
    // last_student_id 1, the last live student at the upgrade.
    EXPECT_EQ(testing::queryRows(database,
                                 QStringLiteral("SELECT session_name, contents_read, challans_read,"
                                                " last_student_id FROM archived_sessions"
                                                " ORDER BY id;")),
              (QStringList{"session_2023_24.db|1|1|1", "session_2024_25.db|1|0|1"}));
}

TEST(AppDatabaseTest, AFileThatIsNotADatabaseStopsStartUpWithoutBeingOverwritten) {
    testing::TempFolder folder;
    // The 38 bytes are the text itself, so the file holds no SQLite header.
    const QByteArray garbage("This is a spreadsheet, not a database.", 38);
    writeFile(folder.file(QStringLiteral("nivora.db")), garbage);
    AppDatabase app(folder.path());
    EXPECT_THROW(app.open(), AppException);
    // A failed open leaves the AppDatabase closed, and the bytes below show that nothing was
    // written over the file.
    EXPECT_FALSE(app.isOpen());
    QFile file(folder.file(QStringLiteral("nivora.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(AppDatabaseTest, StagedFilesAreSwappedInWithTheRestoredDatabase) {
    testing::TempFolder folder;
    const QDir storage(folder.path());
    // Staged files go under a folder of the storage folder named by
    // AppDatabase::restoreFilesFolderName.
    const QString staged =
        storage.filePath(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
    makeDatabase(folder.file(QStringLiteral("nivora.db")), 15, QStringLiteral("Old school"));
    writeFile(folder.file(QStringLiteral("session_2023_24.db")), QByteArray("old archive"));
    writeFile(folder.file(QStringLiteral("session_2023_24.db-wal")), QByteArray("old log"));
    writeFile(folder.file(QStringLiteral("school_logo.png")), QByteArray("old logo"));
    QDir().mkpath(folder.file(QStringLiteral("receipts")));
    // An existing receipt that the restore does not stage.
    writeFile(folder.file(QStringLiteral("receipts/exp_1.jpg")), QByteArray("kept receipt"));

    makeDatabase(folder.file(QStringLiteral("nivora.db.restore")), 15, QStringLiteral("Restored"));
    for (const QString& sub :
         {QStringLiteral("archives"), QStringLiteral("logo"), QStringLiteral("receipts")}) {
        QDir().mkpath(staged + QLatin1Char('/') + sub);
    }
    writeFile(staged + QStringLiteral("/archives/session_2023_24.db"), QByteArray("new archive"));
    writeFile(staged + QStringLiteral("/logo/school_logo.png"), QByteArray("new logo"));
    writeFile(staged + QStringLiteral("/receipts/exp_2.jpg"), QByteArray("new receipt"));
    // Only the names a restore stages ever leave the staging folder.
    writeFile(staged + QStringLiteral("/archives/nivora.db"), QByteArray("not ours"));
    writeFile(staged + QStringLiteral("/logo/evil.sh"), QByteArray("not ours"));

    // A staged database is present, so the apply goes ahead and returns true.
    EXPECT_TRUE(AppDatabase::applyPendingRestore(folder.path()));

    const auto read = [&](const QString& name) {
        QFile file(folder.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    EXPECT_EQ(read(QStringLiteral("session_2023_24.db")), QByteArray("new archive"));
    // The log left next to the replaced archive is removed, so it is never read together with the
    // new file.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("session_2023_24.db-wal"))));
    EXPECT_EQ(read(QStringLiteral("school_logo.png")), QByteArray("new logo"));
    // Receipts are added to the folder: the one already there stays beside the new one.
    EXPECT_EQ(read(QStringLiteral("receipts/exp_1.jpg")), QByteArray("kept receipt"));
    EXPECT_EQ(read(QStringLiteral("receipts/exp_2.jpg")), QByteArray("new receipt"));
    // Neither name that was not staged reaches the storage folder.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("evil.sh"))));
    // The staging folder itself is removed once its files are swapped in.
    EXPECT_FALSE(QFileInfo::exists(staged));
    Database database = Database::open(folder.file(QStringLiteral("nivora.db")));
    EXPECT_EQ(database.scalarText(QStringLiteral("SELECT name FROM school_profile;")),
              QStringLiteral("Restored"));
}

// What a staging that stopped before its database (the program ended, the disk filled up) left:
// never swapped in, and gone at the next start.
TEST(AppDatabaseTest, StagedFilesWithoutTheirDatabaseAreDroppedNotSwappedIn) {
    testing::TempFolder folder;
    const QString staged = folder.file(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
    QDir().mkpath(staged + QStringLiteral("/logo"));
    writeFile(staged + QStringLiteral("/logo/school_logo.png"), QByteArray("new logo"));
    writeFile(folder.file(QStringLiteral("school_logo.jpg")), QByteArray("logo in use"));
    // There is no nivora.db.restore, so nothing is applied and the call returns false.
    EXPECT_FALSE(AppDatabase::applyPendingRestore(folder.path()));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("school_logo.png"))));
    // The staging folder left behind is deleted, not kept for a later start.
    EXPECT_FALSE(QFileInfo::exists(staged));
    QFile kept(folder.file(QStringLiteral("school_logo.jpg")));
    // The logo already in use keeps its bytes, even though it has a different extension from the
    // staged one.
    EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray(),
              QByteArray("logo in use"));
}

}  // namespace
}  // namespace nivora
