/*
 * Resolves a PdfTable's column widths, lays out every header and body row into a RowLayout of
 * cells with their padding, alignment offsets and clip flags, and gathers these into a
 * TableLayout. TableLayout paints each row's fill and cells, then the borders over them. It splits
 * between body rows when at least one fits, and otherwise cuts its first body row across its cells
 * with PdfSideBySideCut. Rows are shared through RowPtr, so every part of a split table reuses the
 * same row layouts, and the headings go above a tail only when they repeat.
 */
#include "core/printing/pdf_table.h"

#include "core/printing/pdf_alignment.h"
#include "core/printing/pdf_painter.h"
#include "core/printing/pdf_side_by_side_cut.h"
#include "core/printing/pdf_text.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace nivora {

namespace {

// Slack for floating-point rounding when checking whether a height fits.
constexpr qreal tolerance = 1e-6;

// One cell of a laid-out row, in points from the row's top left: where its content starts, the
// whole cell rectangle including padding, and whether the content must be clipped to that
// rectangle.
struct CellLayout {
    PdfLayoutPtr layout;
    QPointF offset;
    QRectF box;
    bool clip;
};

// Held through a shared pointer, so the parts of a split table share rows rather than rebuild
// them.
struct RowLayout {
    // Includes the cell padding.
    qreal height;
    QColor fill;
    // The cells' inner margins above and below their content.
    qreal paddingTop;
    qreal paddingBottom;
    std::vector<CellLayout> cells;
};

using RowPtr = std::shared_ptr<const RowLayout>;

// A row too tall for the room, cut at `height` (see PdfSideBySideCut), each part of a cell at
// the top of its cell. Nothing above when the cells' margins alone take the height, or on the
// rest of a page when a cell too tall for the room cannot put one line in it.
std::pair<RowPtr, RowPtr> cutRow(const RowLayout& row, qreal height, PdfRoom room) {
    // The cut is made in the content area. Example: height 100 with padding 4 above and 4 below
    // cuts the contents at 92. When the padding takes the whole height, PdfSideBySideCut returns
    // nothing and so does this.
    const qreal padding = row.paddingTop + row.paddingBottom;
    std::vector<PdfLayoutPtr> contents;
    for (const CellLayout& cell : row.cells) {
        contents.push_back(cell.layout);
    }
    const std::optional<PdfSideBySideCut> cut =
        PdfSideBySideCut::at(contents, height - padding, room);
    if (!cut) {
        return {};
    }
    // Builds one row from one side of the cut, or null when that side is empty. Its height is the
    // tallest part, capped at `limit`, plus padding. A part taller than that (the whole-page case
    // where every cell is shown cut off) gets its clip flag set.
    auto part = [&](const std::vector<PdfLayoutPtr>& side, qreal limit) -> RowPtr {
        const std::optional<qreal> tallest = PdfSideBySideCut::tallest(side);
        if (!tallest) {
            return nullptr;
        }
        const qreal partHeight = std::min(*tallest, limit) + padding;
        auto result = std::make_shared<RowLayout>(
            RowLayout{partHeight, row.fill, row.paddingTop, row.paddingBottom, {}});
        for (std::size_t index = 0; index < row.cells.size(); ++index) {
            // Cells with nothing on this side are left out; the row's fill still covers the full
            // width.
            if (const PdfLayoutPtr& content = side[index]) {
                const CellLayout& cell = row.cells[index];
                result->cells.push_back(
                    {content, QPointF(cell.offset.x(), row.paddingTop),
                     QRectF(cell.box.x(), 0, cell.box.width(), partHeight),
                     cell.clip || content->height() > partHeight - padding + tolerance});
            }
        }
        return result;
    };
    // The part below has no cap, so it is as tall as its tallest remaining content.
    return {part(cut->above, height - padding), part(cut->below, PdfBlock::unlimited)};
}

qreal heightOf(const std::vector<RowPtr>& rows) {
    qreal height = 0;
    for (const RowPtr& row : rows) {
        height += row->height;
    }
    return height;
}

// As wide as its columns together and as tall as its header and body rows together.
class TableLayout : public PdfLayout {
public:
    TableLayout(std::vector<qreal> widths, std::vector<RowPtr> header, std::vector<RowPtr> body,
                const PdfTableBorders& borders, bool repeatHeader)
        : PdfLayout(QSizeF(std::accumulate(widths.begin(), widths.end(), qreal(0)),
                           heightOf(header) + heightOf(body))),
          m_widths(std::move(widths)),
          m_header(std::move(header)),
          m_body(std::move(body)),
          m_borders(borders),
          m_repeatHeader(repeatHeader) {}

