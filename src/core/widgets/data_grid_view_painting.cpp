/*
 * Paints the grid's lines for the delegate: paintLine sends a heading line to paintHeading and any
 * other line to paintRow. A row gets its background first (selection, or tint and then hover),
 * then a faded rule along its bottom pixel row, then each placed cell clipped to its own box, and
 * last the focus ring so it sits above the cells. A heading fills with the secondary colour, draws
 * its label fitted to the room left of its trailing content, then that content.
 * headingLabelShownAt measures the same label box on a line of the current line width, so it
 * reports the label as painting would show it.
 */
#include "core/widgets/data_grid_view.h"

#include "core/widgets/cell_painter.h"
#include "core/widgets/theme_color.h"

#include <QFontMetricsF>
#include <QPainter>

namespace nivora {

namespace {

// The accent's opacity behind a selected row; the bar at the row's left edge uses the accent at
// full strength.
constexpr qreal selectionOpacity = 0.12;
// Rows fade the divider colour to this; headings draw it at full strength, so group boundaries
// read stronger.
constexpr qreal rowDividerOpacity = 0.4;
// Pixels kept between the right end of a heading's label and the left of its trailing content.
constexpr int trailingGap = 8;

}  // namespace

void DataGridView::paintLine(QPainter& painter, const QRect& rect, int lineIndex, bool hovered,
                             bool focused, std::optional<QPointF> pointer, bool pressed) const {
    if (line(lineIndex).heading) {
        paintHeading(painter, rect, lineIndex, pointer, pressed);
    } else {
        paintRow(painter, rect, lineIndex, hovered, focused, pointer, pressed);
    }
}

void DataGridView::paintRow(QPainter& painter, const QRect& rect, int lineIndex, bool hovered,
                            bool focused, std::optional<QPointF> pointer, bool pressed) const {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    painter.save();
    // Selection takes precedence: a selected row shows neither its tint nor the hover fill.
    if (isSelectedAt(lineIndex)) {
        painter.fillRect(rect, withOpacity(colors.accent, selectionOpacity));
        painter.fillRect(QRect(rect.left(), rect.top(), selectionBarWidth, rect.height()),
                         colors.accent);
    } else {
        if (const auto tint = tintAt(lineIndex)) {
            painter.fillRect(rect, *tint);
        }
        // Hover marks a row only when a tap action exists, and is laid over any tint so both show.
        if (hovered && isTappable()) {
            painter.fillRect(rect, colors.hoverFill);
        }
    }
    // A filled rectangle rather than a drawn line: the same pixels, without the stroker.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                     fadedColor(colors.divider, rowDividerOpacity));

    for (const PlacedCell& placed : cellsOfLine(rect, lineIndex)) {
        // Columns left out span no width, so their cells are skipped here, as are empty cells.
        if (placed.box.width() <= 0 || placed.cell.isEmpty()) {
            continue;
        }
        painter.save();
        // Each cell is clipped to its box, widened by one pixel on the right, so long content
        // cannot spill into the next column; the save and restore around it keep one cell's clip
        // from reaching the next.
        painter.setClipRect(placed.box.adjusted(0, 0, 1, 0));
        CellPainter::paint(painter, placed.cell,
                           CellPainter::place(placed.cell, placed.box, placed.alignRight, theme),
                           theme, pointer, pressed);
        painter.restore();
    }

    // The ring is inset 1.5 pixels so the 1.5-pixel pen stays inside the line, and 2 at the bottom
    // to clear the divider: in a 40-pixel line it runs from y 1.5 to 38, leaving the rule at y 39
    // visible.
    if (focused) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colors.text, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, -2), 3, 3);
    }
    painter.restore();
}

void DataGridView::paintHeading(QPainter& painter, const QRect& rect, int lineIndex,
                                std::optional<QPointF> pointer, bool pressed) const {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    painter.save();
    painter.fillRect(rect, colors.secondaryFill);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), colors.divider);

    const QList<PlacedCell> cells = cellsOfLine(rect, lineIndex);
    // For a heading, the first placed cell is its trailing content; its box decides where the
    // label must stop.
    const PlacedCell& trailing = cells.first();
    const QRectF labelBox = headingLabelBox(rect, trailing);
    painter.setFont(theme.font(TextStyle::bodyStrong));
    painter.setPen(colors.text);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
                     fittedHeadingLabel(lineIndex, labelBox.width()));
    // Trailing content is always placed aligned right.
    if (!trailing.cell.isEmpty()) {
        CellPainter::paint(painter, trailing.cell,
                           CellPainter::place(trailing.cell, trailing.box, true, theme), theme,
                           pointer, pressed);
    }
    painter.restore();
}

QRectF DataGridView::headingLabelBox(const QRect& rect, const PlacedCell& trailing) const {
    const qreal labelRight = trailing.box.width() > 0 ? trailing.box.left() - trailingGap
                                                      : rect.right() + 1 - cellPadding;
    return QRectF(rect.left() + cellPadding, rect.top(),
                  qMax<qreal>(0, labelRight - rect.left() - cellPadding), rect.height() - 1);
}

// Tries the full label, then each shorter one in order, returning the first that fits; when none
// fits, the last one tried (the full label if there are no shorter ones) is elided on the right.
QString DataGridView::fittedHeadingLabel(int lineIndex, qreal width) const {
    const Line& shown = line(lineIndex);
    const QFontMetricsF metrics(AppTheme::current().font(TextStyle::bodyStrong));
    QString label = headingLabelFor(shown.group);
    if (metrics.horizontalAdvance(label) <= width) {
        return label;
    }
    for (const QString& shorter : headingShorterLabelsFor(shown.group)) {
        label = shorter;
        if (metrics.horizontalAdvance(label) <= width) {
            return label;
        }
    }
    return metrics.elidedText(label, Qt::ElideRight, width);
}

QString DataGridView::headingLabelShownAt(int lineIndex) const {
    // Rows have no heading label and give an empty string.
    if (!line(lineIndex).heading) {
        return {};
    }
    // Measured on a line at the origin, lineWidth() wide and a heading tall; only its width
    // decides which label fits.
    const QRect rect(0, 0, lineWidth(), m_groupHeadingHeight);
    return fittedHeadingLabel(lineIndex,
                              headingLabelBox(rect, cellsOfLine(rect, lineIndex).first()).width());
}

}  // namespace nivora
