#pragma once

#include "core/widgets/cell_run.h"

#include <QList>

namespace nivora {

// What one cell of a data grid shows: one or two lines of runs (a name, and under it a
// caption line), and a tooltip for the whole cell. A run's own tooltip wins over the cell's.
// Built from a single run or a single line without ceremony:
//     return CellRun::money(row.balance).withWeight(QFont::DemiBold);
struct GridCell {
    QList<QList<CellRun>> lines;
    QString toolTip;

    GridCell() = default;
    // Not explicit: a single run, or a single line of runs, is a whole cell.
    GridCell(CellRun run);
    GridCell(QList<CellRun> line);
    GridCell(std::initializer_list<CellRun> line);

    static GridCell text(const QString& text, TextStyle style = TextStyle::body,
                         ThemeColor color = ThemeColor::text);
    // A first line, and a second line in the caption style and the secondary colour.
    static GridCell twoLines(QList<CellRun> first, const QString& second);
    static GridCell twoLines(QList<CellRun> first, QList<CellRun> second);

    GridCell withToolTip(const QString& newToolTip) const;
    bool isEmpty() const { return lines.isEmpty(); }
};

}  // namespace nivora
