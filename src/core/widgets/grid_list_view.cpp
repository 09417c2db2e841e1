/*
 * Turns the pointer and keys over a grid's list into row taps and button presses, and answers
 * tooltip requests. hitAt finds the cell and run under a point, and buttonAt, toolTipAt and the
 * mouse handlers all go through it. A press is remembered (as a ButtonKey or a line) and acts only
 * when the release lands on the same thing; the pointer and pressed state stay readable for the
 * hover and pressed looks.
 */
#include "core/widgets/grid_list_view.h"

#include "core/widgets/cell_painter.h"
#include "core/widgets/data_grid_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

namespace nivora {

GridListView::GridListView(DataGridView& grid) : QListView(&grid), m_grid(grid) {
    // Rows are never selected or edited: taps are handled by the mouse and key handlers below.
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover, true);
    // With no fill and a transparent base, whatever lies behind the list shows between and under
    // the painted lines.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
    setLayoutMode(QListView::SinglePass);
    setResizeMode(QListView::Adjust);
    verticalScrollBar()->setSingleStep(24);
}

void GridListView::setTappable(bool tappable) {
    m_tappable = tappable;
    // Only a tappable list takes focus and shows the pointing hand; the viewport repaints so the
    // focus and hover looks follow at once.
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    viewport()->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

void GridListView::layOutNow() {
    scheduleDelayedItemsLayout();
    executeDelayedItemsLayout();
}

bool GridListView::showsFocusOn(const QModelIndex& index) const {
    // Keyboard focus only: a mouse press clears m_keyboardFocus, so a clicked row shows no focus
    // mark while a row reached by the keys does.
    return m_tappable && m_keyboardFocus && hasFocus() && index == currentIndex();
}

std::optional<GridListView::Hit> GridListView::hitAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    if (!index.isValid()) {
        return std::nullopt;
    }
    const QList<DataGridView::PlacedCell> cells =
        m_grid.cellsOfLine(visualRect(index), index.row());
    for (qsizetype cell = 0; cell < cells.size(); ++cell) {
        const DataGridView::PlacedCell& placedCell = cells.at(cell);
        if (!placedCell.box.contains(point)) {
            continue;
        }
        // A point inside a cell but between its runs is still a hit, with no run.
        Hit hit{index.row(), static_cast<int>(cell), placedCell.cell, std::nullopt};
        const QList<CellPainter::Placed> placed = CellPainter::place(
            placedCell.cell, placedCell.box, placedCell.alignRight, AppTheme::current());
        if (const CellPainter::Placed* run = CellPainter::at(placed, point)) {
            hit.run = *run;
        }
        return hit;
    }
    return std::nullopt;
}

std::optional<GridListView::Hit> GridListView::buttonAt(const QPoint& point) const {
    std::optional<Hit> hit = hitAt(point);
    if (hit && hit->run) {
        const CellRun& run = CellPainter::runOf(hit->content, *hit->run);
        if (run.isButton() && run.enabled) {
            return hit;
        }
    }
    return std::nullopt;
}

QString GridListView::toolTipAt(const QPoint& point) const {
    const std::optional<Hit> hit = hitAt(point);
    if (!hit) {
        return {};
    }
    // A run's own tooltip comes first, then the whole text of a run shown cut when the cell has no
    // tooltip (a run "Northern accounts" shown as "Northern acc…" tells its full name), then the
    // cell's tooltip, which may be empty.
    if (hit->run) {
        const CellRun& run = CellPainter::runOf(hit->content, *hit->run);
        if (!run.toolTip.isEmpty()) {
            return run.toolTip;
        }
        // A cut text tells its whole self.
        if (hit->run->shown != run.content && !run.content.isEmpty() &&
            hit->content.toolTip.isEmpty()) {
            return run.content;
        }
    }
    return hit->content.toolTip;
}

GridListView::ButtonKey GridListView::keyOf(const Hit& hit) {
    return {hit.line, hit.cell, hit.run ? hit.run->line : -1, hit.run ? hit.run->index : -1};
}

