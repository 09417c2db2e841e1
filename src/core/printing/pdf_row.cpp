/*
 * Lays out a PdfRow's slots side by side. layout resolves each slot's width from its fixed,
 * natural or weighted kind, lays out every block at that width, and places the results as children
 * of a RowLayout, shifted by the justification and the vertical alignment. The builder methods
 * only record settings for layout to read. When the row must be split, RowLayout hands its
 * laid-out slots to PdfSideBySideCut and rebuilds each side as a new RowLayout, with every part at
 * its slot's x and at the top.
 */
#include "core/printing/pdf_row.h"

#include "core/printing/pdf_alignment.h"
#include "core/printing/pdf_side_by_side_cut.h"
#include "core/printing/pdf_stack_layout.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace nivora {

namespace {

// Slots side by side. The row moves whole to the next page; only a row taller than a whole
// page (a long description in a table beside another) is cut across its slots, each part at
// the top of its slot.
class RowLayout : public PdfStackLayout {
public:
    using PdfStackLayout::PdfStackLayout;

    // Gathers the slots in child order, so an index into the cut's sides is also an index into
    // children(). An empty split means the row is not cut and goes whole.
    PdfSplit splitAnywhere(qreal height, PdfRoom room) const override {
        std::vector<PdfLayoutPtr> slots;
        for (const Child& child : children()) {
            slots.push_back(child.layout);
        }
        // Nothing comes back when `height` holds no room, or on the rest of a page when a slot
        // cannot put one line above; the row then moves as one.
        const std::optional<PdfSideBySideCut> cut = PdfSideBySideCut::at(slots, height, room);
        if (!cut) {
            return {};
        }
        // The part above is held to `height`; the part below may take whatever height its tallest
        // slot needs.
        return {part(cut->above, height), part(cut->below, PdfBlock::unlimited)};
    }

private:
    // Returns null when every entry on the side is null. Parts start at y 0, so the row's vertical
    // alignment is not kept. When the tallest part is taller than `limit` (only above, where
    // PdfSideBySideCut shows every slot cut off on a whole page), the height is capped and
    // clipping is turned on. Example: tallest 900, limit 700 gives a 700-point row that clips.
    PdfLayoutPtr part(const std::vector<PdfLayoutPtr>& side, qreal limit) const {
        const std::optional<qreal> tallest = PdfSideBySideCut::tallest(side);
        if (!tallest) {
            return nullptr;
        }
        std::vector<Child> placed;
        // Null entries are slots with nothing on this side; they are skipped, and the others keep
        // their original x.
        for (std::size_t index = 0; index < side.size(); ++index) {
            if (side[index]) {
                placed.push_back({side[index], QPointF(children()[index].offset.x(), 0)});
            }
        }
        return std::make_shared<RowLayout>(QSizeF(width(), std::min(*tallest, limit)),
                                           std::move(placed), *tallest > limit + 1e-6);
    }
};

}  // namespace

// Slots are placed left to right in the order they are added.
PdfRow& PdfRow::add(PdfWidth width, PdfBlockPtr block) {
    m_slots.append(Slot{width, std::move(block)});
    return *this;
}

PdfRow& PdfRow::spacing(qreal points) {
    // Negative spacing becomes 0.
    m_spacing = std::max<qreal>(0, points);
    return *this;
}

PdfRow& PdfRow::align(Qt::Alignment alignment) {
    // Only the vertical flags are kept; any horizontal flag passed in is dropped.
    m_alignment = alignment & Qt::AlignVertical_Mask;
    return *this;
}

PdfRow& PdfRow::justify(Justify justify) {
    m_justify = justify;
    return *this;
}

// Fixed slots count their set width; natural and weighted slots both count their block's natural
// width. Example: a fixed 50 and a natural 120 with spacing 10 give 180. An empty row gives 0.
qreal PdfRow::naturalWidth(const PdfLayoutContext& context) const {
    qreal total = m_slots.isEmpty() ? 0 : m_spacing * (m_slots.size() - 1);
    for (const Slot& slot : m_slots) {
        total += slot.width.kind() == PdfWidth::Kind::fixed ? slot.width.value()
                                                            : slot.block->naturalWidth(context);
    }
    return total;
}

