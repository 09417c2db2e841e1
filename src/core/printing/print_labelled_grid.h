#pragma once

#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/pdf_width.h"

#include <QList>
#include <QMarginsF>
#include <QString>

#include <utility>

namespace nivora {

// A grid of labelled cells with every line drawn: each cell one line of text, its label and
// ": " in bold, then its value in regular type ("Receipt #: R-2505-0001"). The particulars of
// a challan, the details of a receipt, the student block of a ledger and the family
// documents' headings are all such grids. The caller prints a missing value as "-".
class PrintLabelledGrid {
public:
    using Cell = std::pair<QString, QString>;

    // The defaults are the ledger's: 8.5 pt, padded 6 left and right, 3 top and bottom.
    explicit PrintLabelledGrid(QList<PdfWidth> columns);

    static PdfText cell(const QString& label, const QString& value, qreal size);

    PrintLabelledGrid& textSize(qreal points);
    PrintLabelledGrid& padding(qreal horizontal, qreal vertical);
    PrintLabelledGrid& addRow(const QList<Cell>& cells);

    PdfTable table() const;

private:
    QList<PdfWidth> m_columns;
    qreal m_size = 8.5;
    QMarginsF m_padding{6, 3, 6, 3};
    QList<QList<Cell>> m_rows;
};

}  // namespace nivora
