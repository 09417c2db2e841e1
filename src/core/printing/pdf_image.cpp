/*
 * PdfImage decodes its bytes once when made and throws PdfException when they do not decode.
 * naturalSize() turns pixels into points using the resolution the image records, or 96 dots per
 * inch when it records none, so 300 pixels at 96 dpi come to 225 points. layout() scales that size
 * by one factor to fit the limits it is given, and ImageLayout paints the decoded image into the
 * resulting rectangle.
 */
#include "core/printing/pdf_image.h"

#include "core/printing/pdf_exception.h"
#include "core/printing/pdf_painter.h"

#include <algorithm>

namespace nivora {

namespace {

constexpr qreal metresPerInch = 0.0254;
constexpr qreal assumedDotsPerInch = 96;

class ImageLayout : public PdfLayout {
public:
    ImageLayout(const QSizeF& size, QImage image) : PdfLayout(size), m_image(std::move(image)) {}

    void paint(PdfPainter& painter, const QPointF& topLeft) const override {
        painter.drawImage(QRectF(topLeft, size()), m_image);
    }

private:
    QImage m_image;
};

}  // namespace

PdfImage::PdfImage(const QByteArray& bytes) : m_image(QImage::fromData(bytes)) {
    if (m_image.isNull()) {
        throw PdfException(QStringLiteral("The picture could not be read."));
    }
}

QSizeF PdfImage::naturalSize() const {
    // A picture that records its resolution prints at that size; others as on a screen.
    const qreal dotsPerInchX =
        m_image.dotsPerMeterX() > 0 ? m_image.dotsPerMeterX() * metresPerInch : assumedDotsPerInch;
    const qreal dotsPerInchY =
        m_image.dotsPerMeterY() > 0 ? m_image.dotsPerMeterY() * metresPerInch : assumedDotsPerInch;
    // At 72 points per inch, 600 pixels at 300 dpi print 144 points wide.
    return QSizeF(m_image.width() * 72.0 / dotsPerInchX, m_image.height() * 72.0 / dotsPerInchY);
}

qreal PdfImage::naturalWidth(const PdfLayoutContext&) const {
    return naturalSize().width();
}

PdfLayoutPtr PdfImage::layout(const PdfLayoutContext&, qreal maxWidth, qreal maxHeight) const {
    const QSizeF natural = naturalSize();
    // A side with no limit gets factor 1, and the smaller factor wins, so one given limit can also
    // enlarge: 100 by 50 natural in 200 width with no height limit becomes 200 by 100.
    const qreal widthScale = maxWidth < unlimited ? maxWidth / natural.width() : 1.0;
    const qreal heightScale = maxHeight < unlimited ? maxHeight / natural.height() : 1.0;
    qreal scale = std::min(widthScale, heightScale);
    if (maxWidth >= unlimited && maxHeight >= unlimited) {
        scale = 1.0;
    }
    // A negative limit gives size zero, not a negative size.
    return std::make_shared<ImageLayout>(natural * std::max<qreal>(0, scale), m_image);
}

}  // namespace nivora
