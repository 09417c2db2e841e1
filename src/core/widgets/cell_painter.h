#pragma once

#include "core/theme/app_theme.h"
#include "core/widgets/grid_cell.h"

#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace nivora {

// Lays out and paints the runs of one grid cell inside a box: the lines stacked and centred
// vertically, each line at the left of the box (or the right for numbers), and the runs cut
// to fit when the box is too narrow: texts first, with an ellipsis, then pills; buttons keep
// their size. Painting, clicking and tooltips all use the same placement.
class CellPainter {
public:
    struct Placed {
        int line = 0;
        int index = 0;  // of the run within its line
        QRectF rect;
        QString shown;  // the text as drawn, with the ellipsis when cut
    };

    CellPainter() = delete;

    static QList<Placed> place(const GridCell& cell, const QRectF& box, bool alignRight,
                               const AppTheme& theme);
    // The width the line takes uncut.
    static qreal naturalWidth(const QList<CellRun>& line, const AppTheme& theme);

    // `pointer` is where the mouse is (for the hover look of buttons), `pressed` whether its
    // button is held down.
    static void paint(QPainter& painter, const GridCell& cell, const QList<Placed>& placed,
                      const AppTheme& theme, std::optional<QPointF> pointer = std::nullopt,
                      bool pressed = false);

    // The placed run under `point`, or null.
    static const Placed* at(const QList<Placed>& placed, const QPointF& point);
    static const CellRun& runOf(const GridCell& cell, const Placed& placed) {
        return cell.lines.at(placed.line).at(placed.index);
    }
};

}  // namespace nivora
