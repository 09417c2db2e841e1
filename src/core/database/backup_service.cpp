#include "core/database/backup_service.h"

#include "core/database/app_database.h"
#include "core/database/backup_entries.h"
#include "core/database/backup_exception.h"
#include "core/database/backup_reader.h"
#include "core/database/backup_zip.h"
#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/migrations.h"
#include "core/fmt.h"
#include "core/money.h"
#include "core/utils/clock.h"
#include "core/utils/storage_paths.h"
#include "core/utils/whole_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace nivora {

namespace {

const QStringList kSideFileSuffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                       QStringLiteral("-journal")};

// Ends a reason taken from the system with a full stop, so the message is one sentence.
QString sentence(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith(QLatin1Char('.')) || trimmed.endsWith(QLatin1Char('!')) ||
        trimmed.endsWith(QLatin1Char('?'))) {
        return trimmed;
    }
    return trimmed + QLatin1Char('.');
}

// The snapshot is a scratch file, deleted as soon as the ZIP is written, so it is not flushed
// to the disk: waiting for that took about as long as deflating the snapshot. The ZIP itself
// is flushed before it takes its name. The connection's own setting comes back afterwards,
// whatever happens.
class UnsyncedSnapshot {
public:
    explicit UnsyncedSnapshot(Database& database)
        : m_database(database), m_level(database.scalar(QStringLiteral("PRAGMA synchronous;"))) {
        m_database.execute(QStringLiteral("PRAGMA synchronous = OFF;"));
    }
    ~UnsyncedSnapshot() {
        // A pragma takes no parameters: the level is one of SQLite's own four.
        static const char* const levels[] = {"OFF", "NORMAL", "FULL", "EXTRA"};
        const char* level = m_level >= 0 && m_level <= 3 ? levels[m_level] : "FULL";
        try {
            m_database.execute(
                QStringLiteral("PRAGMA synchronous = %1;").arg(QString::fromLatin1(level)));
        } catch (const DatabaseException&) {
            // Setting a pragma outside a transaction does not fail; nothing is left to undo.
        }
    }
    UnsyncedSnapshot(const UnsyncedSnapshot&) = delete;
    UnsyncedSnapshot& operator=(const UnsyncedSnapshot&) = delete;

private:
    Database& m_database;
    const qint64 m_level;
};

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppException(QStringLiteral("%1 could not be read (%2)")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw AppException(QStringLiteral("%1 could not be read (%2)")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
    }
    return bytes;
}

// `path`, once it is known to open: a file the program may not read is named in the sentence
// before anything is written, and its bytes are read only as the ZIP is written.
QString readableFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppException(QStringLiteral("%1 could not be read (%2)")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
    }
    return path;
}

void writeWhole(const QString& path, const QByteArray& bytes) {
    if (const std::optional<QString> reason = WholeFile::write(path, bytes)) {
        throw AppException(QStringLiteral("%1 could not be written (%2)")
                               .arg(QFileInfo(path).fileName(), *reason));
    }
}

void removeWithSideFiles(const QString& path) {
    for (const QString& suffix : kSideFileSuffixes) {
        QFile::remove(path + suffix);
    }
}

// Why a folder could not be created, as far as the file system tells.
QString folderProblem(const QString& folder) {
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing) {
            return QStringLiteral("the drive does not exist");
        }
        existing = parent;
    }
    const QFileInfo info(existing);
    if (!info.isDir()) {
        return QStringLiteral("\"%1\" is a file, not a folder")
            .arg(QDir::toNativeSeparators(existing));
    }
    if (!info.isWritable()) {
        return QStringLiteral("permission denied");
    }
    return QStringLiteral("the folder could not be created");
}

// Only a name this program gives a backup: its prefix, the date and time it was started and
// ".zip". A file the owner keeps beside the backups under a name of their own
// (nivora_backup_before_fee_change_KEEP.zip) is never listed and never pruned. The
// extension's letter case is not checked, since a copy made elsewhere may change it.
bool isBackupName(const QFileInfo& file) {
    static const QRegularExpression pattern(
        QStringLiteral("^%1(\\d{4}-\\d{2}-\\d{2})_(\\d{6})\\.[zZ][iI][pP]$")
            .arg(QRegularExpression::escape(QLatin1String(BackupService::filePrefix))));
    const QRegularExpressionMatch match = pattern.match(file.fileName());
    return match.hasMatch() &&
           QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd")).isValid() &&
           QTime::fromString(match.captured(2), QStringLiteral("HHmmss")).isValid();
}

}  // namespace

