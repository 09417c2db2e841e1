/*
 * Chained setters for a table row: each stores its value and returns the row, and cells are
 * appended in the order they are added.
 */
#include "core/printing/pdf_table_row.h"

#include <algorithm>

namespace nivora {

PdfTableRow::PdfTableRow(QList<PdfBlockPtr> cells) : m_cells(std::move(cells)) {}

PdfTableRow& PdfTableRow::add(PdfBlockPtr cell) {
    m_cells.append(std::move(cell));
    return *this;
}

PdfTableRow& PdfTableRow::fill(const QColor& color) {
    m_fill = color;
    return *this;
}

PdfTableRow& PdfTableRow::minHeight(qreal points) {
    // A negative height is stored as zero, so a row never asks for less than no room; fixedHeight
    // clamps the same way.
    m_minHeight = std::max<qreal>(0, points);
    return *this;
}

PdfTableRow& PdfTableRow::fixedHeight(qreal points) {
    m_fixedHeight = std::max<qreal>(0, points);
    return *this;
}

PdfTableRow& PdfTableRow::padding(const QMarginsF& padding) {
    m_padding = padding;
    return *this;
}

}  // namespace nivora
