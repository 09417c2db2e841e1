#pragma once

#include "core/database/backup_file.h"
#include "core/database/restore_limits.h"
#include "core/database/zip_entry.h"

#include <QList>
#include <QString>

namespace nivora {

class Clock;
class Database;

// Writes the school's whole data (a snapshot of the live database, every archive file, the
// logo and the expense receipts) into one ZIP file, keeps the newest few of these, lists them,
// and stages a chosen backup to be swapped in at the next start. It keeps no state of its
// own: everything it knows about backups it reads from the file system each time. Every
// failure the user can act on is a BackupException.
class BackupService {
public:
    static constexpr const char* stagingFileName = ".backup-staging.db";
    static constexpr const char* probeFileName = ".backup-probe.db";
    static constexpr const char* defaultFolderName = "Backups";
    static constexpr const char* filePrefix = "nivora_backup_";

    // `clock` is the program's clock and must outlive the service. `restoreLimits` bound what
    // a backup handed to restore may unpack to.
    BackupService(Database& database, QString storageDirectory, const Clock& clock,
                  RestoreLimits restoreLimits = {});

    // The backup folder a value of the backup_directory setting stands for: the value without
    // surrounding white space (a relative path counts from the storage folder), or "Backups"
    // in the storage folder when the value is blank. Nothing is created.
    QString backupDir(const QString& setting) const;

    // Writes a new backup into the folder of `setting` and then deletes all but `keep`
    // backups there (none when `keep` is 0 or less): the new one and the newest of the others.
    // Only files named as the program names its backups count.
    BackupFile backupNow(const QString& setting, int keep);

    // The backups in the folder of `setting`, newest first; empty when there is no folder.
    // Files of other names lying there are not backups.
    QList<BackupFile> list(const QString& setting) const;

    // Checks the backup at `zipPath` and stages it: its database and its archive, logo and
    // receipt files are written beside the live database, which is not touched, and are
    // swapped in at the next start. Staging replaces a restore staged earlier. Nothing is
    // staged when any check fails (BackupReader makes those that need no file).
    void stageRestore(const QString& zipPath);

    bool hasPendingRestore() const;
    // Drops a staged restore: the staged database and the staged files.
    void cancelPendingRestore();

    // Creates the backup folder when needed and asks the desktop to show it. False when no
    // program opened it (a system without a file browser); the caller may say so.
    bool revealFolder(const QString& setting);

    const QString& storageDirectory() const { return m_storageDirectory; }

private:
    QString storageFile(const QString& name) const;
    QString ensureFolder(const QString& setting) const;
    QList<BackupFile> backupsIn(const QString& folder) const;
    void prune(const QString& folder, int keep, const QString& written) const;
    QString snapshot() const;
    QList<ZipEntry> gatherEntries(const QString& snapshot) const;
    // Refuses a backup that restore would refuse: one file, or all of them together, beyond
    // the restore limits. The sentence names the file and what the office can do about it.
    void refuseUnrestorable(const QList<ZipEntry>& entries) const;
    QString tooLargeToRestore(const ZipEntry& entry, qint64 limit) const;
    QString tooLargeReceipt(const QString& fileName, const QString& size) const;
    QString tooLargeInAll() const;
    QByteArray manifest(int archives, int receipts) const;
    void probe(const QByteArray& database) const;
    void writeStaged(const QList<ZipEntry>& entries, const QByteArray& database);

    Database& m_database;
    QString m_storageDirectory;
    const Clock& m_clock;
    RestoreLimits m_restoreLimits;
};

}  // namespace nivora
