/*
 * Builds the content of one grid cell: the converting constructors wrap a run or a line as the
 * cell's only line, twoLines fills both lines, and withToolTip returns a changed copy, so a cell
 * can be built in a single expression.
 */
#include "core/widgets/grid_cell.h"

namespace nivora {

GridCell::GridCell(CellRun run) : lines({QList<CellRun>{std::move(run)}}) {}

GridCell::GridCell(QList<CellRun> line) : lines({std::move(line)}) {}

GridCell::GridCell(std::initializer_list<CellRun> line) : lines({QList<CellRun>(line)}) {}

GridCell GridCell::text(const QString& text, TextStyle style, ThemeColor color) {
    return GridCell(CellRun::text(text, style, color));
}

GridCell GridCell::twoLines(QList<CellRun> first, const QString& second) {
    return twoLines(std::move(first), QList<CellRun>{CellRun::text(second, TextStyle::caption,
                                                                   ThemeColor::textSecondary)});
}

GridCell GridCell::twoLines(QList<CellRun> first, QList<CellRun> second) {
    GridCell cell;
    cell.lines = {std::move(first), std::move(second)};
    return cell;
}

GridCell GridCell::withToolTip(const QString& newToolTip) const {
    // Works on a copy, so the cell it is called on keeps its own tooltip.
    GridCell cell = *this;
    cell.toolTip = newToolTip;
    return cell;
}

}  // namespace nivora
