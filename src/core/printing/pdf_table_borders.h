#pragma once

#include "core/printing/pdf_line_style.h"

namespace nivora {

// The lines of a table: its four outer edges and the lines between rows and between
// columns. A table cut by a page break draws its top and bottom edges on every page.
struct PdfTableBorders {
    PdfLineStyle top;
    PdfLineStyle bottom;
    PdfLineStyle left;
    PdfLineStyle right;
    PdfLineStyle horizontalInside;
    PdfLineStyle verticalInside;

    static PdfTableBorders none() { return {}; }
    static PdfTableBorders all(const PdfLineStyle& line) {
        return {line, line, line, line, line, line};
    }
    // A rule under every row and no other lines.
    static PdfTableBorders rowRules(const PdfLineStyle& line) {
        return {PdfLineStyle::none(), line, PdfLineStyle::none(),
                PdfLineStyle::none(), line, PdfLineStyle::none()};
    }

    bool operator==(const PdfTableBorders& other) const = default;
};

}  // namespace nivora
