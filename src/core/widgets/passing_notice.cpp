/*
 * Shows a closable info bar as a direct child of a window, placed at the bottom centre. It is
 * removed by its close button, by a single-shot timer, or when the next notice is shown over that
 * window. An event filter on the window places it again on every resize.
 */
#include "core/widgets/passing_notice.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace nivora {

namespace {

constexpr int widest = 560;
constexpr int margin = 24;

}  // namespace

PassingNotice::PassingNotice(InfoBarSeverity severity, const QString& title, const QString& text,
                             QWidget* window)
    : InfoBar(severity, title, text, window) {
    setObjectName(QStringLiteral("passingNotice"));
    setClosable(true);
    connect(this, &InfoBar::closed, this, &QObject::deleteLater);
    window->installEventFilter(this);
}

PassingNotice* PassingNotice::show(QWidget* widget, InfoBarSeverity severity, const QString& title,
                                   const QString& text, int milliseconds) {
    if (widget == nullptr) {
        return nullptr;
    }
    QWidget* window = widget->window();
    // Earlier notices are deleted at once, so only one is ever shown over a window.
    for (PassingNotice* earlier : window->findChildren<PassingNotice*>(Qt::FindDirectChildrenOnly)) {
        delete earlier;
    }
    auto* notice = new PassingNotice(severity, title, text, window);
    notice->place();
    notice->raise();
    // Qualified because the static show() hides QWidget::show.
    notice->QWidget::show();
    // The notice is the timer's context, so the timer is dropped if the notice was already closed
    // or replaced.
    QTimer::singleShot(milliseconds, notice, &QObject::deleteLater);
    return notice;
}

bool PassingNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return InfoBar::eventFilter(watched, event);
}

void PassingNotice::place() {
    const QWidget* window = parentWidget();
    // At most 560 wide, with 24 pixels clear each side, never below 0. A 400-pixel window gives
    // min(560, 352) = 352, placed at x = 24.
    const int width = std::max(std::min(widest, window->width() - 2 * margin), 0);
    // Falls back to the size hint when the bar reports no height for a width.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - margin - height, width, height);
}

}  // namespace nivora
