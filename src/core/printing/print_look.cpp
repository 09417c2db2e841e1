/*
 * Builds the shared page footer in the look's secondary grey.
 */
#include "core/printing/print_look.h"

namespace nivora {

PdfPageDecoration PrintLook::pageFooter() {
    return PdfSection::pageNumbers(PdfTextStyle{.size = 7, .color = secondary()}, 6);
}

}  // namespace nivora
