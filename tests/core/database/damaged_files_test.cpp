// Start-up meets files it cannot use: the live database, a staged restore or an archive that
// is not a database, was cut short, is garbled or comes from a later version. Each stops
// start-up with a sentence for the user, or is skipped, and every file keeps its bytes.
#include "core/database/app_database.h"
#include "core/database/migrations.h"
#include "core/utils/app_exception.h"
#include "support/archive_rows.h"
#include "support/database_bytes.h"
#include "support/refusal.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QMap>

#include <functional>

namespace nivora {
namespace {

using testing::databaseBytes;
using testing::recordArchive;
using testing::writeFile;

// Page boundaries for the cuts below are taken in steps of 4096 bytes, for example 3 × 4096 =
// 12288 bytes for "cut at a page".
constexpr qsizetype pageSize = 4096;
// The closing sentence every refusal in the first test must end with.
const QString leftAsItIs = QStringLiteral("The file has been left as it is.");

// Every file and folder under `folder` with the bytes of each file, to prove that nothing
// was written, deleted or added.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        const QString name = QDir(folder).relativeFilePath(path);
        // Folders get a trailing slash and no bytes, so a folder standing where a file was never
        // compares equal to an empty file.
        if (QFileInfo(path).isDir()) {
            files.insert(name + QLatin1Char('/'), QByteArray());
        } else if (file.open(QIODevice::ReadOnly)) {
            files.insert(name, file.readAll());
        } else {
            // A file that cannot be read still appears, under a marker instead of its bytes, so
            // the snapshot never fails part-way.
            files.insert(name, QByteArrayLiteral("(unreadable)"));
        }
    }
    return files;
}

// bytes arrives by value, so the caller's copy stays intact. garbled(sound, 100, 3996) fills bytes
// 100 to 4095 with 0xff, wiping page 1 after the 100-byte SQLite header while keeping the header
// readable.
QByteArray garbled(QByteArray bytes, qsizetype from, qsizetype length) {
    return bytes.replace(from, length, QByteArray(length, '\xff'));
}

QString damaged(const QString& name) {
    return QStringLiteral("The database file %1 is damaged, so Nivora cannot open it. %2")
        .arg(name, leftAsItIs);
}

TEST(DamagedFilesTest, ALiveDatabaseThatCannotBeOpenedSafelyStopsStartUpUntouched) {
    const QByteArray sound = databaseBytes();
    // More than ten pages, so cutting 1000 bytes or keeping three pages each leaves a strictly
    // shorter, still non-empty file.
    ASSERT_GT(sound.size(), 10 * pageSize);
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        QString message;  // a message ending in "..." is matched up to there
    };
    // Turns fixed content into a maker that writes it at the given path, so byte cases and the
    // folder case share one signature.
    const auto bytes = [](const QByteArray& content) {
        return [content](const QString& path) { writeFile(path, content); };
    };
    const std::vector<Case> cases{
        {"a text file", bytes(QByteArray(2000, 'x')),
         QStringLiteral("The file nivora.db is not a Nivora database, so Nivora cannot open "
                        "it. ") +
             leftAsItIs},
        {"cut inside a page", bytes(sound.left(sound.size() - 1000)), damaged("nivora.db")},
        {"cut at a page", bytes(sound.left(3 * pageSize)), damaged("nivora.db")},
        {"cut inside the header", bytes(sound.left(60)), damaged("nivora.db")},
        {"garbled schema page", bytes(garbled(sound, 100, pageSize - 100)),
         QStringLiteral("The database file nivora.db is damaged, so Nivora cannot open it (...")},
        {"newer version", bytes(databaseBytes(testing::newerVersionStatement())),
         QStringLiteral("This database was made by a newer version of Nivora (schema version %1; "
                        "this version reads up to %2). Install that version to open it. ")
                 .arg(Migrations::latestVersion + 1)
                 .arg(Migrations::latestVersion) +
             leftAsItIs},
        {"a folder in its place", [](const QString& path) { QDir().mkpath(path); },
         QStringLiteral("The database file nivora.db could not be read, so Nivora cannot open "
                        "it. ") +
             leftAsItIs},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh folder per case, so no case sees files another one left behind.
        testing::TempFolder folder;
        test.make(folder.file(QStringLiteral("nivora.db")));
        // Taken after the damaged file is in place, so any write, delete, log or temporary file
        // made by open shows up in the comparison below.
        const QMap<QString, QByteArray> before = snapshot(folder.path());

        AppDatabase app(folder.path());
        // The message of the AppException thrown by open, as extracted by refusalOf.
        const QString message = testing::refusalOf<AppException>([&] { app.open(); });
        if (test.message.endsWith(QStringLiteral("..."))) {
            EXPECT_TRUE(message.startsWith(test.message.chopped(3))) << message.toStdString();
            EXPECT_TRUE(message.endsWith(leftAsItIs)) << message.toStdString();
        } else {
            EXPECT_EQ(message, test.message);
        }
        // A refused open must leave the object closed, not half-open.
        EXPECT_FALSE(app.isOpen());
        EXPECT_EQ(snapshot(folder.path()), before);
    }
}