BackupService::BackupService(Database& database, QString storageDirectory, const Clock& clock,
                             RestoreLimits restoreLimits)
    : m_database(database),
      m_storageDirectory(std::move(storageDirectory)),
      m_clock(clock),
      m_restoreLimits(restoreLimits) {}

QString BackupService::storageFile(const QString& name) const {
    return QDir(m_storageDirectory).filePath(name);
}

QString BackupService::backupDir(const QString& setting) const {
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty()) {
        return storageFile(QString::fromLatin1(defaultFolderName));
    }
    return QDir::cleanPath(QDir(m_storageDirectory).filePath(trimmed));
}

QString BackupService::ensureFolder(const QString& setting) const {
    const QString folder = backupDir(setting);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        throw BackupException(
            QStringLiteral("Could not use the backup folder \"%1\": %2")
                .arg(QDir::toNativeSeparators(folder), sentence(folderProblem(folder))));
    }
    return folder;
}

BackupFile BackupService::backupNow(const QString& setting, int keep) {
    const QString folder = ensureFolder(setting);
    const QString stamp = m_clock.now().toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    const QString zipPath =
        QDir(folder).filePath(QString::fromLatin1(filePrefix) + stamp + QStringLiteral(".zip"));

    const QString staging = snapshot();
    // The snapshot file goes whatever happens next.
    struct RemoveStaging {
        QString path;
        ~RemoveStaging() { removeWithSideFiles(path); }
    } removeStaging{staging};

    try {
        const QList<ZipEntry> entries = gatherEntries(staging);
        refuseUnrestorable(entries);
        BackupZip::write(zipPath, entries);
    } catch (const BackupException&) {
        throw;
    } catch (const AppException& error) {
        throw BackupException(
            QStringLiteral("The backup could not be written: %1").arg(sentence(error.message())));
    }
    // Deflate makes a file that does not compress (a photographed receipt) a little larger, so
    // the ZIP itself may still pass what restore reads; the same sentence refuses it.
    if (QFileInfo(zipPath).size() > m_restoreLimits.totalBytes) {
        QFile::remove(zipPath);
        throw BackupException(tooLargeInAll());
    }
    prune(folder, keep, zipPath);
    return BackupFile(zipPath);
}

void BackupService::refuseUnrestorable(const QList<ZipEntry>& entries) const {
    qint64 total = 0;
    for (const ZipEntry& entry : entries) {
        const qint64 bytes =
            entry.file.isEmpty() ? entry.bytes.size() : QFileInfo(entry.file).size();
        const qint64 limit = m_restoreLimits.entryBytes(entry.name);
        if (bytes > limit) {
            throw BackupException(tooLargeToRestore(entry, limit));
        }
        total += bytes;
    }
    if (total > m_restoreLimits.totalBytes) {
        throw BackupException(tooLargeInAll());
    }
}

QString BackupService::tooLargeToRestore(const ZipEntry& entry, qint64 limit) const {
    const QString size = RestoreLimits::sizeText(limit);
    const std::optional<BackupEntries::Entry> kind = BackupEntries::classify(entry.name);
    const QString name = kind ? kind->fileName : entry.name;
    switch (kind ? kind->kind : BackupEntries::Kind::Manifest) {
        case BackupEntries::Kind::Database:
            return QStringLiteral(
                       "The backup was not made: the database is larger than %1, more than a "
                       "backup can restore, so archive a finished session to make it smaller "
                       "and back up again.")
                .arg(size);
        case BackupEntries::Kind::Archive:
            return QStringLiteral(
                       "The backup was not made: the archive file %1 is larger than %2, more "
                       "than a backup can restore, so keep a copy of that file yourself.")
                .arg(name, size);
        case BackupEntries::Kind::Logo:
            return QStringLiteral(
                       "The backup was not made: the school logo %1 is larger than %2, more "
                       "than a backup can restore, so choose a smaller picture for the logo "
                       "and back up again.")
                .arg(name, size);
        case BackupEntries::Kind::Receipt:
            return tooLargeReceipt(name, size);
        default:
            return QStringLiteral(
                       "The backup was not made: %1 is larger than %2, more than a backup can "
                       "restore.")
                .arg(name, size);
    }
}

