/*
 * Draws a colour key in two ways: as a fixed-size widget, and through the static paint straight
 * onto any painter, so charts can draw the same key inside their own paint code. The widget's
 * paintEvent just calls paint at its left edge, centred vertically.
 */
#include "features/dashboard/presentation/legend_dot.h"

#include "core/theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace nivora {

LegendDot::LegendDot(const QColor& color, const QString& label, QWidget* parent)
    : QWidget(parent), m_color(color), m_label(label) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LegendDot::setColor(const QColor& color) {
    m_color = color;
    update();
}

QFont LegendDot::labelFont() {
    return AppTheme::current().font(TextStyle::caption);
}

QSize LegendDot::sizeHint() const {
    const QFontMetricsF metrics(labelFont());
    // The width is the dot, the gap and the label's advance, rounded up plus one pixel; a 40.3 px
    // label gives ceil(56.3) + 1 = 58. The height is the taller of the dot and a text line.
    return {static_cast<int>(std::ceil(dotSize + gap + metrics.horizontalAdvance(m_label))) + 1,
            static_cast<int>(std::ceil(std::max<qreal>(dotSize, metrics.height())))};
}

qreal LegendDot::paint(QPainter& painter, qreal left, qreal centreY, const QColor& color,
                       const QString& label) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(left, centreY - dotSize / 2.0, dotSize, dotSize), 2, 2);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(AppTheme::current().colors().textSecondary);
    const qreal textLeft = left + dotSize + gap;
    const qreal width = metrics.horizontalAdvance(label);
    // The text box is one pixel wider than the measured advance, matching the extra pixel in
    // sizeHint.
    painter.drawText(QRectF(textLeft, centreY - metrics.height() / 2, width + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.restore();
    return textLeft + width;
}

void LegendDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, 0, height() / 2.0, m_color, m_label);
}

}  // namespace nivora