    // Row tops are collected during painting so the borders can be drawn after all fills and
    // cells, on top of them.
    void paint(PdfPainter& painter, const QPointF& topLeft) const override {
        std::vector<qreal> rowTops;
        qreal y = topLeft.y();
        for (const std::vector<RowPtr>* rows : {&m_header, &m_body}) {
            for (const RowPtr& row : *rows) {
                rowTops.push_back(y);
                paintRow(painter, *row, QPointF(topLeft.x(), y));
                y += row->height;
            }
        }
        paintBorders(painter, topLeft, rowTops);
    }

    // Reports whether a cut between rows is possible, which needs at least two body rows.
    bool canSplit() const override { return m_body.size() > 1; }

    // A cut between rows comes first; only when not even the first body row fits under the
    // headings is that row cut across its cells, in the height left below the headings.
    PdfSplit splitAnywhere(qreal height, PdfRoom room) const override {
        if (PdfSplit parts = split(height); parts.head) {
            return parts;
        }
        if (m_body.empty()) {
            return {};
        }
        // Nothing above (no room, or a cell that cannot put a line on the rest of a page) leaves
        // the table uncut.
        auto [above, below] = cutRow(*m_body.front(), height - heightOf(m_header), room);
        if (!above) {
            return {};
        }
        // The tail starts with what is left of the cut row, when anything is, followed by the
        // untouched rows.
        std::vector<RowPtr> tail;
        if (below) {
            tail.push_back(std::move(below));
        }
        tail.insert(tail.end(), m_body.begin() + 1, m_body.end());
        return parts({std::move(above)}, std::move(tail));
    }

    // Counts the leading body rows that fit below the headings. Example: headings 20, rows 30, 30,
    // 30, height 85: 50 and 80 fit, 110 does not, so two rows go above and one below. No fitting
    // row gives an empty split; when every row fits, the tail is null.
    PdfSplit split(qreal height) const override {
        qreal used = heightOf(m_header);
        std::size_t fitting = 0;
        while (fitting < m_body.size() && used + m_body[fitting]->height <= height + tolerance) {
            used += m_body[fitting]->height;
            ++fitting;
        }
        if (fitting == 0) {
            return {};
        }
        return parts(std::vector<RowPtr>(m_body.begin(), m_body.begin() + fitting),
                     std::vector<RowPtr>(m_body.begin() + fitting, m_body.end()));
    }

private:
    // The table cut in two: the head's rows under the headings, and the tail's under them
    // again when they repeat.
    PdfSplit parts(std::vector<RowPtr> head, std::vector<RowPtr> tail) const {
        // The head always keeps the headings; the tail gets them only when repeatHeader is set.
        PdfSplit result;
        result.head = std::make_shared<TableLayout>(m_widths, m_header, std::move(head), m_borders,
                                                    m_repeatHeader);
        if (!tail.empty()) {
            result.tail = std::make_shared<TableLayout>(
                m_widths, m_repeatHeader ? m_header : std::vector<RowPtr>(), std::move(tail),
                m_borders, m_repeatHeader);
        }
        return result;
    }

    // The fill spans the whole table width and goes under the cells; each clipped cell gets its
    // own save, clip and restore so the clip does not reach the next cell.
    void paintRow(PdfPainter& painter, const RowLayout& row, const QPointF& topLeft) const {
        painter.fillRect(QRectF(topLeft, QSizeF(width(), row.height)), row.fill);
        for (const CellLayout& cell : row.cells) {
            if (cell.clip) {
                painter.save();
                painter.clipTo(cell.box.translated(topLeft));
            }
            cell.layout->paint(painter, topLeft + cell.offset);
            if (cell.clip) {
                painter.restore();
            }
        }
    }

    // Inside horizontal lines go at each row top except the first, which the top border covers;
    // inside vertical lines run the full height between columns. The four outer edges are drawn
    // last, over the inside lines.
    void paintBorders(PdfPainter& painter, const QPointF& topLeft,
                      const std::vector<qreal>& rowTops) const {
        const qreal left = topLeft.x();
        const qreal top = topLeft.y();
        const qreal right = left + width();
        const qreal bottom = top + height();
        for (std::size_t i = 1; i < rowTops.size(); ++i) {
            painter.drawLine(QPointF(left, rowTops[i]), QPointF(right, rowTops[i]),
                             m_borders.horizontalInside);
        }
        qreal x = left;
        for (std::size_t i = 0; i + 1 < m_widths.size(); ++i) {
            x += m_widths[i];
            painter.drawLine(QPointF(x, top), QPointF(x, bottom), m_borders.verticalInside);
        }
        painter.drawLine(QPointF(left, top), QPointF(right, top), m_borders.top);
        painter.drawLine(QPointF(left, bottom), QPointF(right, bottom), m_borders.bottom);
        painter.drawLine(QPointF(left, top), QPointF(left, bottom), m_borders.left);
        painter.drawLine(QPointF(right, top), QPointF(right, bottom), m_borders.right);
    }