QString BackupService::tooLargeReceipt(const QString& fileName, const QString& size) const {
    // The office finds a receipt by its expense, never by the name the picker gave its file.
    Statement expense = m_database.prepare(
        QStringLiteral("SELECT expense_date, amount FROM expenses WHERE receipt_path = ?"
                       " ORDER BY expense_date, id LIMIT 1;"));
    expense.bind(1,
                 QString::fromLatin1(BackupEntries::receiptsFolder) + QLatin1Char('/') + fileName);
    if (expense.step()) {
        const QString stored = expense.text(QStringLiteral("expense_date"));
        const QDate date = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
        return QStringLiteral(
                   "The backup was not made: the receipt %1 of the expense of %2 on %3 is larger "
                   "than %4, more than a backup can restore, so replace it on that expense with "
                   "a smaller scan and back up again.")
            .arg(fileName, Money(expense.integer(QStringLiteral("amount"))).format(),
                 date.isValid() ? Fmt::date(date) : stored, size);
    }
    return QStringLiteral(
               "The backup was not made: the receipt file %1, which no expense uses, is larger "
               "than %2, more than a backup can restore, so delete it from the folder %3 and "
               "back up again.")
        .arg(fileName, size,
             QDir::toNativeSeparators(
                 storageFile(QString::fromLatin1(BackupEntries::receiptsFolder))));
}

QString BackupService::tooLargeInAll() const {
    return QStringLiteral(
               "The backup was not made: the database, archives, logo and receipts add up to "
               "more than %1, more than a backup can restore, so archive a finished session or "
               "replace large receipt scans with smaller ones and back up again.")
        .arg(RestoreLimits::sizeText(m_restoreLimits.totalBytes));
}

QString BackupService::snapshot() const {
    const QString staging = storageFile(QString::fromLatin1(stagingFileName));
    for (const QString& suffix : kSideFileSuffixes) {
        QFile old(staging + suffix);
        if (old.exists() && !old.remove()) {
            throw BackupException(
                QStringLiteral("The snapshot could not be written: the old snapshot file %1 "
                               "could not be deleted (%2).")
                    .arg(QFileInfo(old).fileName(), old.errorString()));
        }
    }
    try {
        const UnsyncedSnapshot unsynced(m_database);
        // The path is bound, never written into the statement.
        m_database.execute(QStringLiteral("VACUUM INTO ?;"), staging);
    } catch (const DatabaseException& error) {
        // Half a snapshot (a full disk) is of no use and holds the room it took.
        removeWithSideFiles(staging);
        throw BackupException(
            QStringLiteral("The snapshot could not be written: %1").arg(sentence(error.message())));
    }
    return staging;
}

