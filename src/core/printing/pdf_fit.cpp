/*
 * PdfFit lays its child out with no width or height limit, then wraps the result in a FitLayout
 * with one scale, at most 1, chosen so that both sides fit. FitLayout reports the scaled size and
 * paints the child under a scale about its top-left corner.
 */
#include "core/printing/pdf_fit.h"

#include "core/printing/pdf_painter.h"

#include <algorithm>

namespace nivora {

namespace {

class FitLayout : public PdfLayout {
public:
    FitLayout(PdfLayoutPtr child, qreal scale)
        : PdfLayout(child->size() * scale), m_child(std::move(child)), m_scale(scale) {}

    void paint(PdfPainter& painter, const QPointF& topLeft) const override {
        // At full size the child is painted directly, without touching the painter's state.
        if (m_scale == 1.0) {
            m_child->paint(painter, topLeft);
            return;
        }
        painter.save();
        // Scaling about topLeft keeps the child's corner where the layout placed it.
        painter.scaleAbout(topLeft, m_scale);
        m_child->paint(painter, topLeft);
        painter.restore();
    }

private:
    PdfLayoutPtr m_child;
    qreal m_scale;
};

}  // namespace

PdfFit::PdfFit(PdfBlockPtr child) : m_child(std::move(child)) {}

qreal PdfFit::naturalWidth(const PdfLayoutContext& context) const {
    return m_child->naturalWidth(context);
}

PdfLayoutPtr PdfFit::layout(const PdfLayoutContext& context, qreal maxWidth,
                            qreal maxHeight) const {
    PdfLayoutPtr child = m_child->layout(context, unlimited, unlimited);
    qreal scale = 1.0;
    // A child 200 wide and 10 tall, given 150 by 8, gets min(0.75, 0.8) = 0.75. The positive-size
    // checks keep an empty child from dividing by zero.
    if (child->width() > maxWidth && child->width() > 0) {
        scale = std::min(scale, maxWidth / child->width());
    }
    if (child->height() > maxHeight && child->height() > 0) {
        scale = std::min(scale, maxHeight / child->height());
    }
    return std::make_shared<FitLayout>(std::move(child), std::max<qreal>(0, scale));
}

}  // namespace nivora
