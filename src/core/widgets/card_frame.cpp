/*
 * Paints the card body from the current theme on each paint, so a theme change shows at the next
 * repaint.
 */
#include "core/widgets/card_frame.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace nivora {

CardFrame::CardFrame(QWidget* parent) : QWidget(parent) {}

void CardFrame::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.divider, 1));
    painter.setBrush(colors.card);
    // The half-pixel inset puts the 1-pixel edge on pixel centres, so it is neither blurred nor
    // clipped at the widget's border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                            cornerRadius);
}

}  // namespace nivora
