#pragma once

#include "core/widgets/provider_page.h"

class QStackedLayout;

namespace nivora {

class AppScope;
class BackupReminderBanner;
class BirthdayTodayBanner;
class DashboardBody;
class EmptyState;
class InfoBar;

// The first page: the backup reminder and today's birthdays above the school's figures, or
// the error that kept them from loading, or, before any billing, a word on how they appear.
// It follows the figures and the birthdays as they change, reloading when it is next shown.
class DashboardScreen : public ProviderPage {
    Q_OBJECT

public:
    explicit DashboardScreen(AppScope& scope, QWidget* parent = nullptr);

    // Reads the figures and the birthdays again.
    void reload() override;

    BackupReminderBanner* backupBanner() const { return m_backup; }
    BirthdayTodayBanner* birthdayBanner() const { return m_birthdayToday; }
    InfoBar* errorBar() const { return m_error; }
    EmptyState* emptyState() const { return m_empty; }
    DashboardBody* body() const { return m_body; }
    QWidget* shownContent() const;

private:
    AppScope& m_scope;
    BackupReminderBanner* m_backup;
    BirthdayTodayBanner* m_birthdayToday;
    QStackedLayout* m_content;
    InfoBar* m_error;
    EmptyState* m_empty;
    DashboardBody* m_body;
};

}  // namespace nivora
