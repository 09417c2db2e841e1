/*
 * Paints the grid's header row from the grid's own column shapes and spans, so each label stands
 * over its cells even in a list scrolled sideways; the header keeps no state beyond the grid it
 * reads.
 */
#include "core/widgets/grid_header.h"

#include "core/theme/app_theme.h"
#include "core/widgets/data_grid_view.h"

#include <QFontMetricsF>
#include <QPainter>

namespace nivora {

// The grid is held const, but a Qt parent must not be, so the header becomes the grid's child this
// way and is deleted with it.
GridHeader::GridHeader(const DataGridView& grid)
    : QWidget(const_cast<DataGridView*>(&grid)), m_grid(grid) {
    setFixedHeight(DataGridView::headerHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridHeader::sizeHint() const {
    return {100, DataGridView::headerHeight};
}

void GridHeader::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    QPainter painter(this);
    const QFont font = DataGridView::headerFont();
    painter.setFont(font);
    painter.setPen(colors.textSecondary);
    const QFontMetricsF metrics(font);

    // The labels move with a list scrolled sideways; the divider stays full width.
    painter.save();
    painter.translate(-m_grid.horizontalOffset(), 0);
    // The same spans the cells are placed by, taken at the grid's content width, so labels and
    // cells line up.
    const QList<QPair<int, int>> spans = m_grid.columnSpans(m_grid.contentWidth());
    for (int column = 0; column < m_grid.columnCount(); ++column) {
        const auto [x, width] = spans.at(column);
        // Inset by the cell padding on both sides, and one pixel short of the bottom so no label
        // runs over the divider.
        const QRectF box(x + DataGridView::cellPadding, 0, width - 2 * DataGridView::cellPadding,
                         height() - 1);
        // A span no wider than both paddings leaves no room for a label.
        if (box.width() <= 0) {
            continue;
        }
        const GridColumnShape& shape = m_grid.column(column);
        painter.drawText(box, (shape.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         metrics.elidedText(shape.label, Qt::ElideRight, box.width()));
    }
    painter.restore();
    painter.setPen(colors.divider);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace nivora
