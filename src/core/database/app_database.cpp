#include "core/database/app_database.h"

#include "core/database/backup_entries.h"
#include "core/database/migrations.h"
#include "core/utils/app_exception.h"
#include "core/utils/storage_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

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
    reconcileArchivePaths(*connection, folder);
    upgradeArchives(*connection, folder);
    m_connection = std::move(connection);
    return *m_connection;
}

Database AppDatabase::openAt(const QString& path) {
    Database database = Database::open(path);
    configure(database);
    Migrations::apply(database);
    return database;
}

void AppDatabase::configure(Database& database) {
    database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    database.execute(QStringLiteral("PRAGMA journal_mode = WAL;"));
}

bool AppDatabase::applyPendingRestore(const QString& folder) {
    const QDir directory(folder);
    const QString restore = directory.filePath(QString::fromLatin1(restoreFileName));
    if (!QFileInfo::exists(restore)) {
        return false;
    }
    moveStagedFiles(folder);
    const QString live = directory.filePath(QString::fromLatin1(fileName));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile old(live + suffix);
        if (old.exists() && !old.remove()) {
            throw AppException(QStringLiteral("The restored database could not take the place "
                                              "of the old one: %1 could not be deleted (%2).")
                                   .arg(QFileInfo(old).fileName(), old.errorString()));
        }
    }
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
    struct Row {
        qint64 id;
        QString path;
    };
    std::vector<Row> rows;
    Statement read =
        database.prepare(QStringLiteral("SELECT id, file_path FROM archived_sessions;"));
    while (read.step()) {
        rows.push_back(
            {read.integer(QStringLiteral("id")), read.text(QStringLiteral("file_path"))});
    }
    for (const Row& row : rows) {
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
    QStringList paths;
    Statement read = database.prepare(QStringLiteral("SELECT file_path FROM archived_sessions;"));
    while (read.step()) {
        paths.append(read.text(0));
    }
    for (const QString& path : paths) {
        if (!StoragePaths::isInside(folder, path) || !QFileInfo(path).isFile()) {
            continue;
        }
        try {
            Database archive = Database::open(path, Database::OpenMode::ReadWrite);
            configure(archive);
            Migrations::apply(archive);
            archive.close();
        } catch (const std::exception&) {
            // The archive stays at the last version that committed; reports that need it
            // say so when they read it.
        }
    }
}

}  // namespace nivora
