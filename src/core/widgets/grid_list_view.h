#pragma once

#include "core/widgets/cell_painter.h"
#include "core/widgets/grid_cell.h"

#include <QListView>

#include <optional>

namespace nivora {

class DataGridView;

// The scrolling list of a data grid. It turns clicks into taps on rows or presses of the
// small buttons painted in cells, Enter and Space into taps on the focused row, and shows the
// tooltip of what is under the mouse. Rows are focusable and hover only when they can be
// tapped.
class GridListView : public QListView {
    Q_OBJECT

public:
    explicit GridListView(DataGridView& grid);

    void setTappable(bool tappable);
    bool isTappable() const { return m_tappable; }
    // Lays the lines out now, and drops the layout a new set of lines asked for later: a list
    // laid out twice is painted twice.
    void layOutNow();

    // Where the mouse is over the list, for the hover look of buttons.
    std::optional<QPoint> pointer() const { return m_pointer; }
    bool isButtonPressed() const { return m_pressedButton.has_value(); }
    bool showsFocusOn(const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A button painted in a cell: its line, the cell in that line, the run in the cell.
    struct ButtonKey {
        int line = -1;
        int cell = -1;
        int lineOfRun = -1;
        int run = -1;
        bool operator==(const ButtonKey&) const = default;
    };

    // The cell under a point, and the run in it under the point if any.
    struct Hit {
        int line = -1;
        int cell = -1;
        GridCell content;
        std::optional<CellPainter::Placed> run;
    };

    std::optional<Hit> hitAt(const QPoint& point) const;
    // A hit on an enabled button, or nothing.
    std::optional<Hit> buttonAt(const QPoint& point) const;
    static ButtonKey keyOf(const Hit& hit);
    QString toolTipAt(const QPoint& point) const;
    void updateLineAt(const std::optional<QPoint>& point);

    DataGridView& m_grid;
    bool m_tappable = false;
    bool m_keyboardFocus = false;
    std::optional<QPoint> m_pointer;
    std::optional<ButtonKey> m_pressedButton;
    int m_pressedLine = -1;
};

}  // namespace nivora
