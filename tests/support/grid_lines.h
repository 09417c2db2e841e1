#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/data_grid_view.h"
#include "core/widgets/grid_list_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>

namespace nivora::testing {

// What one line of a data grid says, cell by cell, as the grid paints it: the texts of its
// runs joined, a button by its caption, an icon button by its tooltip. A group heading reads
// as its label, then its trailing content.
inline QStringList lineTexts(const DataGridView& grid, int line) {
    const auto textOf = [](const GridCell& cell) {
        QStringList lines;
        for (const QList<CellRun>& runs : cell.lines) {
            QString text;
            for (const CellRun& run : runs) {
                const bool iconOnly = run.kind == CellRun::Kind::icon ||
                                      (run.isButton() && run.look == CellRun::ButtonLook::icon);
                text += iconOnly ? QLatin1Char('[') + run.toolTip + QLatin1Char(']') : run.content;
            }
            lines << text;
        }
        return lines.join(QLatin1Char('\n'));
    };
    if (grid.line(line).heading) {
        return {grid.headingLabelAt(line), textOf(grid.headingTrailingAt(line))};
    }
    QStringList cells;
    for (int column = 0; column < grid.columnCount(); ++column) {
        cells << textOf(grid.cellAt(line, column));
    }
    return cells;
}

// Every line of the grid, top to bottom.
inline QList<QStringList> gridTexts(const DataGridView& grid) {
    QList<QStringList> lines;
    for (int line = 0; line < grid.lineCount(); ++line) {
        lines << lineTexts(grid, line);
    }
    return lines;
}

// Clicks the button of the line whose name (its caption, or an icon button's tooltip) or
// tooltip is `name`, as the grid places it, after scrolling the line into view.
inline void clickButton(DataGridView& grid, int line, const QString& name) {
    GridListView& list = *grid.listView();
    const QModelIndex index = list.model()->index(line, 0);
    list.scrollTo(index);
    QApplication::processEvents();
    const QRect lineRect = list.visualRect(index);
    for (const DataGridView::PlacedCell& cell : grid.cellsOfLine(lineRect, line)) {
        for (const CellPainter::Placed& placed :
             CellPainter::place(cell.cell, cell.box, cell.alignRight, AppTheme::current())) {
            const CellRun& run = CellPainter::runOf(cell.cell, placed);
            if (run.isButton() && (run.name == name || run.toolTip == name)) {
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                  placed.rect.center().toPoint());
                return;
            }
        }
    }
    ADD_FAILURE() << "no button " << name.toStdString() << " on line " << line;
}

}  // namespace nivora::testing
