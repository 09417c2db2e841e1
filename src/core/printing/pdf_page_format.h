#pragma once

#include <QMarginsF>
#include <QPageLayout>

namespace nivora {

// The paper a document is laid out for: its size in points (1/72 inch) and the margins that
// frame the page's content. Landscape is simply a width above the height.
class PdfPageFormat {
public:
    static constexpr qreal pointsPerInch = 72.0;
    static constexpr qreal pointsPerMillimetre = 72.0 / 25.4;
    static constexpr qreal pointsPerCentimetre = 720.0 / 25.4;

    PdfPageFormat(qreal width, qreal height, const QMarginsF& margins = QMarginsF());

    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    const QMarginsF& margins() const { return m_margins; }
    qreal contentWidth() const;
    qreal contentHeight() const;
    bool isLandscape() const { return m_width > m_height; }

    PdfPageFormat withMargins(const QMarginsF& margins) const;
    // The same paper turned so that its longer side runs across, or down; margins stay put.
    PdfPageFormat landscape() const;
    PdfPageFormat portrait() const;

    // The page as QPdfWriter and QPrinter take it: the paper size (matched to a standard size
    // when it is within a few points of one), its orientation, and no margins, since the
    // document layer places everything itself.
    QPageLayout pageLayout() const;
    // The paper of a printer's or writer's page layout, with the given margins.
    static PdfPageFormat fromPageLayout(const QPageLayout& layout, const QMarginsF& margins);

    bool operator==(const PdfPageFormat& other) const = default;

private:
    qreal m_width;
    qreal m_height;
    QMarginsF m_margins;
};

}  // namespace nivora
