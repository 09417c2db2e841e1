#pragma once

#include "core/printing/pdf_line_style.h"
#include "core/printing/pdf_section.h"
#include "core/printing/pdf_table_borders.h"

#include <QColor>
#include <QMarginsF>

namespace nivora {

// The printed look the school's documents share: neutral greys (one 8-bit value for red,
// green and blue), the half-point table grid, and for the ledger and the family documents
// their page margins and "Page n of m" footer.
class PrintLook {
public:
    PrintLook() = delete;

    static QColor grey(int value) { return QColor(value, value, value); }
    // Secondary text, the rule under a letterhead, signature lines.
    static QColor secondary() { return grey(0x61); }
    // Every table line.
    static QColor lineGrey() { return grey(0xBD); }
    // The head row of a table and a ledger's grand total.
    static QColor headFill() { return grey(0xE0); }
    // Month bands and the filled head rows of the challan, receipt and advances tables.
    static QColor bandFill() { return grey(0xEE); }
    // Summary and total rows.
    static QColor totalFill() { return grey(0xF5); }

    static PdfLineStyle gridLine() { return PdfLineStyle::solid(0.5, lineGrey()); }
    // Lines around and between every cell.
    static PdfTableBorders grid() { return PdfTableBorders::all(gridLine()); }

    // The ledger's and the family documents' margins: 24 left and right, 20 top, 22 bottom.
    static QMarginsF pageMargins() { return QMarginsF(24, 20, 24, 22); }
    // "Page n of m" in grey 7 pt, right-aligned, 6 pt below the body.
    static PdfPageDecoration pageFooter();
};

}  // namespace nivora
