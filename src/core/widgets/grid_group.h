#pragma once

#include "core/widgets/grid_cell.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nivora {

// A titled group of rows in a DataGrid of T: a heading line with the label and, at its right,
// the trailing content (a month's totals, a status and a few action buttons), then the rows.
// Where the label does not fit beside the trailing content, the first of the shorter labels
// that fits is shown instead, or else the last one cut with an ellipsis.
template <typename T>
struct GridGroup {
    QString label;
    QList<T> rows;
    GridCell trailing;
    QStringList shorterLabels{};
};

}  // namespace nivora
