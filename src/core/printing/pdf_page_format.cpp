#include "core/printing/pdf_page_format.h"

#include <QPageSize>
#include <QRectF>
#include <QSizeF>

#include <algorithm>

namespace nivora {

PdfPageFormat::PdfPageFormat(qreal width, qreal height, const QMarginsF& margins)
    : m_width(width), m_height(height), m_margins(margins) {}

qreal PdfPageFormat::contentWidth() const {
    return std::max<qreal>(0, m_width - m_margins.left() - m_margins.right());
}

qreal PdfPageFormat::contentHeight() const {
    return std::max<qreal>(0, m_height - m_margins.top() - m_margins.bottom());
}

PdfPageFormat PdfPageFormat::withMargins(const QMarginsF& margins) const {
    return PdfPageFormat(m_width, m_height, margins);
}

PdfPageFormat PdfPageFormat::landscape() const {
    return PdfPageFormat(std::max(m_width, m_height), std::min(m_width, m_height), m_margins);
}

PdfPageFormat PdfPageFormat::portrait() const {
    return PdfPageFormat(std::min(m_width, m_height), std::max(m_width, m_height), m_margins);
}

QPageLayout PdfPageFormat::pageLayout() const {
    // Millimetres keep the fractional point sizes of A4 and A5; a size within a few points of
    // a standard one is given that standard size, so viewers and printers name the paper.
    const QSizeF portraitMillimetres(std::min(m_width, m_height) / pointsPerMillimetre,
                                     std::max(m_width, m_height) / pointsPerMillimetre);
    const QPageSize size(portraitMillimetres, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

PdfPageFormat PdfPageFormat::fromPageLayout(const QPageLayout& layout, const QMarginsF& margins) {
    const QSizeF points = layout.fullRect(QPageLayout::Point).size();
    return PdfPageFormat(points.width(), points.height(), margins);
}

}  // namespace nivora
