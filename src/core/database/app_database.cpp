#include "core/database/app_database.h"

#include "core/database/archive_contents.h"
#include "core/database/backup_entries.h"
#include "core/database/database_exception.h"
#include "core/database/database_file_header.h"
#include "core/database/migrations.h"
#include "core/utils/app_exception.h"
#include "core/utils/storage_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace nivora {

namespace {

// Puts `source` in the place of `target`, replacing a file already there.
void replaceFile(const QString& source, const QString& target) {
    QFile old(target);
    if (old.exists() && !old.remove()) {
        throw AppException(QStringLiteral("The restored file %1 could not take the place of "
                                          "the old one, which could not be deleted (%2).")
                               .arg(QFileInfo(target).fileName(), old.errorString()));
    }
    QFile staged(source);
    if (!staged.rename(target)) {
        throw AppException(QStringLiteral("The restored file %1 could not be moved into the "
                                          "storage folder (%2).")
                               .arg(QFileInfo(target).fileName(), staged.errorString()));
    }
}

QString leftAsItIs() {
    return QStringLiteral("The file has been left as it is.");
}

// `detail` is SQLite's own words when SQLite found the damage.
QString damagedMessage(const QString& name, const QString& detail = QString()) {
    const QString because = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    return QStringLiteral("The database file %1 is damaged, so Nivora cannot open it%2. %3")
        .arg(name, because, leftAsItIs());
}

// Stops start-up with a sentence when the live database file cannot be opened safely: a file
// that is not a database or that was cut short is never handed to SQLite, which would write
// into it as soon as it switches on its log.
void refuseUnfitDatabase(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    switch (DatabaseFileHeader::read(path).condition()) {
        case DatabaseFileHeader::Condition::Empty:
        case DatabaseFileHeader::Condition::Sound:
            return;
        case DatabaseFileHeader::Condition::NotADatabase:
            throw AppException(QStringLiteral("The file %1 is not a Nivora database, so Nivora "
                                              "cannot open it. %2")
                                   .arg(name, leftAsItIs()));
        case DatabaseFileHeader::Condition::Damaged:
            throw AppException(damagedMessage(name));
        case DatabaseFileHeader::Condition::Unreadable:
            throw AppException(QStringLiteral("The database file %1 could not be read, so Nivora "
                                              "cannot open it. %2")
                                   .arg(name, leftAsItIs()));
    }
}

QString newerVersionMessage(int version) {
    return QStringLiteral(
               "This database was made by a newer version of Nivora (schema version "
               "%1; this version reads up to %2). Install that version to open it. %3")
        .arg(version)
        .arg(Migrations::latestVersion)
        .arg(leftAsItIs());
}

// A staged restore is swapped in only when it is a whole database of a version this program
// can read; otherwise start-up stops before any file is deleted or moved.
void refuseUnfitRestore(const QString& restore) {
    const DatabaseFileHeader header = DatabaseFileHeader::read(restore);
    const QString where = QDir::toNativeSeparators(restore);
    if (header.condition() == DatabaseFileHeader::Condition::Unreadable) {
        throw AppException(QStringLiteral("The restore waiting to be swapped in (%1) could not "
                                          "be read, so it was not used and nothing has been "
                                          "changed.")
                               .arg(where));
    }
    if (!header.isSound()) {
        throw AppException(QStringLiteral("The restore waiting to be swapped in (%1) is damaged, "
                                          "so it was not used and nothing has been changed. "
                                          "Delete that file to start with the current data.")
                               .arg(where));
    }
    if (header.userVersion() > Migrations::latestVersion) {
        throw AppException(QStringLiteral("The restore waiting to be swapped in (%1) was made by "
                                          "a newer version of Nivora, so it was not used and "
                                          "nothing has been changed. Install that version, or "
                                          "delete that file to start with the current data.")
                               .arg(where));
    }
}

// The first reads of a file, made before anything is written into it: SQLite checks the first
// page and the schema here. Gives the file's schema version.
int versionBeforeWriting(const Database& database) {
    database.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master;"));
    return Migrations::userVersion(database);
}

bool isDamage(const DatabaseException& error) {
    return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
}

struct RecordedArchive {
    qint64 id;
    QString path;
    // Whether its dates, numbers, receipts and challans have all been read from the file.
    bool contentsRead;
};

// Every archive recorded in archived_sessions, read whole before any of them is worked on.
std::vector<RecordedArchive> recordedArchives(const Database& database) {
    std::vector<RecordedArchive> archives;
    Statement read = database.prepare(
        QStringLiteral("SELECT id, file_path, contents_read AND challans_read AS known"
                       " FROM archived_sessions;"));
    while (read.step()) {
        archives.push_back({read.integer(QStringLiteral("id")),
                            read.text(QStringLiteral("file_path")),
                            read.integer(QStringLiteral("known")) != 0});
    }
    return archives;
}

}  // namespace

