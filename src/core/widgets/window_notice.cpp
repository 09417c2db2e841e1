/*
 * Shows an info bar as a floating child of a window, created only through showOver. Being a child
 * of the window, it is destroyed with it. It installs itself as the window's event filter and
 * re-places itself on every resize: centred, 16 px from the top, at most 560 px wide, and as tall
 * as the bar needs at that width. When the bar is closed it deletes itself later.
 */
#include "core/widgets/window_notice.h"

#include <QEvent>
#include <QVBoxLayout>

namespace nivora {

namespace {

constexpr int margin = 16;

}  // namespace

WindowNotice* WindowNotice::showOver(QWidget* anchor, InfoBarSeverity severity,
                                     const QString& title, const QString& text) {
    // A null anchor or one without a window gives no notice.
    QWidget* window = anchor ? anchor->window() : nullptr;
    if (window == nullptr) {
        return nullptr;
    }
    auto* notice = new WindowNotice(window, severity, title, text);
    // Placed before showing, so the first frame already has the right geometry.
    notice->place();
    notice->show();
    // Raised above the window's other children, which would otherwise paint over it.
    notice->raise();
    return notice;
}

WindowNotice::WindowNotice(QWidget* window, InfoBarSeverity severity, const QString& title,
                           const QString& text)
    : QWidget(window), m_bar(new InfoBar(severity, title, text)) {
    setObjectName(QStringLiteral("windowNotice"));
    m_bar->setLongLayout(true);
    m_bar->setClosable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    connect(m_bar, &InfoBar::closed, this, &QObject::deleteLater);
    window->installEventFilter(this);
}

void WindowNotice::place() {
    const QWidget* window = parentWidget();
    // A 400 px window gives 400 - 32 = 368 px; a wide one is capped at 560.
    const int width = qMin(widest, window->width() - 2 * margin);
    const int height =
        m_bar->hasHeightForWidth() ? m_bar->heightForWidth(width) : m_bar->sizeHint().height();
    setGeometry((window->width() - width) / 2, margin, width, height);
}

bool WindowNotice::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the window re-place the notice; all events still go on to the window.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace nivora
