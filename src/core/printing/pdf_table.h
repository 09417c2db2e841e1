#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_table_borders.h"
#include "core/printing/pdf_table_row.h"
#include "core/printing/pdf_text_style.h"
#include "core/printing/pdf_width.h"

#include <QList>
#include <QMarginsF>
#include <QStringList>

namespace nivora {

// A grid of cells. Columns are fixed, weighted or natural (as wide as their widest cell).
// Without weighted columns the natural ones grow in proportion to fill the width given,
// unless the table is told to keep to its columns' width; when they do not fit they shrink
// in proportion and their text wraps. Header rows come first and, by default, are repeated
// at the top of every page the table runs onto. At a page break the table is cut between
// rows; a row moves whole to the next page, and one taller than a whole page is cut across
// its cells and goes on over the next pages.
class PdfTable : public PdfBlock {
public:
    explicit PdfTable(QList<PdfWidth> columns);

    PdfTable& borders(const PdfTableBorders& borders);
    PdfTable& cellPadding(const QMarginsF& padding);
    PdfTable& cellPadding(qreal horizontal, qreal vertical);
    // How each column's cells sit: Qt::AlignLeft/HCenter/Right with AlignTop/VCenter/Bottom.
    // Columns left out are aligned top left.
    PdfTable& alignments(QList<Qt::Alignment> alignments);
    PdfTable& spanFullWidth(bool value);
    PdfTable& repeatHeader(bool value);
    PdfTable& addHeaderRow(PdfTableRow row);
    PdfTable& addRow(PdfTableRow row);

    // A row of plain texts in one style, each aligned as its column (so set the alignments
    // first).
    PdfTableRow textRow(const QStringList& texts, const PdfTextStyle& style) const;

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The width of every column when the table is laid out within `maxWidth`.
    QList<qreal> columnWidths(const PdfLayoutContext& context, qreal maxWidth) const;

    qreal naturalWidth(const PdfLayoutContext& context) const override;
    PdfLayoutPtr layout(const PdfLayoutContext& context, qreal maxWidth,
                        qreal maxHeight = unlimited) const override;

private:
    qreal naturalColumnWidth(const PdfLayoutContext& context, int column) const;
    QMarginsF paddingOf(const PdfTableRow& row) const;
    Qt::Alignment alignmentOf(int column) const;

    QList<PdfWidth> m_columns;
    QList<Qt::Alignment> m_alignments;
    PdfTableBorders m_borders;
    QMarginsF m_padding;
    bool m_spanFullWidth = true;
    bool m_repeatHeader = true;
    QList<PdfTableRow> m_headerRows;
    QList<PdfTableRow> m_rows;
};

}  // namespace nivora
