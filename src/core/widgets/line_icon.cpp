/*
 * Strokes outline glyphs with QPainter on a 16 by 16 design grid and wraps the result in a QIcon.
 * make() renders the chosen glyph twice, at device pixel ratios 1 and 2, scaling the grid to the
 * requested size and using a rounded 1.3-unit pen with no fill. drawGlyph holds each glyph's
 * coordinates, and drawPerson is shared by the two people glyphs.
 */
#include "core/widgets/line_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace nivora {

namespace {

// Draws a head circle of radius 2.6 with a shoulder curve below it. The curve runs from 5 units
// left to 5 units right of the head, 9 units down, with its control points 4 units below the head.
// The scale shrinks the whole figure about the head's centre.
void drawPerson(QPainter& painter, QPointF head, qreal scale) {
    painter.drawEllipse(head, 2.6 * scale, 2.6 * scale);
    QPainterPath body;
    body.moveTo(head.x() - 5 * scale, head.y() + 9 * scale);
    body.cubicTo(head.x() - 5 * scale, head.y() + 4 * scale, head.x() + 5 * scale,
                 head.y() + 4 * scale, head.x() + 5 * scale, head.y() + 9 * scale);
    painter.drawPath(body);
}

void drawGlyph(QPainter& painter, LineIcon::Glyph glyph) {
    using Glyph = LineIcon::Glyph;
    switch (glyph) {
        case Glyph::dashboard:
            // Four tiles in two columns, each column spanning y 2 to 14 with a 2-unit gap. The
            // left tiles are 6 and 4 tall, the right ones 3.5 and 6.5.
            painter.drawRoundedRect(QRectF(2, 2, 5, 6), 1, 1);
            painter.drawRoundedRect(QRectF(9, 2, 5, 3.5), 1, 1);
            painter.drawRoundedRect(QRectF(2, 10, 5, 4), 1, 1);
            painter.drawRoundedRect(QRectF(9, 7.5, 5, 6.5), 1, 1);
            break;
        case Glyph::students:
            drawPerson(painter, QPointF(8, 5), 1.0);
            break;
        case Glyph::families:
            // Two figures at 0.85 and 0.75 scale; the second sits 5.5 units to the right and 1.5
            // units lower.
            drawPerson(painter, QPointF(5.5, 5), 0.85);
            drawPerson(painter, QPointF(11, 6.5), 0.75);
            break;
        case Glyph::challans:
            // A page outline with three text lines; the last line is shorter, ending at x 8.5
            // instead of 10.5.
            painter.drawRoundedRect(QRectF(3, 1.5, 10, 13), 1.5, 1.5);
            painter.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
            painter.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
            painter.drawLine(QPointF(5.5, 11), QPointF(8.5, 11));
            break;
        case Glyph::expenses:
            painter.drawRoundedRect(QRectF(1.5, 4, 13, 9.5), 1.5, 1.5);
            painter.drawLine(QPointF(1.5, 7), QPointF(14.5, 7));
            painter.drawLine(QPointF(10, 10.5), QPointF(12, 10.5));
            painter.drawLine(QPointF(3.5, 4), QPointF(11, 2));
            break;
        case Glyph::alerts: {
            QPainterPath bell;
            // The outline starts at the bell's base, runs along its bottom, up the right side,
            // over the top through (8, 2.5) and down the left side back to the start.
            bell.moveTo(3, 12);
            bell.lineTo(13, 12);
            bell.cubicTo(11.5, 10.5, 12, 9, 12, 7);
            bell.cubicTo(12, 4.2, 10.2, 2.5, 8, 2.5);
            bell.cubicTo(5.8, 2.5, 4, 4.2, 4, 7);
            bell.cubicTo(4, 9, 4.5, 10.5, 3, 12);
            painter.drawPath(bell);
            // Qt arc angles are in sixteenths of a degree, so this draws from 180 through 360
            // degrees, which is the lower half of a 3 by 2.5 ellipse under the bell.
            painter.drawArc(QRectF(6.5, 12, 3, 2.5), 180 * 16, 180 * 16);
            break;
        }
        case Glyph::reports:
            painter.drawLine(QPointF(2, 14), QPointF(14, 14));
            painter.drawRoundedRect(QRectF(3, 8, 2.5, 6), 0.5, 0.5);
            painter.drawRoundedRect(QRectF(7, 4, 2.5, 10), 0.5, 0.5);
            painter.drawRoundedRect(QRectF(11, 6.5, 2.5, 7.5), 0.5, 0.5);
            break;
        case Glyph::settings: {
            const QPointF centre(8, 8);
            // Eight teeth at 45-degree steps. Each is a radial stroke from radius 4.6 to 6.3, just
            // outside the 4.5 rim drawn after the loop.
            for (int tooth = 0; tooth < 8; ++tooth) {
                const qreal angle = qDegreesToRadians(tooth * 45.0);
                painter.drawLine(centre + QPointF(4.6 * qCos(angle), 4.6 * qSin(angle)),
                                 centre + QPointF(6.3 * qCos(angle), 6.3 * qSin(angle)));
            }
            painter.drawEllipse(centre, 4.5, 4.5);
            painter.drawEllipse(centre, 1.8, 1.8);
            break;
        }
        case Glyph::sun: {
            const QPointF centre(8, 8);
            painter.drawEllipse(centre, 3, 3);
            // Rays run from radius 5 to 6.8, leaving a 2-unit gap outside the radius-3 disc.
            for (int ray = 0; ray < 8; ++ray) {
                const qreal angle = qDegreesToRadians(ray * 45.0);
                painter.drawLine(centre + QPointF(5 * qCos(angle), 5 * qSin(angle)),
                                 centre + QPointF(6.8 * qCos(angle), 6.8 * qSin(angle)));
            }
            break;
        }
        case Glyph::moon: {
            QPainterPath moon;
            moon.addEllipse(QPointF(8, 8), 6, 6);
            QPainterPath bite;
            bite.addEllipse(QPointF(11, 5.5), 5, 5);
            // The crescent is the 6-radius disc minus a 5-radius disc centred 3 units right and
            // 2.5 units up. The pen then strokes the outline of what remains.
            painter.drawPath(moon.subtracted(bite));
            break;
        }
    }
}

}  // namespace

QIcon LineIcon::make(Glyph glyph, const QColor& color, int size) {
    QIcon icon;
    // One pixmap per ratio. For size 16, the ratio-2 pixmap holds 32 by 32 device pixels but
    // reports a 16 by 16 logical size, so high-density screens get the sharper copy.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // A freshly constructed QPixmap holds undefined content, so it is cleared to transparent
        // before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 16-unit grid onto the logical size. For size 24, every coordinate and the pen
        // width grow by 1.5, so the stroke is about 1.95 logical pixels wide.
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        drawGlyph(painter, glyph);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace nivora
