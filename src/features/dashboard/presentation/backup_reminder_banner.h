#pragma once

#include "features/dashboard/data/backup_reminder.h"

#include <QWidget>

class QPushButton;

namespace nivora {

class CoreProviders;
class InfoBar;

// The dashboard's backup reminder as a warning bar with "Back up now" and a close button; it
// turns into an error bar with the failure's sentence when a backup fails, and hides once a
// backup is made or it is closed.
class BackupReminderBanner : public QWidget {
    Q_OBJECT

public:
    explicit BackupReminderBanner(CoreProviders& core, QWidget* parent = nullptr);

    // Reads the saved settings again.
    void refresh();
    const BackupReminder& reminder() const { return m_reminder; }
    InfoBar* bar() const { return m_bar; }
    QPushButton* backUpButton() const { return m_button; }

Q_SIGNALS:
    // A backup was made, or failed; the banner shows which.
    void backupFinished(bool made);

private:
    void backUpNow();

    BackupReminder m_reminder;
    InfoBar* m_bar;
    QPushButton* m_button;
};

}  // namespace nivora
