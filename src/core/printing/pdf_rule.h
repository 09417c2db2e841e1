#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_line_style.h"

namespace nivora {

// A horizontal line, solid or dashed, across the width it is given (or a fixed length),
// drawn through the middle of a band as tall as the line unless a taller band is asked for.
class PdfRule : public PdfBlock {
public:
    explicit PdfRule(const PdfLineStyle& line);

    PdfRule& bandHeight(qreal height);
    PdfRule& length(qreal length);

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    PdfLineStyle m_line;
    qreal m_bandHeight;
    qreal m_length = -1;
};

}  // namespace nivora
