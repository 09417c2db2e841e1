#pragma once

#include "core/widgets/grid_cell.h"

#include <QString>

#include <functional>
#include <optional>

namespace nivora {

// One column of a DataGrid of T: its header label, the cell it shows for a row, and its width:
// `width` fixed pixels, or else `flex` shares of the width the fixed columns leave. A numeric
// column puts its label and cells at the right. A column with a least width goes no narrower:
// in a grid too narrow for every column a fixed one gives up the room it has to spare first,
// then a column that gives way is left out, and a flexible one is never given less than its
// least, the list scrolling sideways instead (see DataGridView::columnSpans).
template <typename T>
struct GridColumn {
    QString label;
    std::function<GridCell(const T&)> cell;
    std::optional<int> width;
    int flex = 1;
    bool numeric = false;
    int givesWay = 0;
    int leastWidth = 0;
    int wholeWidth = 0;

    static GridColumn fixed(const QString& label, int width, std::function<GridCell(const T&)> cell,
                            bool numeric = false) {
        return GridColumn{label, std::move(cell), width, 1, numeric};
    }
    static GridColumn flexible(const QString& label, int flex,
                               std::function<GridCell(const T&)> cell, bool numeric = false) {
        return GridColumn{label, std::move(cell), std::nullopt, flex, numeric};
    }
    // The same column, left out of a narrow grid: the column with the lowest `order` first.
    GridColumn givingWay(int order) && {
        givesWay = order;
        return std::move(*this);
    }
    // The same column, never narrower than `least`: what its content needs whole. A fixed
    // column narrows down to it in a narrow grid before any column is left out, and one whose
    // width falls short of it takes it.
    GridColumn atLeast(int least) && {
        leastWidth = least;
        return std::move(*this);
    }
    // The same flexible column, whole at `whole`: in a grid without room for every column
    // whole, it is given that before the columns that need more to be whole, and cut with an
    // ellipsis only when the room runs out first.
    GridColumn wholeAt(int whole) && {
        wholeWidth = whole;
        return std::move(*this);
    }
};

}  // namespace nivora
