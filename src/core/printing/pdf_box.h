#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_line_style.h"

#include <QColor>
#include <QMarginsF>

#include <optional>

namespace nivora {

// A frame around one block (or around nothing): padding, a fill, a border on any side, a
// fixed or minimum size, and where the content sits inside. Without a fixed width the box
// wraps its content, or takes the whole width it is given when asked to expand. Borders are
// drawn inside the box's edges. Content larger than a fixed size is clipped. A box moves whole
// to the next page; one as tall as its content and taller than a page is cut inside it, each
// part framed alike.
class PdfBox : public PdfBlock {
public:
    PdfBox() = default;

    PdfBox& child(PdfBlockPtr block);
    template <PdfBlockValue B>
    PdfBox& child(B&& block) {
        return child(pdfShare(std::forward<B>(block)));
    }

    PdfBox& padding(qreal all);
    PdfBox& padding(qreal horizontal, qreal vertical);
    PdfBox& padding(const QMarginsF& margins);
    PdfBox& fill(const QColor& color);
    PdfBox& border(const PdfLineStyle& line);
    PdfBox& borderTop(const PdfLineStyle& line);
    PdfBox& borderBottom(const PdfLineStyle& line);
    PdfBox& borderLeft(const PdfLineStyle& line);
    PdfBox& borderRight(const PdfLineStyle& line);
    PdfBox& width(qreal points);
    PdfBox& height(qreal points);
    PdfBox& size(qreal width, qreal height);
    PdfBox& minHeight(qreal points);
    PdfBox& expand(bool value = true);
    // Where the content sits: Qt::AlignLeft/HCenter/Right with Qt::AlignTop/VCenter/Bottom.
    PdfBox& align(Qt::Alignment alignment);

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    PdfBlockPtr m_child;
    QMarginsF m_padding;
    QColor m_fill = Qt::transparent;
    PdfLineStyle m_top;
    PdfLineStyle m_bottom;
    PdfLineStyle m_left;
    PdfLineStyle m_right;
    std::optional<qreal> m_width;
    std::optional<qreal> m_height;
    qreal m_minHeight = 0;
    bool m_expand = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};

}  // namespace nivora
