#include "core/printing/pdf_side_by_side_cut.h"

#include <algorithm>

namespace nivora {

namespace {

constexpr qreal tolerance = 1e-6;

}  // namespace

std::optional<PdfSideBySideCut> PdfSideBySideCut::at(const std::vector<PdfLayoutPtr>& blocks,
                                                     qreal height, PdfRoom room) {
    if (height <= tolerance) {
        return std::nullopt;
    }
    PdfSideBySideCut cut{std::vector<PdfLayoutPtr>(blocks.size()),
                         std::vector<PdfLayoutPtr>(blocks.size())};
    bool placed = false;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const PdfLayoutPtr& block = blocks[index];
        if (!block) {
            continue;
        }
        if (block->height() <= height + tolerance) {
            cut.above[index] = block;
        } else if (PdfSplit parts = block->splitAnywhere(height, room); parts.head) {
            cut.above[index] = std::move(parts.head);
            cut.below[index] = std::move(parts.tail);
        } else if (room == PdfRoom::restOfPage) {
            // Whatever fits beside it (an amount, a rule, the dashes of a cut line) would stay
            // at the foot while these words open the next page: the next page has more room, and
            // the blocks go there together.
            return std::nullopt;
        } else {
            cut.below[index] = block;
        }
        placed = placed || cut.above[index];
    }
    if (!placed) {
        // Shown above, cut off, none of it below: only on a whole page, where the next page has
        // no more room.
        cut.above = blocks;
        cut.below.assign(blocks.size(), nullptr);
    }
    return cut;
}

std::optional<qreal> PdfSideBySideCut::tallest(const std::vector<PdfLayoutPtr>& side) {
    std::optional<qreal> tallest;
    for (const PdfLayoutPtr& block : side) {
        if (block) {
            tallest = std::max(tallest.value_or(0), block->height());
        }
    }
    return tallest;
}

}  // namespace nivora
