/*
 * Builds signature boxes, and rows that place them, from one width, gap and caption size. row()
 * and atRight() both reuse box(), so every box in a row has the same fixed width.
 */
#include "core/printing/print_signature.h"

#include "core/printing/pdf_text.h"
#include "core/printing/print_look.h"

namespace nivora {

PdfBox PrintSignature::box(const QString& caption) const {
    // The line's own thickness is added to the top padding below, so the caption sits m_gap under
    // the line.
    const PdfLineStyle line = PdfLineStyle::solid(0.75, PrintLook::secondary());
    PdfBox box;
    // The border is drawn inside the box, so the gap is measured from under the line.
    box.width(m_width)
        .borderTop(line)
        .padding(QMarginsF(0, line.width + m_gap, 0, 0))
        .child(PdfText(caption, PdfTextStyle{.size = m_captionSize}).align(Qt::AlignHCenter));
    return box;
}

PdfRow PrintSignature::row(const QString& left, const QString& right) const {
    PdfRow row;
    // spaceBetween puts all leftover width between the two fixed-width boxes, so they sit at the
    // two edges.
    row.align(Qt::AlignVCenter)
        .justify(PdfRow::Justify::spaceBetween)
        .add(PdfWidth::fixed(m_width), box(left))
        .add(PdfWidth::fixed(m_width), box(right));
    return row;
}

PdfRow PrintSignature::atRight(const QString& caption) const {
    PdfRow row;
    row.justify(PdfRow::Justify::end).add(PdfWidth::fixed(m_width), box(caption));
    return row;
}

}  // namespace nivora
