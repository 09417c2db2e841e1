#pragma once

#include "core/printing/pdf_layout.h"

#include <optional>
#include <vector>

namespace nivora {

// Blocks laid out side by side (a table row's cells, a row's slots) that together are taller
// than the room, cut at one height: each block as far as it goes above the cut and the rest of
// it below, so that nothing of any of them is lost. A block that fits goes whole above; one that
// cannot be cut where it would need to be goes whole below. When nothing at all would land
// above, there is no cut on the rest of a page (the blocks go whole to the next one); on a whole
// page every block is shown above as far as the page goes (cut off there), so that the page is
// never left empty and the flow always moves on.
struct PdfSideBySideCut {
    // One entry per block given, null where the block has nothing on that side of the cut.
    std::vector<PdfLayoutPtr> above;
    std::vector<PdfLayoutPtr> below;

    // Null entries among `blocks` stay null on both sides. Nothing when `height` holds no room,
    // or on the rest of a page when not one line of any block fits in it.
    static std::optional<PdfSideBySideCut> at(const std::vector<PdfLayoutPtr>& blocks, qreal height,
                                              PdfRoom room);

    // The tallest block on a side, or nothing when that side is empty.
    static std::optional<qreal> tallest(const std::vector<PdfLayoutPtr>& side);
};

}  // namespace nivora
