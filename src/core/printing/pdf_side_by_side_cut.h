#pragma once

#include "core/printing/pdf_layout.h"

#include <optional>
#include <vector>

namespace nivora {

// Blocks laid out side by side (a table row's cells, a row's slots) that together are taller
// than the room, cut at one height: each block as far as it goes above the cut and the rest of
// it below, so that nothing of any of them is lost. A block that fits goes whole above. On the
// rest of a page, a block that cannot put one line above leaves no cut at all: the blocks go
// whole to the next page, which has more room, rather than leave what fits beside the words (an
// amount, a rule, a cut line's dashes) at the foot of this one. On a whole page such a block goes
// whole below, and when nothing at all would land above, every block is shown above as far as
// the page goes (cut off there), so that the page is never left empty and the flow moves on.
struct PdfSideBySideCut {
    // One entry per block given, null where the block has nothing on that side of the cut.
    std::vector<PdfLayoutPtr> above;
    std::vector<PdfLayoutPtr> below;

    // Null entries among `blocks` stay null on both sides. Nothing when `height` holds no room,
    // or on the rest of a page when a block that does not fit whole cannot put one line in it.
    static std::optional<PdfSideBySideCut> at(const std::vector<PdfLayoutPtr>& blocks, qreal height,
                                              PdfRoom room);

    // The tallest block on a side, or nothing when that side is empty.
    static std::optional<qreal> tallest(const std::vector<PdfLayoutPtr>& side);
};

}  // namespace nivora
