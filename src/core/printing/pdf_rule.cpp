/*
 * Turns a PdfRule's settings into a RuleLayout of the chosen width and band height, whose paint
 * draws the line across the band's full width through its vertical middle.
 */
#include "core/printing/pdf_rule.h"

#include "core/printing/pdf_painter.h"

#include <algorithm>

namespace nivora {

namespace {

class RuleLayout : public PdfLayout {
public:
    RuleLayout(const QSizeF& size, const PdfLineStyle& line) : PdfLayout(size), m_line(line) {}

    void paint(PdfPainter& painter, const QPointF& topLeft) const override {
        // Example: a band 6 points tall starting at y 100 puts the line at y 103.
        const qreal middle = topLeft.y() + height() / 2;
        painter.drawLine(QPointF(topLeft.x(), middle), QPointF(topLeft.x() + width(), middle),
                         m_line);
    }

private:
    PdfLineStyle m_line;
};

}  // namespace

// The band starts as tall as the line is wide.
PdfRule::PdfRule(const PdfLineStyle& line) : m_line(line), m_bandHeight(line.width) {}

PdfRule& PdfRule::bandHeight(qreal height) {
    m_bandHeight = std::max<qreal>(0, height);
    return *this;
}

PdfRule& PdfRule::length(qreal length) {
    m_length = std::max<qreal>(0, length);
    return *this;
}

// A length of -1 means none was set, which gives a natural width of 0.
qreal PdfRule::naturalWidth(const PdfLayoutContext&) const {
    return std::max<qreal>(0, m_length);
}

PdfLayoutPtr PdfRule::layout(const PdfLayoutContext&, qreal maxWidth, qreal) const {
    qreal width = m_length >= 0 ? std::min(m_length, maxWidth) : maxWidth;
    // With no width limit and no set length, the rule has width 0.
    if (!(width < unlimited)) {
        width = 0;
    }
    return std::make_shared<RuleLayout>(QSizeF(width, m_bandHeight), m_line);
}

}  // namespace nivora
