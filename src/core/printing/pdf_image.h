#pragma once

#include "core/printing/pdf_block.h"

#include <QByteArray>
#include <QImage>

namespace nivora {

// A picture from the bytes of an image file (PNG, JPEG, ...), scaled to fit the space it
// is given with its shape kept. Bytes that are not a readable picture throw PdfException
// when the block is made, so a broken logo stops the document instead of leaving a hole.
// The picture is decoded once; the PDF holds it once however many pages show it.
class PdfImage : public PdfBlock {
public:
    explicit PdfImage(const QByteArray& bytes);

    const QImage& image() const { return m_image; }

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    QSizeF naturalSize() const;

    QImage m_image;
};

}  // namespace nivora
