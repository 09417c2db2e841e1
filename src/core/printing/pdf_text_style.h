#pragma once

#include <QColor>
#include <QString>

namespace nivora {

// How a run of printed text looks. Sizes and spacing are in points. Every document is set in
// one sans family, named explicitly (a Helvetica-compatible face), so no style hint can
// swap it for another.
struct PdfTextStyle {
    qreal size = 9;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    // Extra space after every character.
    qreal letterSpacing = 0;

    static QString fontFamily();

    PdfTextStyle withSize(qreal value) const;
    PdfTextStyle withBold(bool value = true) const;
    PdfTextStyle withItalic(bool value = true) const;
    PdfTextStyle withColor(const QColor& value) const;
    PdfTextStyle withLetterSpacing(qreal value) const;

    bool operator==(const PdfTextStyle& other) const = default;
};

}  // namespace nivora
