#pragma once

#include "core/printing/pdf_block.h"

#include <QColor>
#include <QList>
#include <QMarginsF>

#include <optional>

namespace nivora {

// One row of a PdfTable: a block per cell (missing cells at the end are empty), a fill, and
// a minimum or a fixed height. A row of fixed height gives its cells that height to fit in
// (see PdfFit) and clips what still overflows. The row's padding, when set, replaces the
// table's cell padding for its cells.
class PdfTableRow {
public:
    PdfTableRow() = default;
    explicit PdfTableRow(QList<PdfBlockPtr> cells);

    PdfTableRow& add(PdfBlockPtr cell);
    template <PdfBlockValue B>
    PdfTableRow& add(B&& cell) {
        return add(pdfShare(std::forward<B>(cell)));
    }
    PdfTableRow& fill(const QColor& color);
    PdfTableRow& minHeight(qreal points);
    PdfTableRow& fixedHeight(qreal points);
    PdfTableRow& padding(const QMarginsF& padding);

    const QList<PdfBlockPtr>& cells() const { return m_cells; }
    const QColor& fillColor() const { return m_fill; }
    qreal minimumHeight() const { return m_minHeight; }
    const std::optional<qreal>& fixed() const { return m_fixedHeight; }
    const std::optional<QMarginsF>& cellPadding() const { return m_padding; }

private:
    QList<PdfBlockPtr> m_cells;
    QColor m_fill = Qt::transparent;
    qreal m_minHeight = 0;
    std::optional<qreal> m_fixedHeight;
    std::optional<QMarginsF> m_padding;
};

}  // namespace nivora