    std::vector<qreal> m_widths;
    std::vector<RowPtr> m_header;
    std::vector<RowPtr> m_body;
    PdfTableBorders m_borders;
    bool m_repeatHeader;
};

}  // namespace

// The list of widths sets the number of columns; extra cells in a row are not laid out.
PdfTable::PdfTable(QList<PdfWidth> columns) : m_columns(std::move(columns)) {}

PdfTable& PdfTable::borders(const PdfTableBorders& borders) {
    m_borders = borders;
    return *this;
}

PdfTable& PdfTable::cellPadding(const QMarginsF& padding) {
    m_padding = padding;
    return *this;
}

PdfTable& PdfTable::cellPadding(qreal horizontal, qreal vertical) {
    // The same horizontal padding goes left and right, the same vertical padding top and bottom.
    return cellPadding(QMarginsF(horizontal, vertical, horizontal, vertical));
}

PdfTable& PdfTable::alignments(QList<Qt::Alignment> alignments) {
    m_alignments = std::move(alignments);
    return *this;
}

PdfTable& PdfTable::spanFullWidth(bool value) {
    m_spanFullWidth = value;
    return *this;
}

PdfTable& PdfTable::repeatHeader(bool value) {
    m_repeatHeader = value;
    return *this;
}

PdfTable& PdfTable::addHeaderRow(PdfTableRow row) {
    m_headerRows.append(std::move(row));
    return *this;
}

PdfTable& PdfTable::addRow(PdfTableRow row) {
    m_rows.append(std::move(row));
    return *this;
}

// One text cell per string, aligned as its column is.
PdfTableRow PdfTable::textRow(const QStringList& texts, const PdfTextStyle& style) const {
    PdfTableRow row;
    for (int column = 0; column < texts.size(); ++column) {
        row.add(PdfText(texts[column], style).align(alignmentOf(column)));
    }
    return row;
}

Qt::Alignment PdfTable::alignmentOf(int column) const {
    // Columns beyond the list of alignments are aligned to the left and top.
    return column < m_alignments.size() ? m_alignments[column] : Qt::AlignLeft | Qt::AlignTop;
}

QMarginsF PdfTable::paddingOf(const PdfTableRow& row) const {
    // A row's own padding, when set, replaces the table's.
    return row.cellPadding().value_or(m_padding);
}

// The widest natural width of any cell in the column, header rows included, plus that row's left
// and right padding. Missing or null cells are skipped; 0 when the column has none.
qreal PdfTable::naturalColumnWidth(const PdfLayoutContext& context, int column) const {
    qreal widest = 0;
    for (const QList<PdfTableRow>* rows : {&m_headerRows, &m_rows}) {
        for (const PdfTableRow& row : *rows) {
            if (column < row.cells().size() && row.cells()[column]) {
                const QMarginsF padding = paddingOf(row);
                widest = std::max(widest, row.cells()[column]->naturalWidth(context) +
                                              padding.left() + padding.right());
            }
        }
    }
    return widest;
}

// Fixed columns keep their width; natural columns scale by one factor; weighted columns share what
// is left. Example: maxWidth 500, fixed 100, natural 150, weights 1 and 3: room 400, free 250,
// giving 62.5 and 187.5. A natural of 500 would scale by 0.8 and leave 0 for the weighted columns.
QList<qreal> PdfTable::columnWidths(const PdfLayoutContext& context, qreal maxWidth) const {
    QList<qreal> widths(m_columns.size(), 0);
    qreal fixedTotal = 0;
    qreal naturalTotal = 0;
    qreal weightTotal = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        const PdfWidth& width = m_columns[column];
        switch (width.kind()) {
            case PdfWidth::Kind::fixed:
                widths[column] = width.value();
                fixedTotal += width.value();
                break;
            case PdfWidth::Kind::natural:
                widths[column] = naturalColumnWidth(context, column);
                naturalTotal += widths[column];
                break;
            case PdfWidth::Kind::flex:
                // Weights count only when there is a width to share; without one, a weighted
                // column is as wide as its natural width.
                if (maxWidth < unlimited) {
                    weightTotal += width.value();
                } else {
                    widths[column] = naturalColumnWidth(context, column);
                }
                break;
        }
    }
    if (!(maxWidth < unlimited)) {
        return widths;
    }
    const qreal room = std::max<qreal>(0, maxWidth - fixedTotal);
    qreal naturalScale = 1.0;
    if (naturalTotal > room) {
        naturalScale = room / naturalTotal;
    } else if (weightTotal == 0 && m_spanFullWidth && naturalTotal > 0) {
        naturalScale = room / naturalTotal;
    }
    const qreal free = std::max<qreal>(0, room - naturalTotal * naturalScale);
    for (int column = 0; column < m_columns.size(); ++column) {
        const PdfWidth& width = m_columns[column];
        if (width.kind() == PdfWidth::Kind::natural) {
            widths[column] *= naturalScale;
        } else if (width.kind() == PdfWidth::Kind::flex && weightTotal > 0) {
            widths[column] = free * width.value() / weightTotal;
        }
    }
    return widths;
}

