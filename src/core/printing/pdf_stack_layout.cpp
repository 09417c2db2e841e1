/*
 * Paints a PdfStackLayout in three passes, background, children at their offsets, then foreground,
 * with the children optionally clipped to the layout's own rectangle.
 */
#include "core/printing/pdf_stack_layout.h"

#include "core/printing/pdf_painter.h"

#include <QRectF>

namespace nivora {

PdfStackLayout::PdfStackLayout(const QSizeF& size, std::vector<Child> children, bool clip)
    : PdfLayout(size), m_children(std::move(children)), m_clip(clip) {}

void PdfStackLayout::paint(PdfPainter& painter, const QPointF& topLeft) const {
    paintBackground(painter, topLeft);
    // The clip is set after the background and removed before the foreground, so only the children
    // are cut; save and restore keep it from reaching anything painted later.
    if (m_clip) {
        painter.save();
        painter.clipTo(QRectF(topLeft, size()));
    }
    for (const Child& child : m_children) {
        child.layout->paint(painter, topLeft + child.offset);
    }
    if (m_clip) {
        painter.restore();
    }
    paintForeground(painter, topLeft);
}

void PdfStackLayout::paintBackground(PdfPainter&, const QPointF&) const {}

void PdfStackLayout::paintForeground(PdfPainter&, const QPointF&) const {}

}  // namespace nivora