TEST(DamagedFilesTest, AStagedRestoreThatCannotBeSwappedInChangesNothing) {
    // The current and restored files differ only in the school name, so any swap of the database
    // would show in the snapshot.
    const QByteArray current =
        databaseBytes(QStringLiteral("UPDATE school_profile SET name = 'Now';"));
    const QByteArray restored =
        databaseBytes(QStringLiteral("UPDATE school_profile SET name = 'Then';"));
    struct Case {
        const char* name;
        QByteArray restore;
        std::function<void(const QString& folder)> extra;
        QString message;  // %1 stands for the path of the staged restore
    };
    const QString damagedRestore = QStringLiteral(
        "The restore waiting to be swapped in (%1) is damaged, so it was not used and nothing has "
        "been changed. Delete that file to start with the current data.");
    const std::vector<Case> cases{
        {"cut short", restored.left(restored.size() / 2), {}, damagedRestore},
        {"not a database", QByteArray(8192, 'x'), {}, damagedRestore},
        {"empty", QByteArray(), {}, damagedRestore},
        {"newer version",
         databaseBytes(testing::newerVersionStatement()),
         {},
         QStringLiteral("The restore waiting to be swapped in (%1) was made by a newer version of "
                        "Nivora, so it was not used and nothing has been changed. Install that "
                        "version, or delete that file to start with the current data.")},
        {"a log that cannot be deleted", restored,
         [](const QString& folder) {
             // A file inside nivora.db-wal makes it a folder, so the swap cannot clear the old log
             // and must stop before touching anything.
             writeFile(folder + QStringLiteral("/nivora.db-wal/inside"), QByteArray("x"));
         },
         QStringLiteral("The restored database could not take the place of the old one: "
                        "nivora.db-wal is not a file. Nothing has been changed.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testing::TempFolder folder;
        const QString staged =
            folder.file(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
        writeFile(folder.file(QStringLiteral("nivora.db")), current);
        // The current and restored archives and logos hold different bytes, so any partial swap of
        // side files also breaks the snapshot comparison.
        writeFile(folder.file(QStringLiteral("session_2023_24.db")), QByteArray("current archive"));
        writeFile(folder.file(QStringLiteral("school_logo.png")), QByteArray("current logo"));
        writeFile(staged + QStringLiteral("/archives/session_2023_24.db"),
                  QByteArray("restored archive"));
        writeFile(staged + QStringLiteral("/logo/school_logo.png"), QByteArray("restored logo"));
        const QString restore = folder.file(QString::fromLatin1(AppDatabase::restoreFileName));
        writeFile(restore, test.restore);
        if (test.extra) {
            test.extra(folder.path());
        }
        // Taken after every file, including the extra obstacle, is in place.
        const QMap<QString, QByteArray> before = snapshot(folder.path());

        AppDatabase app(folder.path());
        // Only messages naming the restore get its path, in the platform's separators.
        const QString expected = test.message.contains(QStringLiteral("%1"))
                                     ? test.message.arg(QDir::toNativeSeparators(restore))
                                     : test.message;
        EXPECT_EQ(testing::refusalOf<AppException>([&] { app.open(); }), expected);
        EXPECT_FALSE(app.isOpen());
        EXPECT_EQ(snapshot(folder.path()), before);
    }
}

TEST(DamagedFilesTest, ArchivesThatCannotBeUpgradedSafelyAreLeftAsTheyAre) {
    // The sound archive; the last check below expects it opened and upgraded to the latest
    // version.
    const QByteArray sound = databaseBytes(QString(), 9);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> damagedArchives{
        {"session_cut_inside_a_page.db", sound.left(sound.size() - 1000)},
        {"session_cut_at_a_page.db", sound.left(3 * pageSize)},
        {"session_garbled_schema.db", garbled(sound, 100, pageSize - 100)},
        {"session_not_a_database.db", QByteArray(8192, 'x')},
        {"session_newer.db", databaseBytes(testing::newerVersionStatement())},
    };
    testing::TempFolder folder;
    {
        // The inner braces close this connection before AppDatabase opens the same file.
        Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
        Migrations::apply(live);
        for (const Case& archive : damagedArchives) {
            writeFile(folder.file(QString::fromLatin1(archive.name)), archive.bytes);
            // Each damaged file is recorded as an archive, so start-up must try to upgrade it.
            recordArchive(live, folder.file(QString::fromLatin1(archive.name)));
        }
        QDir().mkpath(folder.file(QStringLiteral("session_a_folder.db")));
        recordArchive(live, folder.file(QStringLiteral("session_a_folder.db")));
        // Recorded last, so it shows that the loop went on past every damaged file.
        writeFile(folder.file(QStringLiteral("session_sound.db")), sound);
        recordArchive(live, folder.file(QStringLiteral("session_sound.db")));
    }

    AppDatabase app(folder.path());
    // Damaged archives are skipped rather than failing start-up.
    ASSERT_NO_THROW(app.open());

    const QMap<QString, QByteArray> after = snapshot(folder.path());
    for (const Case& archive : damagedArchives) {
        SCOPED_TRACE(archive.name);
        EXPECT_EQ(after.value(QString::fromLatin1(archive.name)), archive.bytes);
        // No -wal or -shm file beside an archive shows it was not opened for writing.
        EXPECT_FALSE(after.contains(QString::fromLatin1(archive.name) + QStringLiteral("-wal")));
        EXPECT_FALSE(after.contains(QString::fromLatin1(archive.name) + QStringLiteral("-shm")));
    }
    // The folder recorded as an archive is still a folder.
    EXPECT_TRUE(after.contains(QStringLiteral("session_a_folder.db/")));
    Database upgraded = Database::open(folder.file(QStringLiteral("session_sound.db")));
    EXPECT_EQ(Migrations::userVersion(upgraded), Migrations::latestVersion);
}

TEST(DamagedFilesTest, AnArchiveThatCannotBeOpenedIsLeftAsItIs) {
    // A socket stands where the archive was recorded: no process, root included, can open it
    // as a file, so start-up meets an archive it cannot read on any machine.
    testing::TempFolder folder;
    const QString archive = folder.file(QStringLiteral("session_2023_24.db"));
    // The socket lives until the test ends, so the path stays a socket throughout start-up.
    QLocalServer socket;
    // Limits the socket to the current user.
    socket.setSocketOptions(QLocalServer::UserAccessOption);
    // Listening on the archive path creates the socket file there.
    ASSERT_TRUE(socket.listen(archive)) << qPrintable(socket.errorString());
    // Confirms the premise: the path cannot be opened as a file.
    ASSERT_FALSE(QFile(archive).open(QIODevice::ReadOnly));
    {
        Database live = Database::open(folder.file(QStringLiteral("nivora.db")));
        Migrations::apply(live);
        recordArchive(live, archive);
    }

    AppDatabase app(folder.path());
    ASSERT_NO_THROW(app.open());
    const QFileInfo after(archive);
    EXPECT_TRUE(after.exists());
    // Still the socket: start-up did not replace it with a new file.
    EXPECT_FALSE(after.isFile());
    EXPECT_FALSE(QFileInfo::exists(archive + QStringLiteral("-wal")));
    // No log or journal beside the path shows nothing was written for it.
    EXPECT_FALSE(QFileInfo::exists(archive + QStringLiteral("-journal")));
}

}  // namespace
}  // namespace nivora
