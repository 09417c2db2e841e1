#pragma once

#include "core/database/backup_file.h"
#include "features/settings/domain/card_message.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class BackupService;
class CoreProviders;
class SettingSaver;

// What the backup card of the settings page shows and does: the saved backup folder and the
// automatic backup settings, the backups in that folder, making a backup, staging one for
// restore (from the list or from any file), cancelling a staged restore, and closing the
// database for the restart that applies it. Long actions leave their result as the card's
// message; every failure ends there as a sentence, none is passed on.
class BackupCardModel {
public:
    using Message = CardMessage;

    // At most this many backups are listed, newest first.
    static constexpr int listedBackups = 12;
    // What an emptied "Keep the newest" box stores.
    static constexpr int defaultKeep = 10;

    BackupCardModel(CoreProviders& core, SettingSaver& saver);

    // The saved backup_directory setting, as stored.
    QString storedFolder() const;
    // No folder saved: the backups go to the storage folder, on this PC only.
    bool onlyOnThisPc() const;
    // "Backups are being written to: " and the folder the saved setting stands for.
    QString folderLine() const;
    bool autoBackupEnabled() const;
    int keep() const;
    // "No backup taken yet." or "Last backup 05/03/2025 at 14:07.".
    QString lastBackupText() const;
    bool hasPendingRestore() const;

    // "812 KB", "3.4 MB": bytes / 1024 below 1024 whole, else in MB with one decimal.
    static QString sizeText(qint64 bytes);
    // "05/03/2025 2:07 PM  ·  3.4 MB". The time tells apart the backups of one day (the daily
    // one and any made by hand), which would otherwise read alike and be restored in error.
    static QString rowText(const BackupFile& backup);
    static QString restoreQuestion(const BackupFile& backup);

    // The backups of the saved folder, newest first, as last listed; the first
    // listedBackups of them are shown.
    const QList<BackupFile>& backups() const { return m_backups; }
    QList<BackupFile> shownBackups() const;
    // Lists the saved folder again; a folder that cannot be read lists nothing.
    void refresh();

    // Each saves one setting (see SettingSaver) and is true when it was stored. The folder is
    // saved trimmed; the list is read again from the folder it names.
    bool saveFolder(const QString& typed);
    bool setAutoBackup(bool enabled);
    // Nothing (an emptied box) stores defaultKeep.
    bool setKeep(std::optional<qint64> keep);

    const std::optional<Message>& message() const { return m_message; }
    void clearMessage() { m_message.reset(); }
    bool isBusy() const { return m_busy; }

    // Marks a backup as running and clears the message, so the card can show it before
    // backUpNow() holds the UI thread.
    void startBackup();
    // Writes a backup into the saved folder (never the unsaved text of the folder box),
    // keeps the newest `keep()`, stores the time and lists the folder again. The message
    // says what happened; busy is cleared in every case.
    void backUpNow();
    // Stages the backup to replace the data at the next start. False, with the message saying
    // why, when it was refused; nothing is staged then.
    bool stageRestore(const BackupFile& backup);
    // Drops a staged restore; a failure becomes the message.
    void cancelPendingRestore();
    // Opens the saved folder on the desktop, creating it when needed; when that cannot be
    // done the message says so.
    void revealFolder();

    // The restart after a staged restore: the database is checkpointed and closed, so the
    // process can end with everything on disk. Nothing may read the database afterwards.
    void closeDatabaseForRestart();

private:
    BackupService& service() const;

    CoreProviders& m_core;
    SettingSaver& m_saver;
    QList<BackupFile> m_backups;
    std::optional<Message> m_message;
    bool m_busy = false;
};

}  // namespace nivora
