#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;

// The dashboard's reminder to take a backup: shown while no backup was ever taken or the last
// one is three days old or older, until it is closed; "Back up now" makes one on the spot. It
// keeps only the page's own state (closed, busy, the last failure): the time of the last
// backup is always the saved setting.
class BackupReminder {
public:
    explicit BackupReminder(CoreProviders& core) : m_core(core) {}

    static constexpr qint64 dueAfterMilliseconds = 72LL * 60 * 60 * 1000;

    // No backup, or one 72 hours old or older.
    static bool isDue(const std::optional<QDateTime>& lastBackup, const QDateTime& now);
    // What the reminder says without a failure to report.
    static QString message(const std::optional<QDateTime>& lastBackup, const QDateTime& now);

    bool isShown() const;
    // The last failure while there is one, else message() for the saved settings.
    QString text() const;
    bool hasError() const { return m_error.has_value(); }
    bool isBusy() const { return m_busy; }

    // Hides the reminder for the life of this page, whether or not a backup was made.
    void dismiss() { m_dismissed = true; }
    // Marks the reminder busy and clears the last failure: the page shows this before the
    // backup runs.
    void start();
    // Makes a backup with the saved folder and number to keep, then saves the time of it onto
    // the settings as they are after the backup. A failure, of the backup or of saving its
    // time, is kept to be shown; busy is cleared in every case. True when a backup was made
    // and its time saved.
    bool backUpNow();

private:
    std::optional<QDateTime> lastBackup() const;

    CoreProviders& m_core;
    bool m_dismissed = false;
    bool m_busy = false;
    std::optional<QString> m_error;
};

}  // namespace nivora
