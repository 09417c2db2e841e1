/*
 * Builds a framed block's layout. PdfBox's setters record padding, fill, borders, size limits and
 * alignment, and layout() lays the one child out in the room left inside the padding, then places
 * it by the alignment's share of the free space. The result is a BoxLayout, a stack layout holding
 * that child, which paints the fill beneath it and the four border lines over it. When the box's
 * height came from its content, splitAnywhere cuts the child and wraps each part in a new
 * BoxLayout with the same decoration and padding.
 */
#include "core/printing/pdf_box.h"

#include "core/printing/pdf_alignment.h"
#include "core/printing/pdf_painter.h"
#include "core/printing/pdf_stack_layout.h"

#include <algorithm>

namespace nivora {

namespace {

// The fill and four side styles, copied from the PdfBox so that every part made by a split paints
// the same frame.
struct Decoration {
    QColor fill;
    PdfLineStyle top;
    PdfLineStyle bottom;
    PdfLineStyle left;
    PdfLineStyle right;
};

// Slack for comparing sizes, so content within a millionth of a point of the room counts as
// fitting rather than clipping.
constexpr qreal tolerance = 1e-6;

class BoxLayout : public PdfStackLayout {
public:
    // `cuttable`: the box is as tall as its content and padding, not given a height.
    BoxLayout(const QSizeF& size, std::vector<Child> children, bool clip, Decoration decoration,
              const QMarginsF& padding, bool cuttable)
        : PdfStackLayout(size, std::move(children), clip),
          m_decoration(std::move(decoration)),
          m_padding(padding),
          m_cuttable(cuttable) {}

    // A box moves whole to the next page; one too tall for the room is cut inside its content
    // (a frame round a long name), each part framed alike, rather than cut off at the page's
    // edge with the rest of its text.
    PdfSplit splitAnywhere(qreal height, PdfRoom room) const override {
        // Height left for content once padding is taken off; a box of fixed or minimum height, an
        // empty box or one with no inner room returns an empty split, so the caller moves it
        // whole.
        const qreal inner = height - m_padding.top() - m_padding.bottom();
        if (!m_cuttable || children().empty() || inner <= tolerance) {
            return {};
        }
        // Only the front child is cut, as layout() gives a box at most one child.
        PdfSplit parts = children().front().layout->splitAnywhere(inner, room);
        if (!parts.head) {
            return {};
        }
        // The head is capped at the inner height; the tail gets no cap, so its box is as tall as
        // the remaining content plus padding.
        return {part(parts.head, inner),
                parts.tail ? part(parts.tail, PdfBlock::unlimited) : PdfLayoutPtr()};
    }

protected:
    void paintBackground(PdfPainter& painter, const QPointF& topLeft) const override {
        painter.fillRect(QRectF(topLeft, size()), m_decoration.fill);
    }

    void paintForeground(PdfPainter& painter, const QPointF& topLeft) const override {
        const qreal left = topLeft.x();
        const qreal top = topLeft.y();
        const qreal right = left + width();
        const qreal bottom = top + height();
        const Decoration& d = m_decoration;
        // Each line sits half its width in from the edge so the stroke stays inside the box: a top
        // line of width 2 on a box at y 100 is drawn at y 101 and covers 100 to 102.
        painter.drawLine(QPointF(left, top + d.top.width / 2),
                         QPointF(right, top + d.top.width / 2), d.top);
        painter.drawLine(QPointF(left, bottom - d.bottom.width / 2),
                         QPointF(right, bottom - d.bottom.width / 2), d.bottom);
        painter.drawLine(QPointF(left + d.left.width / 2, top),
                         QPointF(left + d.left.width / 2, bottom), d.left);
        painter.drawLine(QPointF(right - d.right.width / 2, top),
                         QPointF(right - d.right.width / 2, bottom), d.right);
    }

private:
    // Frames one piece of the content: height is the piece capped at `limit` plus padding, the
    // piece keeps the original x offset, and the new box stays cuttable so a tail can be cut again
    // on a later page.
    PdfLayoutPtr part(const PdfLayoutPtr& content, qreal limit) const {
        const qreal height =
            std::min(content->height(), limit) + m_padding.top() + m_padding.bottom();
        std::vector<Child> children{
            {content, QPointF(this->children().front().offset.x(), m_padding.top())}};
        return std::make_shared<BoxLayout>(QSizeF(width(), height), std::move(children),
                                           clips() || content->height() > limit + tolerance,
                                           m_decoration, m_padding, true);
    }

