#pragma once

#include "core/widgets/data_grid_view.h"
#include "core/widgets/grid_column.h"
#include "core/widgets/grid_group.h"

#include <QColor>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace nivora {

// The program's one table: a fixed header over a scrolling list of rows of T, optionally in
// titled groups, with row taps, a selection mark and per-row tints. Callers sort and filter
// the rows; the grid neither sorts nor edits. Cells are built from the columns only for the
// lines in view, so long lists scroll without delay.
//
//     auto* grid = new DataGrid<Student>(this);
//     grid->setColumns({
//         GridColumn<Student>::fixed("Roll", 56, [](const Student& s) {
//             return GridCell::text(s.rollText()); }),
//         GridColumn<Student>::flexible("Name", 3, [](const Student& s) {
//             return GridCell::twoLines({CellRun::text(s.fullName)}, s.fatherName); }),
//     });
//     grid->setRowHeight(40);
//     grid->setOnTap([this](const Student& s) { select(s.id); });
//     grid->setRows(students);
template <typename T>
class DataGrid : public DataGridView {
public:
    explicit DataGrid(QWidget* parent = nullptr) : DataGridView(parent) {}

    void setColumns(QList<GridColumn<T>> columns) {
        m_columns = std::move(columns);
        QList<GridColumnShape> shapes;
        for (const GridColumn<T>& column : m_columns) {
            shapes.append({column.label, column.width, column.flex, column.numeric,
                           column.givesWay, column.leastWidth});
        }
        setColumnShapes(std::move(shapes));
    }

    void setRows(QList<T> rows) {
        m_rows = std::move(rows);
        rebuild();
    }

    // With groups the list shows them instead of the plain rows; the plain rows then only
    // decide whether the grid counts as empty.
    void setGroups(std::optional<QList<GridGroup<T>>> groups) {
        if (!m_groups && !groups) {
            return;
        }
        m_groups = std::move(groups);
        rebuild();
    }

    // Both at once, laid out once: a list of thousands of rows is not laid out twice.
    void setRows(QList<T> rows, std::optional<QList<GridGroup<T>>> groups) {
        m_rows = std::move(rows);
        m_groups = std::move(groups);
        rebuild();
    }

    // Without a tap action the rows are inert: no hover, no focus.
    void setOnTap(std::function<void(const T&)> onTap) {
        m_onTap = std::move(onTap);
        tappableChanged();
    }

    void setIsSelected(std::function<bool(const T&)> isSelected) {
        m_isSelected = std::move(isSelected);
        refresh();
    }

    void setRowColor(std::function<std::optional<QColor>(const T&)> rowColor) {
        m_rowColor = std::move(rowColor);
        refresh();
    }

    const QList<GridColumn<T>>& columns() const { return m_columns; }
    const QList<T>& rows() const { return m_rows; }

    // The row a line shows (a line that is not a heading).
    const T& rowAt(int lineIndex) const { return rowOf(line(lineIndex)); }

private:
    const T& rowOf(const Line& shown) const {
        if (shown.group < 0) {
            return m_rows.at(shown.row);
        }
        return m_groups->at(shown.group).rows.at(shown.row);
    }

    void rebuild() {
        std::vector<Line> lines;
        if (m_groups) {
            for (int group = 0; group < m_groups->size(); ++group) {
                lines.push_back({true, group, -1});
                for (int row = 0; row < m_groups->at(group).rows.size(); ++row) {
                    lines.push_back({false, group, row});
                }
            }
        } else {
            lines.reserve(static_cast<size_t>(m_rows.size()));
            for (int row = 0; row < m_rows.size(); ++row) {
                lines.push_back({false, -1, row});
            }
        }
        setLines(std::move(lines), m_rows.isEmpty());
    }

    GridCell cellFor(const Line& shown, int column) const override {
        const auto& build = m_columns.at(column).cell;
        return build ? build(rowOf(shown)) : GridCell();
    }

    QString headingLabelFor(int group) const override { return m_groups->at(group).label; }

    QStringList headingShorterLabelsFor(int group) const override {
        return m_groups->at(group).shorterLabels;
    }

    GridCell headingTrailingFor(int group) const override { return m_groups->at(group).trailing; }

    bool selectedFor(const Line& shown) const override {
        return m_isSelected && m_isSelected(rowOf(shown));
    }

    std::optional<QColor> tintFor(const Line& shown) const override {
        return m_rowColor ? m_rowColor(rowOf(shown)) : std::nullopt;
    }

    bool hasTap() const override { return static_cast<bool>(m_onTap); }

    void tap(const Line& shown) override {
        // The action may replace the rows, so it gets its own copy of the row and the action.
        const T row = rowOf(shown);
        const auto onTap = m_onTap;
        onTap(row);
    }

    QList<GridColumn<T>> m_columns;
    QList<T> m_rows;
    std::optional<QList<GridGroup<T>>> m_groups;
    std::function<void(const T&)> m_onTap;
    std::function<bool(const T&)> m_isSelected;
    std::function<std::optional<QColor>(const T&)> m_rowColor;
};

}  // namespace nivora
