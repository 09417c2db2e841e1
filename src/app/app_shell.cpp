/*
 * Lays out the main window: a PageStack whose root frame holds the navigation pane beside a
 * stacked content area, so full-window pages can cover both. Pages are created on their first
 * visit by makePage and kept in m_pages. showPage is the single path that switches pages; it also
 * refreshes alerts, the close guard and the header. Provider change signals update the header, the
 * theme button's label and icon, and the badges on Families and Alerts. A queued call made after
 * construction checks whether an automatic backup is due and reports the result through
 * autoBackupFinished.
 */
#include "app/app_shell.h"

#include "app/app_scope.h"
#include "app/auto_backup_rule.h"
#include "core/core_providers.h"
#include "core/database/backup_exception.h"
#include "core/database/backup_service.h"
#include "core/fmt.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/utils/app_exception.h"
#include "core/utils/logo_picker.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/navigation_pane.h"
#include "core/widgets/page_stack.h"
#include "core/window/window_close_guard.h"
#include "features/alerts/alerts_screen.h"
#include "features/alerts/data/alert_providers.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/expenses/expenses_screen.h"
#include "features/families/data/family_providers.h"
#include "features/families/families_screen.h"
#include "features/fees/fees_screen.h"
#include "features/reports/reports_screen.h"
#include "features/settings/presentation/settings_screen.h"
#include "features/students/students_screen.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace nivora {

namespace {

struct PaneEntry {
    const char* label;
    LineIcon::Glyph glyph;
};

// Indexed by page number, so its order must match AppShell's page constants and the cases in
// makePage. Settings comes last and goes in the footer.
constexpr PaneEntry kEntries[AppShell::pageCount] = {
    {"Dashboard", LineIcon::Glyph::dashboard},   {"Students", LineIcon::Glyph::students},
    {"Families", LineIcon::Glyph::families},     {"Fee Challans", LineIcon::Glyph::challans},
    {"Expenses", LineIcon::Glyph::expenses},     {"Alerts", LineIcon::Glyph::alerts},
    {"Owner Reports", LineIcon::Glyph::reports}, {"Settings", LineIcon::Glyph::settings},
};

}  // namespace

AppShell::AppShell(AppScope& scope, ThemeModeNotifier& themeMode, QWidget* parent)
    : QWidget(parent),
      m_scope(scope),
      m_themeMode(themeMode),
      m_routes(new PageStack(nullptr, this)),
      m_frame(new QWidget(m_routes)),
      m_pane(new NavigationPane(m_frame)),
      m_content(new QStackedWidget(m_frame)) {
    m_content->setObjectName(QStringLiteral("contentArea"));
    auto* row = new QHBoxLayout(m_frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_pane);
    row->addWidget(m_content, 1);
    // Pages that cover the whole window, navigation included, stand over the frame.
    m_routes->setRoot(m_frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_routes);

    const QColor iconColor = AppTheme::current().colors().text;
    // Pages before settings are added to the main list, then settings, so pane indices equal page
    // numbers. showPage and the selected signal both rely on that.
    for (int page = 0; page < settings; ++page) {
        m_pane->addItem(LineIcon::make(kEntries[page].glyph, iconColor),
                        QString::fromUtf8(kEntries[page].label));
    }
    m_pane->addFooterItem(LineIcon::make(kEntries[settings].glyph, iconColor),
                          QString::fromUtf8(kEntries[settings].label), true);
    // The theme button starts blank; updateThemeAction fills in its text and icon, and its index
    // tells it apart in the triggered handler.
    m_themeAction = m_pane->addFooterItem(QIcon(), QString(), false);
    updateThemeAction();

    connect(m_pane, &NavigationPane::selected, this, &AppShell::showPage);
    connect(m_pane, &NavigationPane::triggered, this, [this](int index) {
        if (index == m_themeAction) {
            m_themeMode.toggle(AppTheme::current().brightness());
        }
    });
    // Queued, so the icons are redrawn from the event loop after the change signal has returned.
    connect(&m_themeMode, &ProviderBase::changed, this, &AppShell::updateThemeAction,
            Qt::QueuedConnection);
    connect(&m_scope.core().appSettingsProvider, &ProviderBase::changed, this,
            &AppShell::refreshHeader);
    connect(&m_scope.core().schoolProfileRepositoryProvider, &ProviderBase::changed, this,
            &AppShell::refreshHeader);

    auto& reviews = m_scope.families().siblingReviewsProvider;
    // Families shows the number of sibling reviews, and Alerts shows the number of defaulters in
    // the summary.
    followBadge(families, reviews, [&reviews] { return reviews.read().count(); });

    AlertProviders& alertArea = m_scope.alerts();
    followBadge(alerts, alertArea.alertSummaryProvider,
                [&alertArea] { return alertArea.alertSummaryProvider.read().defaulters(); });

    refreshHeader();
    showPage(dashboard);

    // After the first frame, so the decision never holds the window back.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT autoBackupFinished(maybeAutoBackup()); }, Qt::QueuedConnection);
}