    Decoration m_decoration;
    QMarginsF m_padding;
    bool m_cuttable;
};

}  // namespace

PdfBox& PdfBox::child(PdfBlockPtr block) {
    m_child = std::move(block);
    return *this;
}

PdfBox& PdfBox::padding(qreal all) {
    return padding(QMarginsF(all, all, all, all));
}

PdfBox& PdfBox::padding(qreal horizontal, qreal vertical) {
    return padding(QMarginsF(horizontal, vertical, horizontal, vertical));
}

PdfBox& PdfBox::padding(const QMarginsF& margins) {
    m_padding = margins;
    return *this;
}

PdfBox& PdfBox::fill(const QColor& color) {
    m_fill = color;
    return *this;
}

PdfBox& PdfBox::border(const PdfLineStyle& line) {
    m_top = m_bottom = m_left = m_right = line;
    return *this;
}

PdfBox& PdfBox::borderTop(const PdfLineStyle& line) {
    m_top = line;
    return *this;
}

PdfBox& PdfBox::borderBottom(const PdfLineStyle& line) {
    m_bottom = line;
    return *this;
}

PdfBox& PdfBox::borderLeft(const PdfLineStyle& line) {
    m_left = line;
    return *this;
}

PdfBox& PdfBox::borderRight(const PdfLineStyle& line) {
    m_right = line;
    return *this;
}

PdfBox& PdfBox::width(qreal points) {
    // Negative sizes are clamped to zero, here and in height() and minHeight().
    m_width = std::max<qreal>(0, points);
    return *this;
}

PdfBox& PdfBox::height(qreal points) {
    m_height = std::max<qreal>(0, points);
    return *this;
}

PdfBox& PdfBox::size(qreal width, qreal height) {
    return this->width(width).height(height);
}

PdfBox& PdfBox::minHeight(qreal points) {
    m_minHeight = std::max<qreal>(0, points);
    return *this;
}

PdfBox& PdfBox::expand(bool value) {
    m_expand = value;
    return *this;
}

PdfBox& PdfBox::align(Qt::Alignment alignment) {
    m_alignment = alignment;
    return *this;
}

qreal PdfBox::naturalWidth(const PdfLayoutContext& context) const {
    // A fixed width wins; otherwise the child's natural width plus the horizontal padding.
    if (m_width) {
        return *m_width;
    }
    const qreal content = m_child ? m_child->naturalWidth(context) : 0;
    return content + m_padding.left() + m_padding.right();
}

PdfLayoutPtr PdfBox::layout(const PdfLayoutContext& context, qreal maxWidth,
                            qreal maxHeight) const {
    const qreal horizontalPadding = m_padding.left() + m_padding.right();
    const qreal verticalPadding = m_padding.top() + m_padding.bottom();
    // Without a fixed size the caller's limits are used; padding larger than the room leaves an
    // inner size of zero, not a negative one.
    const qreal outerWidth = m_width ? *m_width : maxWidth;
    const qreal outerHeight = m_height ? *m_height : maxHeight;
    const qreal innerWidth = std::max<qreal>(0, outerWidth - horizontalPadding);
    const qreal innerHeight = std::max<qreal>(0, outerHeight - verticalPadding);

    PdfLayoutPtr content =
        m_child ? m_child->layout(context, innerWidth, innerHeight) : PdfLayoutPtr();
    const QSizeF contentSize = content ? content->size() : QSizeF(0, 0);

    qreal width = contentSize.width() + horizontalPadding;
    if (m_width) {
        width = *m_width;
    } else if (m_expand && maxWidth < unlimited) {
        width = std::max(width, maxWidth);
    }
    // With minHeight 40, content 20 and padding 5 top and bottom, the height is max(40, 30) = 40.
    const qreal height =
        m_height ? *m_height : std::max(m_minHeight, contentSize.height() + verticalPadding);

    std::vector<PdfStackLayout::Child> children;
    bool clip = false;
    // Cut only when the height came from the content: not fixed, and not raised by minHeight.
    const bool cuttable = !m_height && contentSize.height() + verticalPadding >= m_minHeight;
    if (content) {
        const qreal freeWidth = width - horizontalPadding - contentSize.width();
        const qreal freeHeight = height - verticalPadding - contentSize.height();
        // Width 100, padding 10 each side, content 50: free width 30, so centred content sits at x
        // = 10 + 15 = 25. Negative free space counts as zero, keeping overflowing content at the
        // padding corner.
        const QPointF offset(
            m_padding.left() + std::max<qreal>(0, freeWidth) * pdfHorizontalShare(m_alignment),
            m_padding.top() + std::max<qreal>(0, freeHeight) * pdfVerticalShare(m_alignment));
        children.push_back({content, offset});
        // Overflow is possible only with a fixed width or height; the overflowing content is then
        // clipped to the box.
        clip = freeWidth < -tolerance || freeHeight < -tolerance;
    }
    return std::make_shared<BoxLayout>(QSizeF(width, height), std::move(children), clip,
                                       Decoration{m_fill, m_top, m_bottom, m_left, m_right},
                                       m_padding, cuttable);
}

}  // namespace nivora
