/*
 * PdfPainter takes positions and sizes in points and multiplies them by the context's units per
 * point before each call on the wrapped QPainter. Draws that would show nothing are skipped. When
 * an observer is set, each painted text run is reported with its position mapped back to points
 * through the painter's current transform and clip, so shrunk or clipped text is reported where it
 * lands.
 */
#include "core/printing/pdf_painter.h"

#include "core/printing/pdf_layout_context.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTransform>

namespace nivora {

PdfPainter::PdfPainter(QPainter& painter, const PdfLayoutContext& context)
    : m_painter(painter), m_context(context), m_unit(context.unitsPerPoint()) {}

// Replaces any earlier observer; only one is kept.
void PdfPainter::observeText(std::function<void(const PdfPlacedText&)> observer) {
    m_observer = std::move(observer);
}

void PdfPainter::fillRect(const QRectF& rect, const QColor& color) {
    if (rect.isEmpty() || color.alpha() == 0) {
        return;
    }
    m_painter.fillRect(toDevice(rect), color);
}

void PdfPainter::drawLine(const QPointF& from, const QPointF& to, const PdfLineStyle& line) {
    if (!line.isVisible()) {
        return;
    }
    QPen pen(line.color);
    pen.setWidthF(line.width * m_unit);
    pen.setCapStyle(Qt::FlatCap);
    if (line.isDashed()) {
        // Dash patterns are given in pen widths.
        pen.setDashPattern({line.dash / line.width, line.gap / line.width});
    }
    m_painter.setPen(pen);
    m_painter.drawLine(toDevice(from), toDevice(to));
}

void PdfPainter::drawText(const QPointF& baseline, const QString& text, const PdfTextStyle& style) {
    if (text.isEmpty()) {
        return;
    }
    // The same device-sized font the context measured with, so painted text matches the laid-out
    // widths.
    m_painter.setFont(m_context.font(style));
    m_painter.setPen(style.color);
    m_painter.drawText(toDevice(baseline), text);
    if (m_observer) {
        m_observer(placed(baseline, text, style));
    }
}

PdfPlacedText PdfPainter::placed(const QPointF& baseline, const QString& text,
                                 const PdfTextStyle& style) const {
    // Shrinking to fit works through the painter's transform; map everything through it, back
    // to points.
    const QTransform& transform = m_painter.worldTransform();
    const qreal ascent = m_context.ascent(style);
    // From the baseline up by the ascent and down by the descent, as wide as the context measured
    // the text.
    const QRectF box(baseline.x(), baseline.y() - ascent, m_context.textWidth(text, style),
                     ascent + m_context.descent(style));
    PdfPlacedText result;
    result.text = text;
    result.style = style;
    result.baseline = transform.map(toDevice(baseline)) / m_unit;
    // The horizontal scale of the transform; under scaleAbout(), which scales evenly, it is the
    // fit factor.
    result.scale = transform.m11();
    const QRectF deviceBox = transform.mapRect(toDevice(box));
    result.box = QRectF(deviceBox.topLeft() / m_unit, deviceBox.size() / m_unit);
    if (m_painter.hasClipping()) {
        // The clip is mapped through the world transform and then back to points, like the box.
        const QRectF deviceClip = transform.mapRect(m_painter.clipBoundingRect());
        result.clip = QRectF(deviceClip.topLeft() / m_unit, deviceClip.size() / m_unit);
    }
    return result;
}

void PdfPainter::drawImage(const QRectF& rect, const QImage& image) {
    if (rect.isEmpty() || image.isNull()) {
        return;
    }
    m_painter.drawImage(toDevice(rect), image);
}

void PdfPainter::save() {
    m_painter.save();
}

void PdfPainter::restore() {
    m_painter.restore();
}

void PdfPainter::clipTo(const QRectF& rect) {
    // Intersected with any clip already set, so clips nest.
    m_painter.setClipRect(toDevice(rect), Qt::IntersectClip);
}

// Translating there and back keeps the origin fixed: at factor 0.5, a point 40 points right of the
// origin paints 20 points right of it.
void PdfPainter::scaleAbout(const QPointF& origin, qreal factor) {
    const QPointF deviceOrigin = toDevice(origin);
    m_painter.translate(deviceOrigin);
    m_painter.scale(factor, factor);
    m_painter.translate(-deviceOrigin);
}

QPointF PdfPainter::toDevice(const QPointF& point) const {
    return point * m_unit;
}

QRectF PdfPainter::toDevice(const QRectF& rect) const {
    return QRectF(rect.topLeft() * m_unit, rect.size() * m_unit);
}

}  // namespace nivora
