#include "features/dashboard/dashboard_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/themed_label.h"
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
    : QWidget(parent),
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
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 28, 32, 0);
    column->setSpacing(0);
    auto* title = new ThemedLabel(QStringLiteral("Dashboard"), TextStyle::title);
    title->setObjectName(QStringLiteral("pageTitle"));
    column->addWidget(title);
    column->addSpacing(16);
    column->addWidget(m_backup);
    column->addWidget(m_birthdayToday);

    // The error bar sits at the top of its page, the empty state in the middle of its own.
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->addWidget(m_error);
    errorColumn->addStretch(1);
    m_error->setClosable(false);
    m_content->addWidget(errorPage);
    m_content->addWidget(m_empty);
    m_content->addWidget(m_body);
    m_content->setCurrentWidget(m_empty);
    column->addLayout(m_content, 1);

    DashboardProviders& dashboard = scope.dashboard();
    connect(&dashboard.dashboardStatsProvider, &ProviderBase::changed, this,
            &DashboardScreen::followChange);
    connect(&scope.students().upcomingBirthdaysProvider, &ProviderBase::changed, this,
            &DashboardScreen::followChange);
}

QWidget* DashboardScreen::shownContent() const {
    return m_content->currentWidget();
}

void DashboardScreen::followChange() {
    m_stale = true;
    // Several providers change at once after one write: the page reads them once, after the
    // write, and only while it is shown.
    if (isVisible() && !m_reloadQueued) {
        m_reloadQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_reloadQueued = false;
                if (m_stale) {
                    reload();
                }
            },
            Qt::QueuedConnection);
    }
}

void DashboardScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_stale) {
        reload();
    }
}

void DashboardScreen::reload() {
    m_stale = false;
    const QDateTime now = m_scope.core().clock().now();
    QList<Birthday> birthdays;
    try {
        birthdays = m_scope.students().upcomingBirthdaysProvider.read();
    } catch (const std::exception&) {
        // Birthdays that cannot be read show as none; the figures still load.
    }
    m_birthdayToday->setBirthdays(birthdays, now.date());
    m_backup->refresh();

    try {
        const DashboardStats& stats = m_scope.dashboard().dashboardStatsProvider.read();
        if (stats.isEmpty()) {
            m_content->setCurrentWidget(m_empty);
            return;
        }
        m_body->setStats(stats);
        m_body->setBirthdays(birthdays, now.date());
        m_content->setCurrentWidget(m_body);
    } catch (const AppException& error) {
        m_error->setText(error.message());
        m_content->setCurrentIndex(0);
    } catch (const std::exception& error) {
        m_error->setText(QString::fromLocal8Bit(error.what()));
        m_content->setCurrentIndex(0);
    }
}

}  // namespace nivora