PdfLayoutPtr PdfRow::layout(const PdfLayoutContext& context, qreal maxWidth,
                            qreal maxHeight) const {
    const int count = static_cast<int>(m_slots.size());
    // With n slots there are n - 1 gaps; no slots means no gaps.
    const qreal gaps = count > 0 ? m_spacing * (count - 1) : 0;
    std::vector<qreal> widths(count, 0);
    qreal fixedTotal = 0;
    qreal naturalTotal = 0;
    qreal weightTotal = 0;
    for (int i = 0; i < count; ++i) {
        const PdfWidth& width = m_slots[i].width;
        switch (width.kind()) {
            case PdfWidth::Kind::fixed:
                widths[i] = width.value();
                fixedTotal += widths[i];
                break;
            case PdfWidth::Kind::natural:
                widths[i] = m_slots[i].block->naturalWidth(context);
                naturalTotal += widths[i];
                break;
            case PdfWidth::Kind::flex:
                weightTotal += width.value();
                break;
        }
    }
    // Within a bounded width, the room left after gaps and fixed slots goes first to natural
    // slots, shrunk in proportion when they do not fit, and what is still free is shared by
    // weight. Example: maxWidth 500, three slots, spacing 10 gives gaps 20; fixed 100 leaves room
    // 380; natural 200 leaves 180 for a lone weighted slot. A natural 500 would instead be scaled
    // to 380, leaving the weighted slot 0. Fixed slots are never shrunk.
    if (maxWidth < unlimited) {
        const qreal room = std::max<qreal>(0, maxWidth - gaps - fixedTotal);
        if (naturalTotal > room && naturalTotal > 0) {
            for (int i = 0; i < count; ++i) {
                if (m_slots[i].width.kind() == PdfWidth::Kind::natural) {
                    widths[i] *= room / naturalTotal;
                }
            }
            naturalTotal = room;
        }
        const qreal free = std::max<qreal>(0, room - naturalTotal);
        for (int i = 0; i < count; ++i) {
            // With no positive weight, weighted slots stay at width 0.
            if (m_slots[i].width.kind() == PdfWidth::Kind::flex && weightTotal > 0) {
                widths[i] = free * m_slots[i].width.value() / weightTotal;
            }
        }
    } else {
        // With no width limit there is nothing to share, so weighted slots take their natural
        // width.
        for (int i = 0; i < count; ++i) {
            if (m_slots[i].width.kind() == PdfWidth::Kind::flex) {
                widths[i] = m_slots[i].block->naturalWidth(context);
            }
        }
    }

    std::vector<PdfLayoutPtr> layouts;
    qreal used = gaps;
    qreal height = 0;
    for (int i = 0; i < count; ++i) {
        // Every block gets the row's height limit; the row is as tall as its tallest laid-out
        // slot.
        layouts.push_back(m_slots[i].block->layout(context, widths[i], maxHeight));
        used += widths[i];
        height = std::max(height, layouts.back()->height());
    }
    // A bounded row takes at least the whole width it is given, more when fixed slots and gaps
    // overflow it; an unbounded row is exactly as wide as its slots and gaps.
    const qreal width = maxWidth < unlimited ? std::max(maxWidth, used) : used;
    // When a positive-weight slot is present it takes all the free room, so `extra` is 0 and the
    // justification moves nothing.
    const qreal extra = width - used;
    qreal x = 0;
    qreal gapExtra = 0;
    switch (m_justify) {
        case Justify::start:
            break;
        case Justify::center:
            x = extra / 2;
            break;
        case Justify::end:
            x = extra;
            break;
        case Justify::spaceBetween:
            // Spreading needs two slots; a single slot stays at the start. Example: extra 60 over
            // three slots adds 30 to each of the two gaps.
            gapExtra = count > 1 ? extra / (count - 1) : 0;
            break;
    }

    std::vector<PdfStackLayout::Child> children;
    for (int i = 0; i < count; ++i) {
        // The slot's spare height times pdfVerticalShare's fraction for the alignment; a slot
        // never sits above the row's top.
        const qreal y = (height - layouts[i]->height()) * pdfVerticalShare(m_alignment);
        children.push_back({layouts[i], QPointF(x, std::max<qreal>(0, y))});
        x += widths[i] + m_spacing + gapExtra;
    }
    // The row is built without clipping.
    return std::make_shared<RowLayout>(QSizeF(width, height), std::move(children));
}

}  // namespace nivora