QList<ZipEntry> BackupService::gatherEntries(const QString& snapshot) const {
    // Every file is read as it is deflated, the snapshot and the archives (each about the
    // size of the live database) above all: none stands whole in memory.
    QList<ZipEntry> entries{{QString::fromLatin1(BackupEntries::database), {}, snapshot}};
    // Paths stored in the database are outside input once a backup has been restored: only
    // files of the program's own names inside the storage folder are read, so a backup can
    // always be restored again.
    QSet<QString> archiveNames;
    int archives = 0;
    Statement read =
        m_database.prepare(QStringLiteral("SELECT file_path FROM archived_sessions ORDER BY id;"));
    while (read.step()) {
        const QString path = read.text(0);
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (!info.isFile() || !BackupEntries::isArchiveFileName(name) ||
            !StoragePaths::isInside(m_storageDirectory, path) ||
            archiveNames.contains(name.toLower())) {
            continue;
        }
        archiveNames.insert(name.toLower());
        entries.append(
            {BackupEntries::entryName(BackupEntries::Kind::Archive, name), {}, readableFile(path)});
        ++archives;
    }

    const QString logo =
        m_database.scalarText(QStringLiteral("SELECT logo_path FROM school_profile WHERE id = 1;"));
    if (!logo.isEmpty()) {
        const QString path = StoragePaths::resolveInside(m_storageDirectory, logo);
        const QFileInfo info(path);
        if (!path.isEmpty() && info.isFile() && BackupEntries::isLogoFileName(info.fileName())) {
            entries.append({BackupEntries::entryName(BackupEntries::Kind::Logo, info.fileName()),
                            {},
                            readableFile(path)});
        }
    }

    int receipts = 0;
    const QDir receiptFolder(storageFile(QString::fromLatin1(BackupEntries::receiptsFolder)));
    const QFileInfoList files =
        receiptFolder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!BackupEntries::isReceiptFileName(file.fileName())) {
            continue;
        }
        entries.append({BackupEntries::entryName(BackupEntries::Kind::Receipt, file.fileName()),
                        {},
                        readableFile(file.filePath())});
        ++receipts;
    }

    entries.append({QString::fromLatin1(BackupEntries::manifest), manifest(archives, receipts)});
    return entries;
}

QByteArray BackupService::manifest(int archives, int receipts) const {
    // Written by hand: the keys keep this order, which a JSON object would sort.
    return QStringLiteral(R"({"app":"nivora","version":1,"created":"%1","archives":%2,)"
                          R"("receipts":%3})")
        .arg(Fmt::stamp(m_clock.now()))
        .arg(archives)
        .arg(receipts)
        .toUtf8();
}

QList<BackupFile> BackupService::backupsIn(const QString& folder) const {
    const QDir directory(folder);
    if (!directory.exists()) {
        return {};
    }
    struct Found {
        QFileInfo info;
        QDateTime modified;
    };
    QList<Found> found;
    for (const QFileInfo& file : directory.entryInfoList(QDir::Files, QDir::Name)) {
        if (isBackupName(file)) {
            found.append({file, file.lastModified()});
        }
    }
    // Newest first by the file's time; the name decides only between equal times.
    std::sort(found.begin(), found.end(), [](const Found& left, const Found& right) {
        if (left.modified != right.modified) {
            return left.modified > right.modified;
        }
        return left.info.fileName() > right.info.fileName();
    });
    QList<BackupFile> backups;
    for (const Found& file : found) {
        backups.append(BackupFile(file.info.filePath()));
    }
    return backups;
}

QList<BackupFile> BackupService::list(const QString& setting) const {
    return backupsIn(backupDir(setting));
}

void BackupService::prune(const QString& folder, int keep, const QString& written) const {
    if (keep <= 0) {
        return;
    }
    // The backup just written is always one of those kept, whatever the times of the others
    // say: a clock set back, or backups copied in from another PC, must not make the newest
    // backup the one deleted.
    QList<BackupFile> others = backupsIn(folder);
    const QString writtenName = QFileInfo(written).fileName();
    others.removeIf([&](const BackupFile& backup) { return backup.name() == writtenName; });
    for (qsizetype index = keep - 1; index < others.size(); ++index) {
        // A file that cannot be deleted stays; the next backup tries again.
        QFile::remove(others.at(index).file());
    }
}

void BackupService::stageRestore(const QString& zipPath) {
    const QFileInfo file(zipPath);
    if (!file.exists()) {
        throw BackupException(QStringLiteral("That backup file no longer exists."));
    }
    // Not even read into memory when it is larger than everything a backup may unpack to.
    if (file.size() > m_restoreLimits.totalBytes) {
        throw BackupException(BackupReader::tooLargeMessage(m_restoreLimits));
    }
    QByteArray zip;
    try {
        zip = readWhole(zipPath);
    } catch (const AppException&) {
        throw BackupException(QStringLiteral("That file could not be read as a backup."));
    }
    const BackupReader::Contents contents = BackupReader::read(zip, m_restoreLimits);
    probe(contents.database);
    writeStaged(contents.entries, contents.database);
}

