#include "core/printing/pdf_layout.h"

namespace nivora {

PdfSplit PdfLayout::split(qreal) const {
    return {};
}

}  // namespace nivora
