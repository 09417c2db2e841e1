#pragma once

#include "core/printing/pdf_row.h"
#include "core/printing/pdf_text_style.h"

#include <QString>

namespace nivora {

// A line across the width with its label at the left and its figure at the right edge, both
// in one style: the totals under a challan's charges and a receipt's lines, the closing
// balance of a ledger's month band.
class PrintTotalLine {
public:
    PrintTotalLine() = delete;

    static PdfRow make(const QString& label, const QString& figure, const PdfTextStyle& style);
};

}  // namespace nivora