void BackupService::probe(const QByteArray& database) const {
    const QString path = storageFile(QString::fromLatin1(probeFileName));
    struct RemoveProbe {
        QString path;
        ~RemoveProbe() { removeWithSideFiles(path); }
    } removeProbe{path};
    // A log file left beside an earlier probe must not be read together with this one.
    removeWithSideFiles(path);
    try {
        writeWhole(path, database);
    } catch (const AppException& error) {
        throw BackupException(
            QStringLiteral("The backup could not be checked: %1").arg(sentence(error.message())));
    }

    const QString damaged =
        QStringLiteral("The database inside that backup is damaged, so it cannot be restored.");
    std::optional<QString> refusal;
    try {
        Database probe = Database::open(path, Database::OpenMode::ReadOnly);
        const int version = Migrations::userVersion(probe);
        const qint64 tables =
            probe.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                                        " AND name IN ('challans', 'students');"));
        if (version <= 0 || tables != 2) {
            refusal = QStringLiteral("That backup does not contain a Nivora database.");
        } else if (version > Migrations::latestVersion) {
            refusal = QStringLiteral(
                "That backup was made by a newer version of Nivora. Install "
                "that version to restore it.");
        } else {
            // Damage in pages the reads above did not reach shows only in a check of every
            // page.
            if (probe.scalarText(QStringLiteral("PRAGMA quick_check;")) != QLatin1String("ok")) {
                refusal = damaged;
            }
        }
        probe.close();
    } catch (const DatabaseException& error) {
        refusal = error.code() == SQLITE_CORRUPT
                      ? damaged
                      : QStringLiteral("The database inside that backup could not be opened.");
    }
    if (refusal) {
        throw BackupException(*refusal);
    }
}

void BackupService::writeStaged(const QList<ZipEntry>& entries, const QByteArray& database) {
    cancelPendingRestore();
    const QString restore = storageFile(QString::fromLatin1(AppDatabase::restoreFileName));
    const QString staged = storageFile(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
    try {
        for (const ZipEntry& entry : entries) {
            const std::optional<BackupEntries::Entry> kind = BackupEntries::classify(entry.name);
            if (!kind || entry.bytes.isEmpty()) {
                continue;
            }
            const char* subfolder = nullptr;
            switch (kind->kind) {
                case BackupEntries::Kind::Archive:
                    subfolder = BackupEntries::archivesFolder;
                    break;
                case BackupEntries::Kind::Logo:
                    subfolder = BackupEntries::logoFolder;
                    break;
                case BackupEntries::Kind::Receipt:
                    subfolder = BackupEntries::receiptsFolder;
                    break;
                default:
                    continue;
            }
            const QString folder = QDir(staged).filePath(QString::fromLatin1(subfolder));
            if (!QDir().mkpath(folder)) {
                throw AppException(
                    QStringLiteral("the folder %1 could not be created").arg(folder));
            }
            writeWhole(QDir(folder).filePath(kind->fileName), entry.bytes);
        }
        // Written last: a restore counts as staged only once its database is in place.
        writeWhole(restore, database);
    } catch (const AppException& error) {
        QFile::remove(restore);
        QDir(staged).removeRecursively();
        throw BackupException(
            QStringLiteral("The restore could not be staged: %1").arg(sentence(error.message())));
    }
}

bool BackupService::hasPendingRestore() const {
    return QFileInfo::exists(storageFile(QString::fromLatin1(AppDatabase::restoreFileName)));
}

void BackupService::cancelPendingRestore() {
    QFile restore(storageFile(QString::fromLatin1(AppDatabase::restoreFileName)));
    if (restore.exists() && !restore.remove()) {
        throw BackupException(QStringLiteral("The staged restore could not be cancelled: %1")
                                  .arg(sentence(restore.errorString())));
    }
    const QString staged = storageFile(QString::fromLatin1(AppDatabase::restoreFilesFolderName));
    if (QFileInfo::exists(staged) && !QDir(staged).removeRecursively()) {
        throw BackupException(QStringLiteral("The staged restore could not be cancelled: the "
                                             "folder %1 could not be deleted.")
                                  .arg(QDir::toNativeSeparators(staged)));
    }
}

bool BackupService::revealFolder(const QString& setting) {
    const QString folder = ensureFolder(setting);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace nivora
