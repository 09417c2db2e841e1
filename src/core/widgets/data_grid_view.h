#pragma once

#include "core/widgets/grid_cell.h"
#include "core/widgets/grid_column_shape.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractListModel;
class QPainter;

namespace nivora {

class GridHeader;
class GridListView;

// The part of DataGrid that does not depend on the row type: the fixed header, the scrolling
// list of lines (group headings and rows) painted by a delegate, the column widths, the
// empty state, the marks of selection, tint and hover, and taps. DataGrid<T> supplies the
// cells, headings and tests for each line through the private virtual functions.
class DataGridView : public QWidget {
    Q_OBJECT

public:
    // One line of the list: a group's heading or a row (of a group, or of the plain rows when
    // group is -1).
    struct Line {
        bool heading = false;
        int group = -1;
        int row = -1;
    };

    static constexpr int headerHeight = 36;
    static constexpr int cellPadding = 10;
    static constexpr int selectionBarWidth = 3;
    // What a flexible column keeps before the fixed columns give up width.
    static constexpr int narrowestFlexibleColumn = 72;

    ~DataGridView() override;

    // The column labels' font.
    static QFont headerFont();

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    int groupHeadingHeight() const { return m_groupHeadingHeight; }
    void setGroupHeadingHeight(int height);
    // A grid of more columns than a narrow window has room for: each flexible column keeps
    // at least this width; where the columns still shown need more than the list has (the
    // fixed ones with a least width narrowed to it), the list scrolls sideways and the header
    // with it. 0, the default, scrolls sideways only for flexible columns with a least width
    // of their own.
    void setMinimumFlexWidth(int width);
    // Shown under the header when there are no rows; the grid takes ownership.
    void setEmpty(QWidget* empty);
    QWidget* emptyWidget() const { return m_empty; }
    bool isShowingEmpty() const;

    // Paints again: after the answers of the selection test or the tints have changed.
    void refresh();

    // What the grid shows, line by line (for the delegate, the header and tests).
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    const Line& line(int index) const { return m_lines.at(static_cast<size_t>(index)); }
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    const GridColumnShape& column(int index) const { return m_columns.at(index); }
    GridCell cellAt(int lineIndex, int column) const;
    QString headingLabelAt(int lineIndex) const;
    // The heading's label as the grid shows it at its width now: the label, a shorter one or
    // an elided one.
    QString headingLabelShownAt(int lineIndex) const;
    GridCell headingTrailingAt(int lineIndex) const;
    bool isSelectedAt(int lineIndex) const;
    std::optional<QColor> tintAt(int lineIndex) const;
    bool isTappable() const;
    void tapAt(int lineIndex);
    int lineHeight(int lineIndex) const;

    // The left edge and width of every column for a list `width` wide: fixed columns take
    // their pixels, the others share what is left by their flex, except that a flexible
    // column whose share would fall below its own least width takes that width and the others
    // share the rest; where what is left falls short of every flexible column whole, those
    // with a whole width are first given it, the one that needs the least more first, while
    // the width lasts. In a grid too narrow for every column (the fixed at their widths, each
    // flexible one at its least: its own least width, the minimum flexible width,
    // narrowestFlexibleColumn and its label's width), the fixed columns with a least width
    // first give up what they have to spare, in proportion; then the columns that give way
    // are left out, lowest order first, until the rest fit at their least; a column left out
    // spans no width. Where that still leaves a flexible column narrower than its least width
    // (or narrowestFlexibleColumn without one), the fixed columns shrink in proportion, so
    // every column stays inside the width.
    QList<QPair<int, int>> columnSpans(int width) const;
    int contentWidth() const;
    // The width of a line: the list's, or more where the columns need more.
    int lineWidth() const;
    // How far the list is scrolled sideways.
    int horizontalOffset() const;

    // Paints one line into `rect` (the delegate's work).
    void paintLine(QPainter& painter, const QRect& rect, int lineIndex, bool hovered, bool focused,
                   std::optional<QPointF> pointer, bool pressed) const;
    // The cells a line shows with their boxes (a row's cells, or a heading's trailing
    // content), for painting and for finding what the mouse is over.
    struct PlacedCell {
        GridCell cell;
        QRectF box;
        bool alignRight = false;
    };
    QList<PlacedCell> cellsOfLine(const QRect& lineRect, int lineIndex) const;

    GridListView* listView() const { return m_list; }
    // The list's width changed: the header's labels move with the columns.
    void listResized();

protected:
    explicit DataGridView(QWidget* parent = nullptr);

    void setColumnShapes(QList<GridColumnShape> columns);
    // A new set of lines; `noRows` decides whether the empty state shows.
    void setLines(std::vector<Line> lines, bool noRows);
    // After the tap action was set or removed.
    void tappableChanged();

private:
    virtual GridCell cellFor(const Line& line, int column) const = 0;
    virtual QString headingLabelFor(int group) const = 0;
    virtual QStringList headingShorterLabelsFor(int group) const = 0;
    virtual GridCell headingTrailingFor(int group) const = 0;
    virtual bool selectedFor(const Line& line) const = 0;
    virtual std::optional<QColor> tintFor(const Line& line) const = 0;
    virtual bool hasTap() const = 0;
    virtual void tap(const Line& line) = 0;

    void paintRow(QPainter& painter, const QRect& rect, int lineIndex, bool hovered, bool focused,
                  std::optional<QPointF> pointer, bool pressed) const;
    void paintHeading(QPainter& painter, const QRect& rect, int lineIndex,
                      std::optional<QPointF> pointer, bool pressed) const;
    // Where a heading's label stands in the line `rect`, left of its trailing content.
    QRectF headingLabelBox(const QRect& rect, const PlacedCell& trailing) const;
    // The heading's label, or the first shorter one, that fits `width`; else the last elided.
    QString fittedHeadingLabel(int lineIndex, qreal width) const;
    void showEmptyOrList();
    void relayout();
    // Which columns a list of `available` pixels shows.
    QList<bool> shownColumns(int available) const;
    // The narrowest a column goes: a fixed one its least width (its width when it has none),
    // a flexible one its least.
    int leastWidthOf(int column) const;
    // What the `shown` columns need: the fixed at their widths, or at their least when
    // `narrowed`; the flexible always at their least.
    int neededWidth(const QList<bool>& shown, bool narrowed) const;
    // The width of each fixed column shown in `available` pixels, after the narrowing ones
    // gave up what the flexible columns need.
    QList<int> fixedWidths(const QList<bool>& shown, int available) const;
    // Whether the lines may be wider than the list, and how wide the columns need them.
    bool scrollsSideways() const;
    // The sideways scroll bar, for the columns as they are now.
    void followNeededWidth();

    QList<GridColumnShape> m_columns;
    std::vector<Line> m_lines;
    bool m_noRows = true;
    int m_rowHeight = 40;
    int m_groupHeadingHeight = 34;
    int m_minimumFlexWidth = 0;
    // Each column's least width for the header font it was measured in.
    mutable QList<int> m_leastWidths;
    mutable QFont m_leastWidthsFont;
    GridHeader* m_header;
    GridListView* m_list;
    QAbstractListModel* m_model;
    QPointer<QWidget> m_empty;
};

}  // namespace nivora
