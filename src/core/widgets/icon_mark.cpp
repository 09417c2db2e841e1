/*
 * Shows an icon as a fixed square mark, recoloured through GlyphPainter::tinted on every paint, so
 * the colour is looked up from the theme each time it is drawn.
 */
#include "core/widgets/icon_mark.h"

#include "core/widgets/glyph_painter.h"

#include <QPainter>

namespace nivora {

IconMark::IconMark(const QIcon& icon, int size, ThemeColor color, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_color(color) {
    setFixedSize(size, size);
}

void IconMark::setIcon(const QIcon& icon) {
    m_icon = icon;
    update();
}

void IconMark::setColor(ThemeColor color) {
    m_color = color;
    update();
}

void IconMark::paintEvent(QPaintEvent*) {
    if (m_icon.isNull()) {
        return;
    }
    QPainter painter(this);
    const QPixmap pixmap =
        GlyphPainter::tinted(m_icon, m_size, colorOf(m_color), devicePixelRatioF());
    painter.drawPixmap(QPointF(0, 0), pixmap);
}

}  // namespace nivora
