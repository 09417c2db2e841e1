#pragma once

#include "core/printing/pdf_block.h"

namespace nivora {

// Shrinks its content evenly until it fits the width and the height it is given, never
// enlarging it: text in a fixed-size cell that must not wrap or grow the row. The content is
// laid out at its natural width, so text keeps to one line.
class PdfFit : public PdfBlock {
public:
    explicit PdfFit(PdfBlockPtr child);
    template <PdfBlockValue B>
    requires(!std::same_as<std::decay_t<B>, PdfFit>) explicit PdfFit(B&& child)
        : PdfFit(pdfShare(std::forward<B>(child))) {}

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    PdfBlockPtr m_child;
};

}  // namespace nivora
