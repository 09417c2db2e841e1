#pragma once

#include "core/printing/pdf_block.h"

#include <QList>

namespace nivora {

// Blocks stacked top to bottom, with an optional fixed gap between them, aligned left,
// centred or right within the column. The column takes the whole width it is given. At a
// page break it is cut between its children (and inside a child that can be cut itself), never
// right after a child kept with the next.
class PdfColumn : public PdfBlock {
public:
    PdfColumn() = default;

    PdfColumn& add(PdfBlockPtr block);
    template <PdfBlockValue B>
    PdfColumn& add(B&& block) {
        return add(pdfShare(std::forward<B>(block)));
    }
    // The child added last goes to the next page with the child after it rather than stay
    // alone at the foot of a page: a heading with its table, a band with its rows.
    PdfColumn& keepWithNext(bool value = true);
    PdfColumn& spacing(qreal points);
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    PdfColumn& align(Qt::Alignment alignment);

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    QList<PdfBlockPtr> m_children;
    QList<bool> m_keepWithNext;
    qreal m_spacing = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

}  // namespace nivora
