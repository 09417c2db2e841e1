#pragma once

#include "core/printing/pdf_text_style.h"

#include <QString>

namespace nivora {

// A stretch of text in one style; a paragraph is a list of them ("Receipt #: " bold, then
// the number regular).
struct PdfTextRun {
    QString text;
    PdfTextStyle style;

    bool operator==(const PdfTextRun& other) const = default;
};

}  // namespace nivora
