#include "core/printing/pdf_column.h"

#include "core/printing/pdf_alignment.h"
#include "core/printing/pdf_stack_layout.h"

#include <algorithm>
#include <optional>

namespace nivora {

namespace {

constexpr qreal tolerance = 1e-6;

class ColumnLayout : public PdfStackLayout {
public:
    // Stacks the children from the top with `spacing` between them; each keeps its x.
    // `keep` holds, for each piece, whether it stays with the piece after it.
    static std::shared_ptr<ColumnLayout> stack(qreal width, const std::vector<Child>& pieces,
                                               std::vector<bool> keep, qreal spacing) {
        std::vector<Child> children;
        qreal y = 0;
        for (const Child& piece : pieces) {
            if (!children.empty()) {
                y += spacing;
            }
            children.push_back({piece.layout, QPointF(piece.offset.x(), y)});
            y += piece.layout->height();
        }
        return std::make_shared<ColumnLayout>(QSizeF(width, y), std::move(children),
                                              std::move(keep), spacing);
    }

    ColumnLayout(const QSizeF& size, std::vector<Child> children, std::vector<bool> keep,
                 qreal spacing)
        : PdfStackLayout(size, std::move(children)), m_keep(std::move(keep)), m_spacing(spacing) {}

    bool canSplit() const override { return !children().empty(); }

    PdfSplit split(qreal height) const override { return cut(height, std::nullopt); }

    PdfSplit splitAnywhere(qreal height, PdfRoom room) const override {
        PdfSplit parts = cut(height, std::nullopt);
        return parts.head ? parts : cut(height, room);
    }

private:
    // Between children, or inside the first one that does not fit. `anywhere` (see
    // splitAnywhere): inside that child's rows if need be. Only the first child stands where the
    // column does; a later one has the rest of a page and goes whole to the next page when it
    // cannot put one line in what is left. On a whole page no child is held back for the next
    // (the next page has no more room than this one), and a first child that cannot be cut at
    // all is shown as far as the page goes, so that the children after it are not lost.
    PdfSplit cut(qreal height, std::optional<PdfRoom> anywhere) const {
        const std::vector<Child>& all = children();
        std::vector<Child> head;
        std::vector<bool> headKeep;
        std::vector<Child> tail;
        std::vector<bool> tailKeep;
        std::size_t index = 0;
        for (; index < all.size(); ++index) {
            const Child& child = all[index];
            if (child.offset.y() + child.layout->height() <= height + tolerance) {
                head.push_back(child);
                headKeep.push_back(m_keep[index]);
                continue;
            }
            const qreal left = height - child.offset.y();
            PdfSplit parts;
            if (anywhere) {
                const PdfRoom room = index == 0 ? *anywhere : PdfRoom::restOfPage;
                parts = child.layout->splitAnywhere(left, room);
                if (!parts.head && room == PdfRoom::wholePage) {
                    parts.head = child.layout;
                }
            } else if (child.layout->canSplit()) {
                parts = child.layout->split(left);
            }
            if (parts.head) {
                head.push_back({parts.head, child.offset});
                headKeep.push_back(false);
                if (parts.tail) {
                    tail.push_back({parts.tail, child.offset});
                    tailKeep.push_back(m_keep[index]);
                }
                ++index;
            }
            break;
        }
        for (; index < all.size(); ++index) {
            tail.push_back(all[index]);
            tailKeep.push_back(m_keep[index]);
        }
        // A child kept with the next one follows it over the break.
        while (anywhere != PdfRoom::wholePage && !head.empty() && !tail.empty() &&
               headKeep.back()) {
            tail.insert(tail.begin(), head.back());
            tailKeep.insert(tailKeep.begin(), true);
            head.pop_back();
            headKeep.pop_back();
        }
        if (head.empty()) {
            return {};
        }
        PdfSplit result;
        result.head = stack(width(), head, std::move(headKeep), m_spacing);
        if (!tail.empty()) {
            result.tail = stack(width(), tail, std::move(tailKeep), m_spacing);
        }
        return result;
    }

private:
    std::vector<bool> m_keep;
    qreal m_spacing;
};

}  // namespace

PdfColumn& PdfColumn::add(PdfBlockPtr block) {
    m_children.append(std::move(block));
    m_keepWithNext.append(false);
    return *this;
}

PdfColumn& PdfColumn::keepWithNext(bool value) {
    if (!m_keepWithNext.isEmpty()) {
        m_keepWithNext.last() = value;
    }
    return *this;
}

PdfColumn& PdfColumn::spacing(qreal points) {
    m_spacing = std::max<qreal>(0, points);
    return *this;
}

PdfColumn& PdfColumn::align(Qt::Alignment alignment) {
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    return *this;
}

qreal PdfColumn::naturalWidth(const PdfLayoutContext& context) const {
    qreal widest = 0;
    for (const PdfBlockPtr& child : m_children) {
        widest = std::max(widest, child->naturalWidth(context));
    }
    return widest;
}

PdfLayoutPtr PdfColumn::layout(const PdfLayoutContext& context, qreal maxWidth, qreal) const {
    std::vector<PdfLayoutPtr> layouts;
    qreal widest = 0;
    for (const PdfBlockPtr& child : m_children) {
        layouts.push_back(child->layout(context, maxWidth));
        widest = std::max(widest, layouts.back()->width());
    }
    const qreal width = maxWidth < unlimited ? std::max(maxWidth, widest) : widest;
    std::vector<PdfStackLayout::Child> pieces;
    for (const PdfLayoutPtr& layout : layouts) {
        const qreal x = (width - layout->width()) * pdfHorizontalShare(m_alignment);
        pieces.push_back({layout, QPointF(std::max<qreal>(0, x), 0)});
    }
    return ColumnLayout::stack(
        width, pieces, std::vector<bool>(m_keepWithNext.begin(), m_keepWithNext.end()), m_spacing);
}

}  // namespace nivora
