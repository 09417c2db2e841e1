/*
 * Paints a flat cross button from the current theme at each paint: a rounded fill only while
 * pressed or hovered, then a centred cross, dimmed when disabled.
 */
#include "core/widgets/close_button.h"

#include "core/theme/app_theme.h"
#include "core/widgets/glyph_painter.h"

#include <QPainter>

namespace nivora {

CloseButton::CloseButton(const QString& toolTip, QWidget* parent) : QToolButton(parent) {
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    // Fixed at the 28-pixel square sizeHint gives, so layouts never stretch it.
    setFixedSize(sizeHint());
}

void CloseButton::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? colors.secondaryFill : colors.hoverFill);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    // Centred by shifting the 12-pixel square: in a 28-pixel button, centre 14 minus 6 moves it by
    // 8.
    const QRectF glyph(QPointF(0, 0), QSizeF(12, 12));
    GlyphPainter::paint(painter, GlyphPainter::Glyph::close,
                        glyph.translated(QRectF(rect()).center() - glyph.center()),
                        isEnabled() ? colors.textSecondary : colors.textDisabled);
}

}  // namespace nivora