AppDatabase& AppDatabase::instance() {
    static AppDatabase database;
    return database;
}

AppDatabase::AppDatabase(QString storageDirectory)
    : m_requestedDirectory(std::move(storageDirectory)) {}

QString AppDatabase::storageDirectory() const {
    QString folder = m_requestedDirectory;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!QDir().mkpath(folder)) {
        throw AppException(
            QStringLiteral("The storage folder %1 could not be created.").arg(folder));
    }
    return folder;
}

Database& AppDatabase::open() {
    if (m_connection) {
        return *m_connection;
    }
    const QString folder = storageDirectory();
    const QString path = QDir(folder).filePath(QString::fromLatin1(fileName));
    applyPendingRestore(folder);
    m_path = path;
    auto connection = std::make_unique<Database>(openAt(path));
    // Most starts have no archive at all: one look, not two, before the work on them.
    bool archived = false;
    try {
        archived = connection->scalar(
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM archived_sessions);")) != 0;
        if (archived) {
            reconcileArchivePaths(*connection, folder);
        }
    } catch (const DatabaseException& error) {
        if (isDamage(error)) {
            throw AppException(damagedMessage(QString::fromLatin1(fileName), error.message()));
        }
        throw;
    }
    if (archived) {
        upgradeArchives(*connection, folder);
    }
    m_connection = std::move(connection);
    return *m_connection;
}

Database AppDatabase::openAt(const QString& path) {
    refuseUnfitDatabase(path);
    Database database = Database::open(path);
    try {
        // A file of a later version is left exactly as it is.
        const int version = versionBeforeWriting(database);
        if (version > Migrations::latestVersion) {
            throw AppException(newerVersionMessage(version));
        }
        configure(database);
        Migrations::apply(database);
    } catch (const DatabaseException& error) {
        if (isDamage(error)) {
            throw AppException(damagedMessage(QFileInfo(path).fileName(), error.message()));
        }
        throw;
    }
    return database;
}

void AppDatabase::closeCleanly(Database& database) {
    if (!database.isOpen()) {
        return;
    }
    try {
        database.execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    } catch (const DatabaseException&) {
        // The log stays beside the file and is read back at the next open: nothing is lost.
    }
    database.close();
}

void AppDatabase::configure(Database& database) {
    database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    database.execute(QStringLiteral("PRAGMA journal_mode = WAL;"));
}

bool AppDatabase::applyPendingRestore(const QString& folder) {
    const QDir directory(folder);
    const QString restore = directory.filePath(QString::fromLatin1(restoreFileName));
    if (!QFileInfo::exists(restore)) {
        // Files of a staging that stopped before its database was written (the program was
        // ended, the disk filled up): without the database nothing can swap them in.
        QDir(directory.filePath(QString::fromLatin1(restoreFilesFolderName))).removeRecursively();
        return false;
    }
    refuseUnfitRestore(restore);
    const QString live = directory.filePath(QString::fromLatin1(fileName));
    const QStringList suffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    for (const QString& suffix : suffixes) {
        const QFileInfo old(live + suffix);
        if (old.exists() && !old.isFile()) {
            throw AppException(QStringLiteral("The restored database could not take the place "
                                              "of the old one: %1 is not a file. Nothing has "
                                              "been changed.")
                                   .arg(old.fileName()));
        }
    }
    // The old database goes first: when it cannot be deleted (another copy of Nivora holds
    // it), nothing has been changed yet. The staged files follow; a failure after this point
    // leaves the rest staged for the next start.
    for (const QString& suffix : suffixes) {
        QFile old(live + suffix);
        if (old.exists() && !old.remove()) {
            throw AppException(QStringLiteral("The restored database could not take the place "
                                              "of the old one: %1 could not be deleted (%2).")
                                   .arg(QFileInfo(old).fileName(), old.errorString()));
        }
    }
    moveStagedFiles(folder);
    QFile staged(restore);
    if (!staged.rename(live)) {
        throw AppException(QStringLiteral("The restored database could not be renamed to %1 (%2).")
                               .arg(QString::fromLatin1(fileName), staged.errorString()));
    }
    return true;
}

