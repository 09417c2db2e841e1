/*
 * Builds the Dashboard page: a backup reminder and a birthday banner sit above three stacked pages
 * (error, empty state, body). It follows the dashboard stats and the upcoming birthdays. reload
 * reads the birthdays first and treats a failure there as none, so both banners update even when
 * the stats fail. The body gets stats and birthdays only when the stats load and are not empty.
 */
#include "features/dashboard/dashboard_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_icon.h"
#include "features/dashboard/data/dashboard_providers.h"
#include "features/dashboard/presentation/backup_reminder_banner.h"
#include "features/dashboard/presentation/birthday_today_banner.h"
#include "features/dashboard/presentation/dashboard_body.h"
#include "features/students/data/student_providers.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

DashboardScreen::DashboardScreen(AppScope& scope, QWidget* parent)
    : ProviderPage(QStringLiteral("Dashboard"), parent),
      m_scope(scope),
      m_backup(new BackupReminderBanner(scope.core())),
      m_birthdayToday(new BirthdayTodayBanner),
      m_content(new QStackedLayout),
      m_error(new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not load the dashboard"))),
      m_empty(new EmptyState(
          LineIcon::make(LineIcon::Glyph::dashboard, Qt::black),
          QStringLiteral("Nothing to report yet"),
          QStringLiteral("Add students and generate a month of challans, and the collection "
                         "figures, class-wise billing and defaulter list will appear here."))),
      m_body(new DashboardBody) {
    column()->addWidget(m_backup);
    column()->addWidget(m_birthdayToday);

    // The error bar sits at the top of its page, the empty state in the middle of its own.
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->addWidget(m_error);
    errorColumn->addStretch(1);
    m_error->setClosable(false);
    // The error page is added first, because reload's catch selects it by index 0.
    m_content->addWidget(errorPage);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_body);
    // The empty state shows until the first reload.
    m_content->setCurrentWidget(m_empty);
    column()->addLayout(m_content, 1);

    follow(scope.dashboard().dashboardStatsProvider);
    follow(scope.students().upcomingBirthdaysProvider);
}

QWidget* DashboardScreen::shownContent() const {
    return m_content->currentWidget();
}

void DashboardScreen::reload() {
    // A single clock reading gives the banner and the body the same date.
    const QDateTime now = m_scope.core().clock().now();
    QList<Birthday> birthdays;
    try {
        birthdays = m_scope.students().upcomingBirthdaysProvider.read();
    } catch (const std::exception&) {
        // Birthdays that cannot be read show as none; the figures still load.
    }
    // The banner is updated even after a read failure, so with an empty list it shows no stale
    // birthdays.
    m_birthdayToday->setBirthdays(birthdays, now.date());
    // The backup reminder is refreshed on every reload, whatever happens to the stats below.
    m_backup->refresh();

    try {
        const DashboardStats& stats = m_scope.dashboard().dashboardStatsProvider.read();
        // Empty stats show the empty state and leave the hidden body with its previous figures.
        if (stats.isEmpty()) {
            m_content->setCurrentWidget(m_empty);
            return;
        }
        m_body->setStats(stats);
        // Birthdays reach the body only after its stats, and only while there are stats to show.
        m_body->setBirthdays(birthdays, now.date());
        m_content->setCurrentWidget(m_body);
    } catch (const std::exception& error) {
        // The exception's sentence replaces the bar's text, then the error page is shown.
        m_error->setText(sentenceOf(error));
        m_content->setCurrentIndex(0);
    }
}

}  // namespace nivora
