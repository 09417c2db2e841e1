/*
 * Draws a receipt image at a chosen scale and position and lets the user zoom and pan it. The
 * drawn scale is the fitted scale times m_zoom. m_centre holds the image point drawn at the view's
 * centre, so painting, zooming and dragging all work by moving that one point. Zooming and
 * dragging pass the new centre through keepInView before repainting; the double click resets both
 * values directly.
 */
#include "features/expenses/presentation/receipt_image_view.h"

#include "core/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace nivora {

ReceiptImageView::ReceiptImageView(const QImage& image, QWidget* parent)
    : QWidget(parent), m_image(image) {
    // The image's middle starts at the view's middle; a null image gives (0, 0).
    m_centre = QPointF(m_image.width() / 2.0, m_image.height() / 2.0);
    setFixedSize(680, 520);
    if (hasImage()) {
        setCursor(Qt::OpenHandCursor);
    }
}

// Example: a 1360×1040 image in the 680×520 view gives ratios 0.5 and 0.5, so it is drawn at 0.5.
// A 340×260 image gives ratios of 2 and stays at 1.
qreal ReceiptImageView::fittedScale() const {
    if (!hasImage()) {
        return 1;
    }
    // A small image is shown at its own size rather than blown up to the area.
    return std::min({1.0, width() / qreal(m_image.width()), height() / qreal(m_image.height())});
}

void ReceiptImageView::zoomAt(qreal zoom, const QPointF& at) {
    if (!hasImage()) {
        return;
    }
    // The image point under the pointer is found with the old scale, and the new centre is then
    // solved so that point stays under the pointer at the new scale. Example: fit 0.5, zoom 1 to
    // 2, pointer 100 px right of the view centre, centre x 680: the point under it is 880, the new
    // scale is 1, and the new centre x is 780.
    const qreal before = scale();
    const QPointF fromCentre = at - QPointF(width() / 2.0, height() / 2.0);
    const QPointF underPointer = m_centre + fromCentre / before;
    m_zoom = std::clamp(zoom, 1.0, maximumZoom);
    m_centre = underPointer - fromCentre / scale();
    keepInView();
    update();
}

void ReceiptImageView::keepInView() {
    const qreal halfWidth = width() / (2 * scale());
    const qreal halfHeight = height() / (2 * scale());
    // When the visible span on an axis covers the whole image, the image is centred on that axis;
    // otherwise the centre stays at least half a view from each edge. Example: a 1360-wide image
    // at scale 1 in a 680 view gives a half of 340, so centre x is held in 340..1020.
    const auto clampAxis = [](qreal centre, qreal half, qreal size) {
        return half * 2 >= size ? size / 2 : std::clamp(centre, half, size - half);
    };
    m_centre = QPointF(clampAxis(m_centre.x(), halfWidth, m_image.width()),
                       clampAxis(m_centre.y(), halfHeight, m_image.height()));
}

void ReceiptImageView::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.fillRect(rect(), theme.colors().secondaryFill);
    if (!hasImage()) {
        painter.setFont(theme.font(TextStyle::body));
        painter.setPen(theme.colors().textSecondary);
        painter.drawText(rect(), Qt::AlignCenter, unreadableMessage());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal shown = scale();
    const QSizeF size(m_image.width() * shown, m_image.height() * shown);
    // Places the image so that m_centre falls on the view's centre.
    const QPointF topLeft = QPointF(width() / 2.0, height() / 2.0) - m_centre * shown;
    // Receipts with transparency are printed on white paper.
    painter.fillRect(QRectF(topLeft, size), Qt::white);
    painter.drawImage(QRectF(topLeft, size), m_image);
}

void ReceiptImageView::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 units of angle delta, so each notch multiplies the zoom by 1.25 and
    // each notch back divides it.
    const qreal steps = event->angleDelta().y() / 120.0;
    zoomAt(m_zoom * std::pow(1.25, steps), event->position());
    event->accept();
}

void ReceiptImageView::mousePressEvent(QMouseEvent* event) {
    if (hasImage() && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ReceiptImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        return;
    }
    // Pointer movement is in view pixels, so it is divided by the scale to give image pixels. It
    // is subtracted so the image follows the pointer.
    m_centre -= (event->position() - m_dragFrom) / scale();
    m_dragFrom = event->position();
    keepInView();
    update();
}

void ReceiptImageView::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
}

void ReceiptImageView::mouseDoubleClickEvent(QMouseEvent*) {
    // This runs even for a null image and does not call keepInView. At zoom 1 the fitted image
    // fits on both axes, so the centred point is already what keepInView would choose.
    m_zoom = 1;
    m_centre = QPointF(m_image.width() / 2.0, m_image.height() / 2.0);
    update();
}

}  // namespace nivora