void GridListView::mousePressEvent(QMouseEvent* event) {
    // Any press ends keyboard focus and forgets an earlier press, so a press whose release went
    // elsewhere leaves nothing behind.
    m_keyboardFocus = false;
    const QPoint point = event->position().toPoint();
    m_pressedLine = -1;
    m_pressedButton.reset();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A button wins over the row: pressing it neither taps nor focuses the line, and the line
    // repaints to show the pressed look.
    if (const auto button = buttonAt(point)) {
        m_pressedButton = keyOf(*button);
        updateLineAt(point);
        return;
    }
    const QModelIndex index = indexAt(point);
    // Heading lines cannot be tapped; a tappable row becomes current and takes focus now, but the
    // tap waits for the release.
    if (m_tappable && index.isValid() && !m_grid.line(index.row()).heading) {
        m_pressedLine = index.row();
        setCurrentIndex(index);
        setFocus(Qt::MouseFocusReason);
    }
}

void GridListView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The pressed state is copied and cleared before anything runs, and the line repainted, so
    // even a non-left or missed release leaves the list unpressed.
    const auto pressedButton = m_pressedButton;
    const int pressedLine = m_pressedLine;
    m_pressedButton.reset();
    m_pressedLine = -1;
    updateLineAt(point);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (pressedButton) {
        const std::optional<Hit> released = buttonAt(point);
        // Pressing a button and releasing off it, or over another button, cancels: no action runs.
        if (!released || keyOf(*released) != pressedButton) {
            return;
        }
        // The action may replace the rows; it runs from its own copy.
        const std::function<void()> action =
            CellPainter::runOf(released->content, *released->run).onClick;
        if (action) {
            action();
        }
        return;
    }
    const QModelIndex index = indexAt(point);
    // A tap needs the release on the line that was pressed; dragging to another row cancels it.
    if (pressedLine >= 0 && index.isValid() && index.row() == pressedLine) {
        m_grid.tapAt(pressedLine);
    }
}

void GridListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is two clicks; the second press starts a click of its own.
    mousePressEvent(event);
}

void GridListView::mouseMoveEvent(QMouseEvent* event) {
    // Both the line the pointer left and the one it entered repaint, so the hover look moves
    // without repainting the whole list.
    const std::optional<QPoint> before = m_pointer;
    m_pointer = event->position().toPoint();
    updateLineAt(before);
    updateLineAt(m_pointer);
    const bool overButton = buttonAt(*m_pointer).has_value();
    viewport()->setCursor(overButton || m_tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GridListView::leaveEvent(QEvent* event) {
    const std::optional<QPoint> before = m_pointer;
    m_pointer.reset();
    updateLineAt(before);
    QListView::leaveEvent(event);
}

void GridListView::keyPressEvent(QKeyEvent* event) {
    if (!m_tappable) {
        event->ignore();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (currentIndex().isValid()) {
            m_grid.tapAt(currentIndex().row());
            return;
        }
    }
    // Any other key is navigation: the focus mark shows from here on and moves with the current
    // row.
    m_keyboardFocus = true;
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before) {
        viewport()->update();
    }
}

void GridListView::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    viewport()->update();
}

bool GridListView::viewportEvent(QEvent* event) {
    // Tips come from what is under the pointer, not from the model; the event is always taken, so
    // an empty tip hides any shown one.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport());
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

void GridListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The lines are as wide as the list, or as their columns need: a new width (a vertical
    // scroll bar coming or going, the window resized) lays them out again, which the list
    // does by itself only when its height changes. Stale lines would stand wider than the
    // list and scroll sideways, or narrower and leave the right-hand columns short.
    if (event->size().width() != event->oldSize().width()) {
        scheduleDelayedItemsLayout();
    }
    // Column widths follow the width, and the header follows the list.
    m_grid.listResized();
}

// Only the line under the point repaints; no point, or a point between lines, repaints nothing.
void GridListView::updateLineAt(const std::optional<QPoint>& point) {
    if (!point) {
        return;
    }
    const QModelIndex index = indexAt(*point);
    if (index.isValid()) {
        viewport()->update(visualRect(index));
    }
}

}  // namespace nivora
