/*
 * Shows a BackupReminder as an InfoBar whose action is a "Back up now" button. refresh is the one
 * place that reads the reminder and sets the banner's visibility, severity and text, and the
 * button's busy look. It runs at construction, after a close, on every app-settings change and
 * around each backup. backUpNow marks the reminder busy, makes sure the busy button is painted,
 * then runs the backup from the event queue and emits backupFinished.
 */
#include "features/dashboard/presentation/backup_reminder_banner.h"

#include "core/core_providers.h"
#include "core/theme/app_theme.h"
#include "core/widgets/info_bar.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

namespace {

constexpr int kRingSize = 14;
constexpr int kBelow = 12;

// The small progress ring the button shows instead of its text while a backup runs.
QIcon progressRing(const QColor& color) {
    // The pixmap is twice the ring size with a device pixel ratio of 2, so it covers kRingSize
    // logical px and stays sharp. Angles are in sixteenths of a degree: the arc starts at twelve
    // o'clock and sweeps 270 degrees clockwise, leaving a quarter open.
    QPixmap pixmap(kRingSize * 2, kRingSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(1, 1, kRingSize - 2, kRingSize - 2), 90 * 16, -270 * 16);
    return QIcon(pixmap);
}

}  // namespace

BackupReminderBanner::BackupReminderBanner(CoreProviders& core, QWidget* parent)
    : QWidget(parent),
      m_reminder(core),
      m_bar(new InfoBar(InfoBarSeverity::warning, QStringLiteral("Time for a backup"))),
      m_button(new QPushButton(QStringLiteral("Back up now"))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kBelow);
    column->addWidget(m_bar);
    m_button->setProperty("accent", true);
    m_button->setIconSize(QSize(kRingSize, kRingSize));
    m_bar->setAction(m_button);
    m_bar->setClosable(true);
    connect(m_button, &QPushButton::clicked, this, &BackupReminderBanner::backUpNow);
    // dismiss alone does not hide the banner; the refresh after it decides from isShown.
    connect(m_bar, &InfoBar::closed, this, [this] {
        m_reminder.dismiss();
        refresh();
    });
    connect(&core.appSettingsProvider, &ProviderBase::changed, this,
            &BackupReminderBanner::refresh);
    refresh();
}

// If isShown or text throws, the banner hides. The busy state is read outside the try, so the
// button is still updated either way.
void BackupReminderBanner::refresh() {
    bool shown = false;
    try {
        shown = m_reminder.isShown();
        if (shown) {
            m_bar->show(m_reminder.hasError() ? InfoBarSeverity::error : InfoBarSeverity::warning,
                        QStringLiteral("Time for a backup"), m_reminder.text());
        }
    } catch (const std::exception&) {
        // Settings that cannot be read say nothing about backups; the settings page reports it.
        shown = false;
    }
    const bool busy = m_reminder.isBusy();
    m_button->setEnabled(!busy);
    // While busy, the text is cleared and the progress ring icon takes its place.
    m_button->setText(busy ? QString() : QStringLiteral("Back up now"));
    m_button->setIcon(busy ? progressRing(AppTheme::current().colors().textSecondary) : QIcon());
    setVisible(shown);
}

void BackupReminderBanner::backUpNow() {
    // Ignores a second click while a backup is already under way.
    if (m_reminder.isBusy()) {
        return;
    }
    m_reminder.start();
    refresh();
    // repaint paints the button right away, so the ring is on screen before the queued backup runs
    // on this thread.
    m_button->repaint();
    // The backup runs once the busy button has been drawn.
    QPointer<BackupReminderBanner> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self) {
                return;
            }
            const bool made = self->m_reminder.backUpNow();
            self->refresh();
            Q_EMIT self->backupFinished(made);
        },
        Qt::QueuedConnection);
}

}  // namespace nivora
