#pragma once

#include "core/printing/pdf_line_style.h"
#include "core/printing/pdf_placed_text.h"
#include "core/printing/pdf_text_style.h"

#include <QPointF>
#include <QRectF>

#include <functional>

class QImage;
class QPainter;

namespace nivora {

class PdfLayoutContext;

// Paints laid-out blocks: takes positions in points and draws on the device in its own
// units, with the fonts the layout measured.
class PdfPainter {
public:
    PdfPainter(QPainter& painter, const PdfLayoutContext& context);

    const PdfLayoutContext& context() const { return m_context; }

    // Hears every run of text drawn from now on, with its page left at 1 for the caller to
    // set; for checking where text landed and for replaying it.
    void observeText(std::function<void(const PdfPlacedText&)> observer);

    void fillRect(const QRectF& rect, const QColor& color);
    // A straight line; a dashed style starts with a dash at `from`.
    void drawLine(const QPointF& from, const QPointF& to, const PdfLineStyle& line);
    // Text on one line starting at the baseline point.
    void drawText(const QPointF& baseline, const QString& text, const PdfTextStyle& style);
    void drawImage(const QRectF& rect, const QImage& image);

    void save();
    void restore();
    void clipTo(const QRectF& rect);
    // Everything painted after this (until restore) is scaled by `factor` about `origin`.
    void scaleAbout(const QPointF& origin, qreal factor);

private:
    QPointF toDevice(const QPointF& point) const;
    QRectF toDevice(const QRectF& rect) const;

    PdfPlacedText placed(const QPointF& baseline, const QString& text,
                         const PdfTextStyle& style) const;

    QPainter& m_painter;
    const PdfLayoutContext& m_context;
    qreal m_unit;
    std::function<void(const PdfPlacedText&)> m_observer;
};

}  // namespace nivora
