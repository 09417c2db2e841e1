/*
 * Lays out every page of a QPdfDocument as a vertical column of equal-sized white sheets. The
 * column is sized from the area it is shown in and the zoom, so a scroll area can scroll it.
 * paintEvent draws only the pages in the exposed rect. Each page is rendered once at a fixed
 * resolution into a small cache, then scaled to the on-screen size, and that scaled pixmap is
 * cached too. setDocument, setArea and setZoom each rerun relayout, which resizes the widget and
 * repaints.
 */
#include "core/widgets/pdf_preview_pages.h"

#include "core/widgets/pdf_preview_pane.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

constexpr int pageMargin = 16;
constexpr int shadowOffset = 3;
constexpr int shadowBlur = 5;
// How many rendered pages scaledPage keeps; the least recently drawn is dropped first.
constexpr int cachedPages = 6;

}  // namespace

PdfPreviewPages::PdfPreviewPages(QWidget* parent) : QWidget(parent) {}

QImage PdfPreviewPages::renderOnWhite(QPdfDocument& document, int page, const QSize& size) {
    // RGB32 filled white under the render, so transparent paper shows white.
    QImage paper(size, QImage::Format_RGB32);
    paper.fill(Qt::white);
    const QImage rendered = document.render(page, size);
    QPainter painter(&paper);
    painter.drawImage(0, 0, rendered);
    return paper;
}

QSize PdfPreviewPages::renderSize(const QSizeF& points, int dotsPerInch) {
    // Points are 1/72 inch. An A4 page of 595 × 842 points at 96 dpi gives 793 × 1123 pixels.
    return QSize(std::max(1, qRound(points.width() * dotsPerInch / 72.0)),
                 std::max(1, qRound(points.height() * dotsPerInch / 72.0)));
}

void PdfPreviewPages::setDocument(QPdfDocument* document) {
    m_document = document;
    // The cache is keyed by page number, so it is cleared for a new document.
    m_rendered.clear();
    m_order.clear();
    m_aspect = 1.0;
    if (m_document && m_document->pageCount() > 0) {
        const QSizeF first = m_document->pagePointSize(0);
        // Every page is drawn at the first page's aspect; without a usable first page it stays
        // square.
        if (first.width() > 0 && first.height() > 0) {
            m_aspect = first.width() / first.height();
        }
    }
    relayout();
}

int PdfPreviewPages::pageCount() const {
    return m_document ? m_document->pageCount() : 0;
}

void PdfPreviewPages::setArea(const QSize& area) {
    m_area = area;
    relayout();
}

void PdfPreviewPages::setZoom(qreal zoom) {
    m_zoom = zoom;
    relayout();
}

QSizeF PdfPreviewPages::pageSize() const {
    // Fits the page inside the area less a 16-pixel margin each side. An 800 × 600 area with
    // aspect 0.707 gives min(768, 568 × 0.707 ≈ 401.6) = 401.6, so the height limits it. The
    // result is at least 1 and is then multiplied by the zoom.
    const qreal fitted = std::max(1.0, std::min(m_area.width() - 2.0 * pageMargin,
                                                (m_area.height() - 2.0 * pageMargin) * m_aspect));
    const qreal width = fitted * m_zoom;
    return QSizeF(width, width / m_aspect);
}

void PdfPreviewPages::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int page = 0; page < pageCount(); ++page) {
        const QRectF rect = pageRect(page);
        // The shadow reaches 5 pixels out and 3 further down, so a page whose sheet is just
        // outside the exposed rect still repaints its shadow.
        const QRectF reach =
            rect.adjusted(-shadowBlur, -shadowBlur, shadowBlur, shadowBlur + shadowOffset);
        if (!reach.intersects(event->rect())) {
            continue;
        }
        paintShadow(painter, rect);
        painter.fillRect(rect, Qt::white);
        painter.drawPixmap(rect.topLeft(), scaledPage(page, rect.size()));
    }
}

QRectF PdfPreviewPages::pageRect(int page) const {
    const QSizeF size = pageSize();
    // Each page takes a slot of its height plus a 16-pixel margin above and below.
    const qreal slot = size.height() + 2 * pageMargin;
    const qreal column = slot * pageCount();
    // A column shorter than the widget is centred vertically; a taller one starts at the top.
    const qreal top = std::max(0.0, (height() - column) / 2);
    return QRectF(QPointF((width() - size.width()) / 2, top + page * slot + pageMargin), size);
}

void PdfPreviewPages::relayout() {
    const QSizeF size = pageSize();
    // The widget is at least the area, and grows past it when the zoomed pages need more, which is
    // what gives the scroll area something to scroll.
    const int columnWidth =
        std::max(m_area.width(), static_cast<int>(std::ceil(size.width())) + 2 * pageMargin);
    const int columnHeight =
        std::max(m_area.height(),
                 static_cast<int>(std::ceil((size.height() + 2 * pageMargin) * pageCount())));
    resize(columnWidth, columnHeight);
    update();
}

void PdfPreviewPages::paintShadow(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Five nested rounded rectangles, each with alpha 9, shifted 3 pixels down. The overlaps add
    // up towards the sheet, so the shadow darkens inwards and fades at its edge.
    for (int spread = shadowBlur; spread >= 1; --spread) {
        painter.setBrush(QColor(0, 0, 0, 9));
        painter.drawRoundedRect(
            rect.translated(0, shadowOffset).adjusted(-spread, -spread, spread, spread), spread,
            spread);
    }
    painter.restore();
}

const QPixmap& PdfPreviewPages::scaledPage(int page, const QSizeF& size) {
    // A map holds the images and a list holds their use order, oldest first; a hit moves the page
    // to the back.
    auto found = m_rendered.find(page);
    if (found == m_rendered.end()) {
        const QSize imageSize =
            renderSize(m_document->pagePointSize(page), PdfPreviewPane::renderDotsPerInch);
        found = m_rendered.emplace(page, Rendered{renderOnWhite(*m_document, page, imageSize), {}})
                    .first;
        m_order.push_back(page);
        // Erasing other map entries leaves found valid, and the new page is at the back, so it is
        // not evicted.
        while (m_order.size() > cachedPages) {
            m_rendered.erase(m_order.front());
            m_order.pop_front();
        }
    } else {
        m_order.remove(page);
        m_order.push_back(page);
    }
    Rendered& rendered = found->second;
    // The scaled pixmap is made in device pixels and kept per page. It is remade only when the
    // zoom, the area or the screen ratio changes its size.
    const qreal ratio = devicePixelRatioF();
    const QSize target(std::max(1, qRound(size.width() * ratio)),
                       std::max(1, qRound(size.height() * ratio)));
    if (rendered.scaled.size() != target) {
        rendered.scaled = QPixmap::fromImage(
            rendered.image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Marked with the ratio so it draws at the logical size of the rect.
        rendered.scaled.setDevicePixelRatio(ratio);
    }
    return rendered.scaled;
}

}  // namespace nivora
