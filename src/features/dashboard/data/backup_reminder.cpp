/*
 * Decides when the backup reminder shows and what it says, and makes a backup on request. The
 * static isDue and message take the last backup time and the moment as arguments; isShown and text
 * feed them the saved setting and the clock's now on every call, so no time is cached here.
 * backUpNow calls start itself, and any failure it catches is what text reports until the next
 * start.
 */
#include "features/dashboard/data/backup_reminder.h"

#include "core/core_providers.h"
#include "core/database/backup_service.h"
#include "core/fmt.h"
#include "core/settings/settings_repository.h"
#include "core/utils/app_exception.h"

#include <exception>

namespace nivora {

bool BackupReminder::isDue(const std::optional<QDateTime>& lastBackup, const QDateTime& now) {
    // Exactly 72 hours before now already counts as due, since the test is >=.
    return !lastBackup || lastBackup->msecsTo(now) >= dueAfterMilliseconds;
}

QString BackupReminder::message(const std::optional<QDateTime>& lastBackup, const QDateTime& now) {
    if (!lastBackup) {
        return QStringLiteral(
            "No backup has been taken yet. One .zip file is all it takes to protect this data.");
    }
    // Integer division truncates: a backup 3 days and 23 hours old reads as 3 days.
    const qint64 days = lastBackup->msecsTo(now) / (24LL * 60 * 60 * 1000);
    return QStringLiteral("The last backup was %1, %2 days ago.")
        .arg(Fmt::date(*lastBackup))
        .arg(days);
}

std::optional<QDateTime> BackupReminder::lastBackup() const {
    return m_core.appSettingsProvider.read().lastBackup();
}

bool BackupReminder::isShown() const {
    return !m_dismissed && isDue(lastBackup(), m_core.clock().now());
}

QString BackupReminder::text() const {
    return m_error ? *m_error : message(lastBackup(), m_core.clock().now());
}

void BackupReminder::start() {
    m_busy = true;
    m_error.reset();
}

bool BackupReminder::backUpNow() {
    start();
    try {
        const AppSettings before = m_core.appSettingsProvider.read();
        m_core.backupServiceProvider.read()->backupNow(before.backupDirectory(),
                                                       before.autoBackupKeep());
        // Only the time of the backup is saved, onto the settings as stored now: whatever else
        // was saved while the backup ran is kept.
        const AppSettings after = m_core.settingsRepositoryProvider.read()->load();
        m_core.appSettingsProvider.save(
            after.copyWith({.lastBackupAt = Fmt::stamp(m_core.clock())}));
        m_busy = false;
        return true;
    } catch (const AppException& error) {
        m_error = error.message();
    } catch (const std::exception& error) {
        m_error = QStringLiteral("The backup could not be completed: %1")
                      .arg(QString::fromLocal8Bit(error.what()));
    }
    // Reached only after a caught exception; a successful backup returns above.
    m_busy = false;
    return false;
}

}  // namespace nivora