void AppDatabase::moveStagedFiles(const QString& folder) {
    const QDir storage(folder);
    const QString staged = storage.filePath(QString::fromLatin1(restoreFilesFolderName));
    if (!QFileInfo(staged).isDir()) {
        return;
    }
    struct Place {
        const char* stagedFolder;
        bool (*accepts)(const QString&);
        QString target;
    };
    const QString receipts = storage.filePath(QString::fromLatin1(BackupEntries::receiptsFolder));
    const Place places[] = {
        {BackupEntries::archivesFolder, &BackupEntries::isArchiveFileName, folder},
        {BackupEntries::logoFolder, &BackupEntries::isLogoFileName, folder},
        {BackupEntries::receiptsFolder, &BackupEntries::isReceiptFileName, receipts},
    };
    for (const Place& place : places) {
        const QDir from(QDir(staged).filePath(QString::fromLatin1(place.stagedFolder)));
        const QFileInfoList files =
            from.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& file : files) {
            // Only names a restore stages are moved; nothing else leaves this folder.
            if (!place.accepts(file.fileName())) {
                continue;
            }
            if (!QDir().mkpath(place.target)) {
                throw AppException(
                    QStringLiteral("The folder %1 for the restored files could not be created.")
                        .arg(place.target));
            }
            const QString target = QDir(place.target).filePath(file.fileName());
            if (place.stagedFolder == BackupEntries::archivesFolder) {
                // A log left beside the old archive file must not be read into the new one.
                for (const char* suffix : {"-wal", "-shm"}) {
                    QFile::remove(target + QString::fromLatin1(suffix));
                }
            }
            replaceFile(file.filePath(), target);
        }
    }
    // Whatever could not be removed is harmless: without a staged database nothing reads it.
    QDir(staged).removeRecursively();
}

void AppDatabase::reconcileArchivePaths(Database& database, const QString& folder) {
    for (const RecordedArchive& row : recordedArchives(database)) {
        // The stored path may come from another PC: take its last component by either
        // platform's separator.
        QString name = row.path;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        name = name.section(QLatin1Char('/'), -1);
        if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
            continue;
        }
        const QString candidate = QDir(folder).filePath(name);
        if (candidate == row.path || !QFileInfo::exists(candidate)) {
            continue;
        }
        database.execute(QStringLiteral("UPDATE archived_sessions SET file_path = ? WHERE id = ?;"),
                         candidate, row.id);
    }
}

void AppDatabase::upgradeArchives(Database& database, const QString& folder) {
    for (const RecordedArchive& row : recordedArchives(database)) {
        // A file that is no database, was cut short or comes from a later version is not
        // touched at all: switching on the log alone would write into it.
        if (!StoragePaths::isInside(folder, row.path) || !QFileInfo(row.path).isFile() ||
            !DatabaseFileHeader::read(row.path).isSound()) {
            continue;
        }
        if (!row.contentsRead) {
            readContents(database, row.id, row.path);
        }
        try {
            Database archive = Database::open(row.path, Database::OpenMode::ReadWrite);
            if (versionBeforeWriting(archive) > Migrations::latestVersion) {
                archive.close();
                continue;
            }
            configure(archive);
            Migrations::apply(archive);
        } catch (const std::exception&) {
            // The archive stays at the last version that committed; reports that need it say
            // so when they read it.
        }
    }
}

void AppDatabase::readContents(Database& database, qint64 archiveId, const QString& path) {
    // An archive recorded before its record covered every date it holds and kept its numbers,
    // receipts and challans is read for them once, at the first start that can, from the file
    // as it stands: before its upgrade and whatever becomes of that, since a file whose upgrade
    // is refused still holds numbers that must never be given again. Read-only, so the file is
    // never written into.
    try {
        Database archive = Database::open(path, Database::OpenMode::ReadOnly);
        const ArchiveContents contents = ArchiveContents::readFrom(archive, QLatin1String("main"));
        archive.close();
        contents.record(database, archiveId);
    } catch (const std::exception&) {
        // Its record stays as it was, and the next start reads the file again.
    }
}

}  // namespace nivora
