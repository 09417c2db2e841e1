#pragma once

#include <QColor>

namespace nivora {

// A stroke: its width in points (0 draws nothing), colour, and for a dashed line the length
// of each dash and of each gap in points.
struct PdfLineStyle {
    qreal width = 0;
    QColor color = Qt::black;
    qreal dash = 0;
    qreal gap = 0;

    static PdfLineStyle none() { return {}; }
    static PdfLineStyle solid(qreal width, const QColor& color) { return {width, color, 0, 0}; }
    static PdfLineStyle dashed(qreal width, const QColor& color, qreal dash, qreal gap) {
        return {width, color, dash, gap};
    }

    bool isVisible() const { return width > 0 && color.alpha() > 0; }
    bool isDashed() const { return dash > 0 && gap > 0; }

    bool operator==(const PdfLineStyle& other) const = default;
};

}  // namespace nivora
