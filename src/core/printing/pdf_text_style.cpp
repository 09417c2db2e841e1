/*
 * Each with-method returns a copy of the style with one field changed and leaves the original as
 * it was, so styles can be derived from a shared base in a chain.
 */
#include "core/printing/pdf_text_style.h"

namespace nivora {

// The single family every style is printed in, whatever its size, weight or slant.
QString PdfTextStyle::fontFamily() {
    return QStringLiteral("Liberation Sans");
}

PdfTextStyle PdfTextStyle::withSize(qreal value) const {
    PdfTextStyle copy = *this;
    copy.size = value;
    return copy;
}

PdfTextStyle PdfTextStyle::withBold(bool value) const {
    PdfTextStyle copy = *this;
    copy.bold = value;
    return copy;
}

PdfTextStyle PdfTextStyle::withItalic(bool value) const {
    PdfTextStyle copy = *this;
    copy.italic = value;
    return copy;
}

PdfTextStyle PdfTextStyle::withColor(const QColor& value) const {
    PdfTextStyle copy = *this;
    copy.color = value;
    return copy;
}

PdfTextStyle PdfTextStyle::withLetterSpacing(qreal value) const {
    PdfTextStyle copy = *this;
    copy.letterSpacing = value;
    return copy;
}

}  // namespace nivora
