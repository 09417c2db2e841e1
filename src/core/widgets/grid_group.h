#pragma once

#include "core/widgets/grid_cell.h"

#include <QList>
#include <QString>

namespace nivora {

// A titled group of rows in a DataGrid of T: a heading line with the label and, at its right,
// the trailing content (a month's totals, a status and a few action buttons), then the rows.
template <typename T>
struct GridGroup {
    QString label;
    QList<T> rows;
    GridCell trailing;
};

}  // namespace nivora
