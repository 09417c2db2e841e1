/*
 * Draws the app's glyphs as vector paths. paint maps a 16-unit square onto the box, builds the
 * glyph's path, strokes or fills it in the given colour and restores the painter afterwards. The
 * disc glyphs and the warning triangle cut their mark out with Clear composition, so the mark is
 * empty rather than drawn in a second colour. icon and themedIcon wrap paint in PaintedIcon so it
 * draws at whatever size is asked. tinted recolours any icon's pixmap and keeps each result in
 * QPixmapCache.
 */
#include "core/widgets/glyph_painter.h"

#include "core/theme/app_theme.h"
#include "core/widgets/painted_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

namespace nivora {

namespace {

// The marks are drawn on a 16-unit square and scaled to the box.
QTransform unitTransform(const QRectF& box) {
    // Uses the shorter side so the glyph stays square and centred. For example, a 40×20 box at the
    // origin gives side 20, a shift to (10, 0) and a scale of 1.25.
    const qreal side = qMin(box.width(), box.height());
    QTransform transform;
    transform.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    transform.scale(side / 16.0, side / 16.0);
    return transform;
}

void strokeUnits(QPainter& painter, const QPainterPath& path, const QColor& color,
                 qreal width = 1.4) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // A non-cosmetic pen scales with the transform, so a width of 1.4 units in a 32-pixel box
    // strokes 2.8 pixels.
    pen.setCosmetic(false);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A filled disc with a mark cut out of it in the background's colour (transparent).
void discWithMark(QPainter& painter, const QColor& color, const QPainterPath& mark,
                  bool markIsStroke) {
    QPainterPath disc;
    // A radius of 7.5 around the centre (8, 8) leaves half a unit free at each edge.
    disc.addEllipse(QPointF(8, 8), 7.5, 7.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(disc);
    // Clear sets the covered pixels to transparent whatever the source colour, so the black pen
    // and brush serve only to mark the shape.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    if (markIsStroke) {
        strokeUnits(painter, mark, Qt::black, 1.6);
    } else {
        painter.setBrush(Qt::black);
        painter.drawPath(mark);
    }
    // Switched back so anything painted after the disc blends normally.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

void GlyphPainter::paint(QPainter& painter, Glyph glyph, const QRectF& box, const QColor& color) {
    // Saving here means the transform, pen, brush and composition mode set below do not reach the
    // caller's painter after restore.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Combining keeps any transform the caller already set, with the unit mapping on top.
    painter.setTransform(unitTransform(box), true);
    QPainterPath path;
    switch (glyph) {
        // Arrows are a shaft plus a two-stroke head, drawn thicker at 1.8 units.
        case Glyph::arrowUp:
            path.moveTo(8, 13.5);
            path.lineTo(8, 2.5);
            path.moveTo(3.5, 7);
            path.lineTo(8, 2.5);
            path.lineTo(12.5, 7);
            strokeUnits(painter, path, color, 1.8);
            break;
        case Glyph::arrowDown:
            path.moveTo(8, 2.5);
            path.lineTo(8, 13.5);
            path.moveTo(3.5, 9);
            path.lineTo(8, 13.5);
            path.lineTo(12.5, 9);
            strokeUnits(painter, path, color, 1.8);
            break;
        // Chevrons run 4.5 units out each way from the point at x 8.
        case Glyph::chevronDown:
            path.moveTo(3.5, 6);
            path.lineTo(8, 10.5);
            path.lineTo(12.5, 6);
            strokeUnits(painter, path, color);
            break;
        case Glyph::chevronUp:
            path.moveTo(3.5, 10);
            path.lineTo(8, 5.5);
            path.lineTo(12.5, 10);
            strokeUnits(painter, path, color);
            break;
        case Glyph::chevronRight:
            path.moveTo(6, 3.5);
            path.lineTo(10.5, 8);
            path.lineTo(6, 12.5);
            strokeUnits(painter, path, color);
            break;
        case Glyph::close:
            path.moveTo(3.5, 3.5);
            path.lineTo(12.5, 12.5);
            path.moveTo(12.5, 3.5);
            path.lineTo(3.5, 12.5);
            strokeUnits(painter, path, color);
            break;
        case Glyph::info: {
            QPainterPath mark;
            // The info mark is a rounded stem below a dot. Both are filled, then cut out of the
            // disc.
            mark.addRoundedRect(QRectF(7.2, 6.8, 1.6, 5.4), 0.8, 0.8);
            mark.addEllipse(QPointF(8, 4.7), 1.0, 1.0);
            discWithMark(painter, color, mark, false);
            break;
        }
        case Glyph::success: {
            QPainterPath mark;
            mark.moveTo(4.8, 8.2);
            mark.lineTo(7.1, 10.5);
            mark.lineTo(11.3, 5.9);
            // The tick is a stroke, so it is cut out 1.6 units wide.
            discWithMark(painter, color, mark, true);
            break;
        }
        case Glyph::warning: {
            QPainterPath triangle;
            triangle.moveTo(8, 1.2);
            triangle.lineTo(15.2, 14.3);
            triangle.lineTo(0.8, 14.3);
            triangle.closeSubpath();
            // The triangle is both filled and stroked with round joins, which rounds off its
            // corners.
            painter.setPen(QPen(color, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(color);
            painter.drawPath(triangle);
            // The stem and dot are cleared directly instead of through discWithMark, because the
            // shape behind them is a triangle, not a disc.
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawRoundedRect(QRectF(7.2, 5.3, 1.6, 5.2), 0.8, 0.8);
            painter.drawEllipse(QPointF(8, 12.3), 1.0, 1.0);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        }
        case Glyph::error: {
            QPainterPath mark;
            mark.moveTo(5.5, 5.5);
            mark.lineTo(10.5, 10.5);
            mark.moveTo(10.5, 5.5);
            mark.lineTo(5.5, 10.5);
            discWithMark(painter, color, mark, true);
            break;
        }
        case Glyph::printer:
            // The printer is drawn as a body, a paper feed rising above it and an output sheet
            // overlapping its lower half.
            path.addRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);
            path.moveTo(4.5, 5.5);
            path.lineTo(4.5, 1.5);
            path.lineTo(11.5, 1.5);
            path.lineTo(11.5, 5.5);
            path.addRect(QRectF(4.5, 9, 7, 5.5));
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::search:
            // The lens has radius 4.5 around (6.5, 6.5). The handle starts at (9.8, 9.8), about
            // 4.7 units from the centre, just past the rim.
            path.addEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
            path.moveTo(9.8, 9.8);
            path.lineTo(14, 14);
            strokeUnits(painter, path, color, 1.4);
            break;
        case Glyph::document:
            // A page outline with its top-right corner cut diagonally, plus two text lines.
            path.moveTo(3, 1.5);
            path.lineTo(9.5, 1.5);
            path.lineTo(13, 5);
            path.lineTo(13, 14.5);
            path.lineTo(3, 14.5);
            path.closeSubpath();
            path.moveTo(5.5, 8);
            path.lineTo(10.5, 8);
            path.moveTo(5.5, 11);
            path.lineTo(10.5, 11);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::people:
            // A larger head and shoulders on the left, with a smaller head and a single shoulder
            // curve behind it on the right.
            path.addEllipse(QPointF(5.8, 5), 2.6, 2.6);
            path.moveTo(1.2, 14);
            path.cubicTo(1.2, 9.5, 10.4, 9.5, 10.4, 14);
            path.addEllipse(QPointF(11.4, 5.6), 2.0, 2.0);
            path.moveTo(11.6, 9.6);
            path.cubicTo(13.5, 9.7, 14.8, 11, 14.8, 13.2);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::attachment:
            // A paper clip, drawn as straight runs joined by cubic turns into one continuous
            // stroke.
            path.moveTo(10.5, 4.5);
            path.lineTo(5.3, 9.7);
            path.cubicTo(4.3, 10.7, 5.6, 12, 6.6, 11);
            path.lineTo(12.2, 5.4);
            path.cubicTo(14.2, 3.4, 11.6, 0.8, 9.6, 2.8);
            path.lineTo(3.8, 8.6);
            path.cubicTo(0.9, 11.5, 4.8, 15.4, 7.7, 12.5);
            path.lineTo(12.6, 7.6);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::wallet:
            // A wallet body with a smaller rounded pocket on its right edge.
            path.addRoundedRect(QRectF(1.5, 3.5, 13, 10), 1.8, 1.8);
            path.addRoundedRect(QRectF(9.5, 6.8, 5, 3.6), 1, 1);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::folder:
            // The tab rises from the left, and a line at y 6.8 separates the body's top band.
            path.moveTo(1.5, 3);
            path.lineTo(6, 3);
            path.lineTo(7.5, 4.8);
            path.lineTo(14.5, 4.8);
            path.lineTo(14.5, 13.5);
            path.lineTo(1.5, 13.5);
            path.closeSubpath();
            path.moveTo(1.5, 6.8);
            path.lineTo(14.5, 6.8);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::folderOpen:
            // The back panel stops at (13, 7), and the front is a slanted panel from the
            // bottom-left corner.
            path.moveTo(1.5, 13.5);
            path.lineTo(1.5, 3);
            path.lineTo(6, 3);
            path.lineTo(7.5, 4.8);
            path.lineTo(13, 4.8);
            path.lineTo(13, 7);
            path.moveTo(1.5, 13.5);
            path.lineTo(4, 7);
            path.lineTo(15, 7);
            path.lineTo(12.5, 13.5);
            path.closeSubpath();
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::plus:
            path.moveTo(8, 2.5);
            path.lineTo(8, 13.5);
            path.moveTo(2.5, 8);
            path.lineTo(13.5, 8);
            strokeUnits(painter, path, color, 1.4);
            break;
        case Glyph::pencil:
            // A closed outline from the tip at the bottom left, plus a cross line near the far
            // end.
            path.moveTo(2.5, 13.5);
            path.lineTo(3.2, 10.4);
            path.lineTo(10.8, 2.8);
            path.lineTo(13.2, 5.2);
            path.lineTo(5.6, 12.8);
            path.closeSubpath();
            path.moveTo(9.2, 4.4);
            path.lineTo(11.6, 6.8);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::trash:
            // A lid line, a handle over it, a body narrowing towards the bottom and two ribs
            // inside.
            path.moveTo(2, 4);
            path.lineTo(14, 4);
            path.moveTo(6, 4);
            path.lineTo(6.6, 2);
            path.lineTo(9.4, 2);
            path.lineTo(10, 4);
            path.moveTo(3.5, 4);
            path.lineTo(4.4, 14);
            path.lineTo(11.6, 14);
            path.lineTo(12.5, 4);
            path.moveTo(6.6, 6.8);
            path.lineTo(6.8, 11.4);
            path.moveTo(9.4, 6.8);
            path.lineTo(9.2, 11.4);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::calendar:
            // A page of a calendar on its two rings, with a row of days marked.
            path.addRoundedRect(QRectF(1.5, 3, 13, 11.5), 1.5, 1.5);
            path.moveTo(1.5, 6.5);
            path.lineTo(14.5, 6.5);
            path.moveTo(5, 1.5);
            path.lineTo(5, 4.5);
            path.moveTo(11, 1.5);
            path.lineTo(11, 4.5);
            // The day marks are one-unit dashes: three on the first row and one below.
            path.moveTo(4.5, 9.5);
            path.lineTo(5.5, 9.5);
            path.moveTo(7.5, 9.5);
            path.lineTo(8.5, 9.5);
            path.moveTo(10.5, 9.5);
            path.lineTo(11.5, 9.5);
            path.moveTo(4.5, 12);
            path.lineTo(5.5, 12);
            strokeUnits(painter, path, color, 1.2);
            break;
        case Glyph::giveBack:
            // An arrow that turns back on itself, as money handed back.
            path.moveTo(5.5, 2.5);
            path.lineTo(2.5, 5.5);
            path.lineTo(5.5, 8.5);
            path.moveTo(2.5, 5.5);
            path.lineTo(10, 5.5);
            path.cubicTo(15.5, 5.5, 15.5, 13.5, 10, 13.5);
            path.lineTo(6, 13.5);
            strokeUnits(painter, path, color, 1.3);
            break;
    }
    painter.restore();
}

QIcon GlyphPainter::icon(Glyph glyph) {
    // In black at any size; QIcon asks for whatever pixmap size it needs.
    return PaintedIcon::make([glyph](QPainter& painter, const QRectF& box, QIcon::Mode) {
        // The mode is ignored and the glyph is always black. tinted keeps only a pixmap's alpha,
        // so the colour does not matter there.
        paint(painter, glyph, box, Qt::black);
    });
}

QIcon GlyphPainter::themedIcon(Glyph glyph) {
    return PaintedIcon::make([glyph](QPainter& painter, const QRectF& box, QIcon::Mode mode) {
        const ThemeColors& colors = AppTheme::current().colors();
        // The theme colours are read each time the callback paints, and the disabled mode takes
        // textDisabled.
        paint(painter, glyph, box, mode == QIcon::Disabled ? colors.textDisabled : colors.text);
    });
}

QPixmap GlyphPainter::tinted(const QIcon& icon, int size, const QColor& color, qreal scale) {
    // A grid tints the same icon for every row it paints: each tint is made once.
    const QString key = QStringLiteral("nivora-tinted-%1-%2-%3-%4")
                            .arg(icon.cacheKey())
                            .arg(size)
                            .arg(color.rgba())
                            .arg(scale);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }
    // The size is in logical pixels. For example, size 16 at scale 1.5 asks for 24×24.
    const QSize pixels(qRound(size * scale), qRound(size * scale));
    QPixmap pixmap = icon.pixmap(pixels);
    // A null pixmap is returned as is and never cached.
    if (pixmap.isNull()) {
        return pixmap;
    }
    // QIcon may return a pixmap smaller than asked for, so it is scaled to the full size, keeping
    // its aspect.
    pixmap = pixmap.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&pixmap);
    // SourceIn keeps the pixmap's alpha and replaces its colour with the fill, giving the shape in
    // one flat colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    // With the ratio set, the pixmap draws at `size` logical pixels while holding the
    // full-resolution pixels.
    pixmap.setDevicePixelRatio(scale);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

}  // namespace nivora
