/*
 * Backs the backup card of the settings page. Settings come from SettingSaver's current values on
 * each call, and file work goes through the BackupService read from its provider. refresh() keeps
 * a cached list of the saved folder's backups, which shownBackups() cuts to the first
 * listedBackups. Every action that can fail catches std::exception and leaves a sentence from
 * failureSentence as the message, so nothing reaches the page. startBackup() comes before
 * backUpNow() so the busy state can show before the backup holds the thread.
 */
#include "features/settings/data/backup_card_model.h"

#include "core/core_providers.h"
#include "core/database/app_database.h"
#include "core/database/backup_service.h"
#include "core/fmt.h"
#include "features/settings/data/failure_sentence.h"
#include "features/settings/data/setting_saver.h"

#include <QDir>

#include <exception>

namespace nivora {

BackupCardModel::BackupCardModel(CoreProviders& core, SettingSaver& saver)
    : m_core(core), m_saver(saver) {}

BackupService& BackupCardModel::service() const {
    return *m_core.backupServiceProvider.read();
}

QString BackupCardModel::storedFolder() const {
    return m_saver.current().backupDirectory();
}

bool BackupCardModel::onlyOnThisPc() const {
    // Whitespace alone counts as no folder.
    return storedFolder().trimmed().isEmpty();
}

QString BackupCardModel::folderLine() const {
    // The service turns the stored setting, even an empty one, into the folder actually written
    // to.
    return QStringLiteral("Backups are being written to: ") +
           QDir::toNativeSeparators(service().backupDir(storedFolder()));
}

bool BackupCardModel::autoBackupEnabled() const {
    return m_saver.current().autoBackupEnabled();
}

int BackupCardModel::keep() const {
    return m_saver.current().autoBackupKeep();
}

QString BackupCardModel::lastBackupText() const {
    const std::optional<QDateTime> last = m_saver.current().lastBackup();
    if (!last) {
        return QStringLiteral("No backup taken yet.");
    }
    // Date through Fmt::date and a 24-hour time, giving for instance "Last backup 05/03/2025 at
    // 14:07.".
    return QStringLiteral("Last backup %1 at %2.")
        .arg(Fmt::date(*last), last->time().toString(QStringLiteral("HH:mm")));
}

bool BackupCardModel::hasPendingRestore() const {
    return service().hasPendingRestore();
}

QString BackupCardModel::sizeText(qint64 bytes) {
    // Negative sizes count as 0, giving "0 KB".
    const double kilobytes = static_cast<double>(qMax<qint64>(bytes, 0)) / 1024.0;
    // 831488 bytes is 812 KB; 3565158 bytes is 3481.6 KB, which is not under 1024, so it shows
    // 3481.6 / 1024 = "3.4 MB". Just under 1 MB, 1048575 bytes rounds up to "1024 KB".
    if (kilobytes < 1024.0) {
        return QString::number(qRound64(kilobytes)) + QStringLiteral(" KB");
    }
    return QString::number(kilobytes / 1024.0, 'f', 1) + QStringLiteral(" MB");
}

QString BackupCardModel::rowText(const BackupFile& backup) {
    return Fmt::dateTime(backup.modified()) + QStringLiteral("  \u00B7  ") +
           sizeText(backup.bytes());
}

QString BackupCardModel::restoreQuestion(const BackupFile& backup) {
    return QStringLiteral(
               "This will replace all current data with the backup from %1. It takes "
               "effect the next time you open the app. Anything entered since that "
               "backup will be lost.")
        .arg(Fmt::dateTime(backup.modified()));
}

QList<BackupFile> BackupCardModel::shownBackups() const {
    // mid returns the whole list when it holds fewer than listedBackups.
    return m_backups.mid(0, listedBackups);
}

void BackupCardModel::refresh() {
    try {
        m_backups = service().list(storedFolder());
    } catch (const std::exception&) {
        // A folder that cannot be read holds no backup the card could offer.
        m_backups.clear();
    }
}

bool BackupCardModel::saveFolder(const QString& typed) {
    // The list is read again even when the save failed, so it always follows the folder that is
    // actually stored.
    const bool saved = m_saver.save({.backupDirectory = typed.trimmed()});
    refresh();
    return saved;
}

bool BackupCardModel::setAutoBackup(bool enabled) {
    return m_saver.save({.autoBackupEnabled = enabled});
}

bool BackupCardModel::setKeep(std::optional<qint64> keep) {
    // An emptied box (nothing) stores 10.
    return m_saver.save({.autoBackupKeep = static_cast<int>(keep.value_or(defaultKeep))});
}

void BackupCardModel::startBackup() {
    m_busy = true;
    m_message.reset();
}

void BackupCardModel::backUpNow() {
    m_busy = true;
    try {
        // Folder and keep come from one read of the settings, so both belong to the same saved
        // state.
        const AppSettings settings = m_saver.current();
        const BackupFile made =
            service().backupNow(settings.backupDirectory(), settings.autoBackupKeep());
        // A time that cannot be stored is said by the page; the backup itself is made.
        m_saver.save({.lastBackupAt = Fmt::stamp(m_core.clock())});
        // Lists again so the new file, and the removal of any beyond keep, show on the card.
        refresh();
        m_message = Message{QStringLiteral("Backup saved: ") + made.name(), false};
    } catch (const std::exception& error) {
        m_message =
            Message{failureSentence(error, QStringLiteral("The backup could not be made: ")), true};
    }
    m_busy = false;
}

bool BackupCardModel::stageRestore(const BackupFile& backup) {
    try {
        // On a refusal nothing is staged, and the false result tells the page not to go on to the
        // restart.
        service().stageRestore(backup.file());
        return true;
    } catch (const std::exception& error) {
        m_message = Message{
            failureSentence(error, QStringLiteral("The backup could not be staged: ")), true};
        return false;
    }
}

void BackupCardModel::cancelPendingRestore() {
    try {
        service().cancelPendingRestore();
    } catch (const std::exception& error) {
        m_message = Message{
            failureSentence(error, QStringLiteral("The staged restore could not be cancelled: ")),
            true};
    }
}

void BackupCardModel::revealFolder() {
    try {
        // A false result is not an exception, so it gets its own sentence naming the resolved
        // folder.
        if (!service().revealFolder(storedFolder())) {
            m_message =
                Message{QStringLiteral("No program on this PC could open the folder %1.")
                            .arg(QDir::toNativeSeparators(service().backupDir(storedFolder()))),
                        true};
        }
    } catch (const std::exception& error) {
        m_message = Message{
            failureSentence(error, QStringLiteral("The folder could not be opened: ")), true};
    }
}

void BackupCardModel::closeDatabaseForRestart() {
    try {
        AppDatabase::closeCleanly(m_core.database());
    } catch (const std::exception&) {
        // The process ends either way; SQLite reads its log back at the next open, and the
        // staged restore replaces the file and its log before that.
    }
}

}  // namespace nivora
