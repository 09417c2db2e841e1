#pragma once

#include "core/widgets/data_grid_view.h"

#include <QList>
#include <QStringList>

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
                text += iconOnly ? QLatin1Char('[') + run.toolTip + QLatin1Char(']')
                                 : run.content;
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

}  // namespace nivora::testing
