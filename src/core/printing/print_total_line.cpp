/*
 * Makes a two-cell row: the flexible label cell takes the leftover width, pushing the
 * natural-width figure to the right edge.
 */
#include "core/printing/print_total_line.h"

#include "core/printing/pdf_text.h"

namespace nivora {

PdfRow PrintTotalLine::make(const QString& label, const QString& figure,
                            const PdfTextStyle& style) {
    PdfRow row;
    row.add(PdfWidth::flex(), PdfText(label, style))
        .add(PdfWidth::natural(), PdfText(figure, style));
    return row;
}

}  // namespace nivora
