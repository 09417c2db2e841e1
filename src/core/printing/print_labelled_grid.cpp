/*
 * Collects rows of label and value pairs and builds a PdfTable from them only when table() is
 * called, so a size or padding set at any time before that applies to every cell. Each cell is one
 * PdfText made of a bold "label: " run and a regular value run at the grid's size, in a table with
 * grid borders.
 */
#include "core/printing/print_labelled_grid.h"

#include "core/printing/print_look.h"

namespace nivora {

PrintLabelledGrid::PrintLabelledGrid(QList<PdfWidth> columns) : m_columns(std::move(columns)) {}

PdfText PrintLabelledGrid::cell(const QString& label, const QString& value, qreal size) {
    return PdfText({{label + QStringLiteral(": "), PdfTextStyle{.size = size, .bold = true}},
                    {value, PdfTextStyle{.size = size}}});
}

PrintLabelledGrid& PrintLabelledGrid::textSize(qreal points) {
    m_size = points;
    return *this;
}

PrintLabelledGrid& PrintLabelledGrid::padding(qreal horizontal, qreal vertical) {
    m_padding = QMarginsF(horizontal, vertical, horizontal, vertical);
    return *this;
}

PrintLabelledGrid& PrintLabelledGrid::addRow(const QList<Cell>& cells) {
    m_rows.append(cells);
    return *this;
}

PdfTable PrintLabelledGrid::table() const {
    PdfTable table(m_columns);
    table.borders(PrintLook::grid()).cellPadding(m_padding);
    for (const QList<Cell>& cells : m_rows) {
        PdfTableRow row;
        for (const Cell& labelled : cells) {
            // A row may hold fewer cells than there are columns; the table leaves the rest empty.
            row.add(cell(labelled.first, labelled.second, m_size));
        }
        table.addRow(row);
    }
    return table;
}

}  // namespace nivora
