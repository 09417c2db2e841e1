#pragma once

#include "core/printing/pdf_box.h"
#include "core/printing/pdf_row.h"

#include <QString>

namespace nivora {

// Where a person signs: a box whose top edge is a grey line 0.75 pt thick, with the caption
// centred under it. The defaults are the ledger's and the family documents' (150 wide, the
// caption 4 below the line in 8 pt).
class PrintSignature {
public:
    PrintSignature() = default;
    PrintSignature(qreal width, qreal gap, qreal captionSize)
        : m_width(width), m_gap(gap), m_captionSize(captionSize) {}

    qreal width() const { return m_width; }

    PdfBox box(const QString& caption) const;
    // Two boxes across the width, the first at the left edge and the second at the right.
    PdfRow row(const QString& left, const QString& right) const;
    // One box at the right edge.
    PdfRow atRight(const QString& caption) const;

private:
    qreal m_width = 150;
    qreal m_gap = 4;
    qreal m_captionSize = 8;
};

}  // namespace nivora