qreal PdfTable::naturalWidth(const PdfLayoutContext& context) const {
    // The natural width is the sum of the columns with no width limit.
    const QList<qreal> widths = columnWidths(context, unlimited);
    return std::accumulate(widths.begin(), widths.end(), qreal(0));
}

// The height limit is not used; rows are laid out to their full height and cut later by splitting.
PdfLayoutPtr PdfTable::layout(const PdfLayoutContext& context, qreal maxWidth, qreal) const {
    const QList<qreal> columnWidthList = columnWidths(context, maxWidth);
    const std::vector<qreal> widths(columnWidthList.begin(), columnWidthList.end());

    auto layoutRow = [&](const PdfTableRow& row) {
        const QMarginsF padding = paddingOf(row);
        const qreal verticalPadding = padding.top() + padding.bottom();
        // A fixed-height row limits its contents to that height less the vertical padding, at
        // least 0.
        const qreal heightLimit =
            row.fixed() ? std::max<qreal>(0, *row.fixed() - verticalPadding) : unlimited;
        std::vector<PdfLayoutPtr> contents(widths.size());
        // A row is never shorter than its minimum height or its own vertical padding, even when it
        // has no cells.
        qreal height = std::max(row.minimumHeight(), verticalPadding);
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const int index = static_cast<int>(column);
            if (index >= row.cells().size() || !row.cells()[index]) {
                continue;
            }
            const qreal innerWidth =
                std::max<qreal>(0, widths[column] - padding.left() - padding.right());
            contents[column] = row.cells()[index]->layout(context, innerWidth, heightLimit);
            height = std::max(height, contents[column]->height() + verticalPadding);
        }
        // A fixed height replaces the measured one, even when the contents need more; they are
        // then clipped below.
        if (row.fixed()) {
            height = *row.fixed();
        }

        auto result = std::make_shared<RowLayout>();
        result->height = height;
        result->fill = row.fillColor();
        result->paddingTop = padding.top();
        result->paddingBottom = padding.bottom();
        qreal x = 0;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const PdfLayoutPtr& content = contents[column];
            if (content) {
                const Qt::Alignment alignment = alignmentOf(static_cast<int>(column));
                const qreal innerWidth = widths[column] - padding.left() - padding.right();
                const qreal innerHeight = height - verticalPadding;
                // Negative free space means the content overflows its cell; the offset then uses
                // no shift, and the cell is clipped.
                const qreal freeWidth = innerWidth - content->width();
                const qreal freeHeight = innerHeight - content->height();
                // Example: column at x 100, 80 wide, padding 4 each side, content 40 wide: inner
                // width 72, free 32, so the content starts at 104 plus 32 times the alignment's
                // horizontal share.
                const QPointF offset(
                    x + padding.left() +
                        std::max<qreal>(0, freeWidth) * pdfHorizontalShare(alignment),
                    padding.top() + std::max<qreal>(0, freeHeight) * pdfVerticalShare(alignment));
                // The box covers the whole cell, padding included, and is what a clipped cell is
                // cut to.
                const QRectF box(x, 0, widths[column], height);
                const bool clip = freeWidth < -tolerance || freeHeight < -tolerance;
                result->cells.push_back({content, offset, box, clip});
            }
            // x moves on for empty cells too, so later cells stay in their columns.
            x += widths[column];
        }
        return RowPtr(result);
    };

    // Header rows and body rows are laid out alike, at the same column widths.
    std::vector<RowPtr> header;
    for (const PdfTableRow& row : m_headerRows) {
        header.push_back(layoutRow(row));
    }
    std::vector<RowPtr> body;
    for (const PdfTableRow& row : m_rows) {
        body.push_back(layoutRow(row));
    }
    return std::make_shared<TableLayout>(widths, std::move(header), std::move(body), m_borders,
                                         m_repeatHeader);
}

}  // namespace nivora
