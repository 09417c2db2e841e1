#pragma once

#include "core/printing/pdf_block.h"

namespace nivora {

// Empty space: a vertical gap between blocks (dropped when a page break puts it at the top
// of a page), or a blank of fixed width in a row.
class PdfSpace : public PdfBlock {
public:
    PdfSpace(qreal width, qreal height);

    static PdfSpace vertical(qreal height) { return PdfSpace(0, height); }
    static PdfSpace horizontal(qreal width) { return PdfSpace(width, 0); }

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    qreal m_width;
    qreal m_height;
};

}  // namespace nivora
