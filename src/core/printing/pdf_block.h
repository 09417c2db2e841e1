#pragma once

#include "core/printing/pdf_layout.h"

#include <concepts>
#include <limits>
#include <memory>
#include <type_traits>

namespace nivora {

class PdfLayoutContext;
class PdfBlock;

using PdfBlockPtr = std::shared_ptr<const PdfBlock>;

// One piece of a printed page: text, a table, a box, a rule, a row or column of blocks. A
// block describes; laying it out at a width gives a PdfLayout to paint. Blocks are values:
// containers keep shared, unchanging copies of their children.
class PdfBlock {
public:
    static constexpr qreal unlimited = std::numeric_limits<qreal>::infinity();

    virtual ~PdfBlock() = default;

    // The width the block takes when nothing limits it (each paragraph on one line).
    virtual qreal naturalWidth(const PdfLayoutContext& context) const = 0;
    // Lays the block out within `maxWidth`; `maxHeight` limits only blocks that fill a
    // fixed height (a fixed-height cell or box), everything else grows as tall as it needs.
    virtual PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                                qreal maxHeight = unlimited) const = 0;
};

template <typename B>
concept PdfBlockValue = std::derived_from<std::decay_t<B>, PdfBlock>;

// A shared, unchanging copy of a block, as containers keep their children.
template <PdfBlockValue B>
PdfBlockPtr pdfShare(B&& block) {
    return std::make_shared<const std::decay_t<B>>(std::forward<B>(block));
}

}  // namespace nivora