void AppShell::updateThemeAction() {
    // Icons are drawn in the text colour of the theme now showing.
    const bool dark = m_themeMode.brightness() == Brightness::dark;
    const QColor iconColor = AppTheme::forBrightness(m_themeMode.brightness()).colors().text;
    // The label names the theme a click switches to: while dark it reads "Light theme" with a sun.
    m_pane->setItemText(m_themeAction,
                        dark ? QStringLiteral("Light theme") : QStringLiteral("Dark theme"));
    m_pane->setItemIcon(
        m_themeAction,
        LineIcon::make(dark ? LineIcon::Glyph::sun : LineIcon::Glyph::moon, iconColor));
    // Every page icon, including the settings footer entry, is redrawn in the new colour.
    for (int page = 0; page < pageCount; ++page) {
        m_pane->setItemIcon(page, LineIcon::make(kEntries[page].glyph, iconColor));
    }
}

int AppShell::currentPage() const {
    return m_pane->currentIndex();
}

// Null means the page has not been built yet.
QWidget* AppShell::pageWidget(int page) const {
    const auto found = m_pages.find(page);
    return found == m_pages.end() ? nullptr : found->second;
}

void AppShell::showPage(int page) {
    // Out-of-range indices are ignored.
    if (page < 0 || page >= pageCount) {
        return;
    }
    m_scope.alerts().refreshOnNewDay();
    QWidget* widget = pageWidget(page);
    // Reselecting the page already shown leaves an armed guard in place; moving to another page,
    // or to one not yet built, closes it.
    if (widget == nullptr || widget != m_content->currentWidget()) {
        // A view that guards the window closes with the page it belongs to, so the guard's
        // question never speaks of a view that is no longer in sight.
        WindowCloseGuard::closeArmedIn(this);
    }
    m_pane->setCurrentIndex(page);
    // Built once on first visit; the content area is its parent, and m_pages finds it on later
    // visits.
    if (widget == nullptr) {
        widget = makePage(page);
        m_pages.emplace(page, widget);
        m_content->addWidget(widget);
    }
    m_content->setCurrentWidget(widget);
    refreshHeader();
}

QWidget* AppShell::makePage(int page) {
    switch (page) {
        case dashboard:
            return new DashboardScreen(m_scope, m_content);
        case students:
            return new StudentsScreen(m_scope, m_content);
        case families:
            return new FamiliesScreen(m_scope, m_content);
        case fees:
            return new FeesScreen(m_scope, m_content);
        case expenses:
            return new ExpensesScreen(m_scope, m_content);
        case alerts:
            return new AlertsScreen(m_scope, m_content);
        case reports:
            return new ReportsScreen(m_scope, m_content);
        // Covers settings, the only in-range page not named above.
        default:
            return new SettingsScreen(m_scope, m_content);
    }
}

// Runs once immediately and again on every change. If reading the count throws, the badge shows 0,
// so the exception never leaves the slot.
void AppShell::followBadge(int page, ProviderBase& provider, std::function<int()> count) {
    auto update = [this, page, count = std::move(count)] {
        int value = 0;
        try {
            value = count();
        } catch (const std::exception&) {
            value = 0;
        }
        m_pane->setBadge(page, value);
    };
    connect(&provider, &ProviderBase::changed, this, update);
    update();
}

void AppShell::refreshHeader() {
    try {
        // A missing or unreadable logo leaves the pixmap null, and the header then shows the name
        // alone.
        const SchoolProfile profile = m_scope.core().schoolProfileRepositoryProvider.read()->load();
        const std::optional<QByteArray> bytes =
            LogoPicker::readBytes(profile.logoPath, m_scope.core().storageDirectoryProvider.read());
        QPixmap logo;
        if (bytes) {
            logo.loadFromData(*bytes);
        }
        m_pane->setHeader(logo, profile.name);
    } catch (const AppException&) {
        // A profile that cannot be read leaves the program's own name in the header.
        m_pane->setHeader(QPixmap(), QString());
    }
}

// Returns whether a backup was written. The rule is given the enabled flag, the last backup time
// and the clock's now.
bool AppShell::maybeAutoBackup() {
    const AppSettings current = m_scope.core().appSettingsProvider.read();
    if (!AutoBackupRule::isDue(current.autoBackupEnabled(), current.lastBackup(),
                               m_scope.core().clock().now())) {
        return false;
    }
    try {
        m_scope.core().backupServiceProvider.read()->backupNow(current.backupDirectory(),
                                                               current.autoBackupKeep());
        // The last-backup stamp is saved only after backupNow returns, so a failed backup leaves
        // it unchanged and the rule finds the backup still due next time.
        m_scope.core().appSettingsProvider.save(
            current.copyWith({.lastBackupAt = Fmt::stamp(m_scope.core().clock())}));
        return true;
    } catch (const BackupException&) {
        // The next start tries again; the dashboard's reminder shows a missing backup.
        return false;
    } catch (const AppException& error) {
        // A BackupException is handled by the earlier catch, so only other application errors show
        // this warning.
        QMessageBox::warning(
            this, QStringLiteral("Automatic backup"),
            QStringLiteral("The automatic backup could not be completed. %1").arg(error.message()));
        return false;
    }
}

}  // namespace nivora
