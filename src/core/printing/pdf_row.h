#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_width.h"

#include <QList>

namespace nivora {

// Blocks side by side, each in a slot of fixed, natural or weighted width (a logo box, a
// centred letterhead column and a caption box; three challan copies; a label at the left
// and its amount at the right). The row takes the whole width it is given; slots without a
// weighted one among them are packed to the start, centred, at the end, or spread so the
// first and last touch the edges. Children line up at the top, middle or bottom. A row
// moves whole to the next page; one taller than a whole page is cut across its slots.
class PdfRow : public PdfBlock {
public:
    enum class Justify { start, center, end, spaceBetween };

    PdfRow() = default;

    PdfRow& add(PdfWidth width, PdfBlockPtr block);
    template <PdfBlockValue B>
    PdfRow& add(PdfWidth width, B&& block) {
        return add(width, pdfShare(std::forward<B>(block)));
    }
    PdfRow& spacing(qreal points);
    // Qt::AlignTop, Qt::AlignVCenter or Qt::AlignBottom.
    PdfRow& align(Qt::Alignment alignment);
    PdfRow& justify(Justify justify);

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    struct Slot {
        PdfWidth width;
        PdfBlockPtr block;
    };

    QList<Slot> m_slots;
    qreal m_spacing = 0;
    Qt::Alignment m_alignment = Qt::AlignTop;
    Justify m_justify = Justify::start;
};

}  // namespace nivora
