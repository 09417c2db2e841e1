#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/data_grid_view.h"
#include "core/widgets/grid_list_view.h"

#include <gtest/gtest.h>

#include <QTest>

namespace nivora::testing {

// Clicks a grid's line with the mouse, as a person picks a row.
inline void clickGridLine(DataGridView& grid, int line) {
    GridListView* view = grid.listView();
    const QRect rect = view->visualRect(view->model()->index(line, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      rect.topLeft() + QPoint(rect.width() / 3, rect.height() / 2));
}

// Clicks the button of a grid line whose tooltip or name is `label`, where it is painted;
// false when the line has no such button.
inline bool clickGridButton(DataGridView& grid, int line, const QString& label) {
    GridListView* view = grid.listView();
    const QRect rect = view->visualRect(view->model()->index(line, 0));
    for (const DataGridView::PlacedCell& placed : grid.cellsOfLine(rect, line)) {
        const QList<CellPainter::Placed> runs =
            CellPainter::place(placed.cell, placed.box, placed.alignRight, AppTheme::current());
        for (const CellPainter::Placed& run : runs) {
            const CellRun& cellRun = CellPainter::runOf(placed.cell, run);
            if (cellRun.isButton() && (cellRun.toolTip == label || cellRun.name == label)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  run.rect.center().toPoint());
                return true;
            }
        }
    }
    ADD_FAILURE() << "no button " << label.toStdString() << " on line " << line;
    return false;
}

}  // namespace nivora::testing
