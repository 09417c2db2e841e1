/*
 * By default a layout offers no cut, and splitAnywhere() falls back on split() wherever the layout
 * can split.
 */
#include "core/printing/pdf_layout.h"

namespace nivora {

PdfSplit PdfLayout::split(qreal) const {
    return {};
}

PdfSplit PdfLayout::splitAnywhere(qreal height, PdfRoom) const {
    return canSplit() ? split(height) : PdfSplit{};
}

}  // namespace nivora
