/*
 * Draws the busy ring and swaps it into a push button in place of its text, giving back the text
 * and the enabled state when the action ends.
 */
#include "core/widgets/progress_ring.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace nivora {

QIcon ProgressRing::icon(const QColor& color) {
    // Drawn at twice the size with pixel ratio 2, so the 14-pixel ring stays sharp on high-density
    // screens.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: it starts at 12 o'clock and sweeps 270 degrees
    // clockwise, leaving a quarter gap.
    painter.drawArc(QRectF(1, 1, size - 2, size - 2), 90 * 16, -270 * 16);
    return QIcon(pixmap);
}

void ProgressRing::setBusy(QPushButton& button, bool busy, const QString& text) {
    // The button keeps the width of its text, so nothing beside it moves.
    if (busy) {
        // Pins the width while sizeHint still measures the text, before the text is cleared; qMax
        // keeps any larger minimum already set.
        button.setMinimumWidth(qMax(button.minimumWidth(), button.sizeHint().width()));
    }
    button.setIconSize(QSize(size, size));
    button.setEnabled(!busy);
    button.setText(busy ? QString() : text);
    button.setIcon(busy ? icon(AppTheme::current().colors().textSecondary) : QIcon());
    if (busy && button.isVisible()) {
        button.repaint();
    }
}

}  // namespace nivora
