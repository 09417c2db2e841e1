/*
 * PdfSpace lays out to a SpaceLayout that paints nothing and only takes up room.
 */
#include "core/printing/pdf_space.h"

#include <algorithm>

namespace nivora {

namespace {

class SpaceLayout : public PdfLayout {
public:
    SpaceLayout(const QSizeF& size, bool gap) : PdfLayout(size), m_gap(gap) {}

    void paint(PdfPainter&, const QPointF&) const override {}
    bool isGap() const override { return m_gap; }

private:
    bool m_gap;
};

}  // namespace

PdfSpace::PdfSpace(qreal width, qreal height)
    : m_width(std::max<qreal>(0, width)), m_height(std::max<qreal>(0, height)) {}

qreal PdfSpace::naturalWidth(const PdfLayoutContext&) const {
    return m_width;
}

PdfLayoutPtr PdfSpace::layout(const PdfLayoutContext&, qreal maxWidth, qreal) const {
    // The width is capped at the width given. Only a zero-width space, as made by vertical,
    // reports itself through isGap as a gap between blocks.
    return std::make_shared<SpaceLayout>(QSizeF(std::min(m_width, maxWidth), m_height),
                                         m_width == 0);
}

}  // namespace nivora
