#include "core/widgets/data_grid_view.h"

#include "core/theme/app_theme.h"
#include "core/utils/least_shares.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/grid_header.h"
#include "core/widgets/grid_list_view.h"

#include <QAbstractListModel>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nivora {

namespace {

// One item per line; everything a line shows comes from the grid when it is painted, so a
// line costs nothing until it scrolls into view.
class GridLineModel : public QAbstractListModel {
public:
    GridLineModel(const DataGridView& grid, QObject* parent)
        : QAbstractListModel(parent), m_grid(grid) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : m_grid.lineCount();
    }

    QVariant data(const QModelIndex&, int) const override { return {}; }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || m_grid.line(index.row()).heading || !m_grid.isTappable()) {
            return Qt::NoItemFlags;
        }
        return Qt::ItemIsEnabled;
    }

    void reset(const std::function<void()>& change) {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    const DataGridView& m_grid;
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const DataGridView& grid, const GridListView& view, QObject* parent)
        : QStyledItemDelegate(parent), m_grid(grid), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {m_grid.lineWidth(), m_grid.lineHeight(index.row())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
        const bool focused = m_view.showsFocusOn(index);
        std::optional<QPointF> pointer;
        if (const auto mouse = m_view.pointer(); mouse && option.rect.contains(*mouse)) {
            pointer = QPointF(*mouse);
        }
        m_grid.paintLine(*painter, option.rect, index.row(), hovered, focused, pointer,
                         m_view.isButtonPressed());
    }

private:
    const DataGridView& m_grid;
    const GridListView& m_view;
};

GridLineModel& lineModel(QAbstractListModel* model) {
    return *static_cast<GridLineModel*>(model);
}

}  // namespace

DataGridView::DataGridView(QWidget* parent)
    : QWidget(parent),
      m_header(new GridHeader(*this)),
      m_list(new GridListView(*this)),
      m_model(new GridLineModel(*this, this)) {
    m_list->setModel(m_model);
    m_list->setItemDelegate(new GridDelegate(*this, *m_list, m_list));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    m_list->setTappable(false);
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, m_header,
            qOverload<>(&QWidget::update));
    showEmptyOrList();
}

DataGridView::~DataGridView() = default;

void DataGridView::setRowHeight(int height) {
    m_rowHeight = height;
    relayout();
}

void DataGridView::setGroupHeadingHeight(int height) {
    m_groupHeadingHeight = height;
    relayout();
}

void DataGridView::setMinimumFlexWidth(int width) {
    m_minimumFlexWidth = qMax(0, width);
    m_leastWidths.clear();
    followNeededWidth();
    relayout();
}

void DataGridView::followNeededWidth() {
    m_list->setHorizontalScrollBarPolicy(scrollsSideways() ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
}

void DataGridView::setEmpty(QWidget* empty) {
    delete m_empty;
    m_empty = empty;
    if (empty) {
        static_cast<QVBoxLayout*>(layout())->addWidget(empty);
    }
    showEmptyOrList();
}

bool DataGridView::isShowingEmpty() const {
    return m_noRows && m_empty;
}

void DataGridView::refresh() {
    m_list->viewport()->update();
}

GridCell DataGridView::cellAt(int lineIndex, int column) const {
    const Line& shown = line(lineIndex);
    return shown.heading ? GridCell() : cellFor(shown, column);
}

QString DataGridView::headingLabelAt(int lineIndex) const {
    const Line& shown = line(lineIndex);
    return shown.heading ? headingLabelFor(shown.group) : QString();
}

GridCell DataGridView::headingTrailingAt(int lineIndex) const {
    const Line& shown = line(lineIndex);
    return shown.heading ? headingTrailingFor(shown.group) : GridCell();
}

bool DataGridView::isSelectedAt(int lineIndex) const {
    const Line& shown = line(lineIndex);
    return !shown.heading && selectedFor(shown);
}

std::optional<QColor> DataGridView::tintAt(int lineIndex) const {
    const Line& shown = line(lineIndex);
    return shown.heading ? std::nullopt : tintFor(shown);
}

bool DataGridView::isTappable() const {
    return hasTap();
}

void DataGridView::tapAt(int lineIndex) {
    if (lineIndex < 0 || lineIndex >= lineCount()) {
        return;
    }
    const Line shown = line(lineIndex);
    if (!shown.heading && hasTap()) {
        tap(shown);
    }
}

int DataGridView::lineHeight(int lineIndex) const {
    return line(lineIndex).heading ? m_groupHeadingHeight : m_rowHeight;
}

QFont DataGridView::headerFont() {
    QFont font = AppTheme::current().font(TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return font;
}

int DataGridView::leastWidthOf(int column) const {
    // Asked for every line as the list lays out and paints: the labels are measured once for
    // each header font.
    const QFont font = headerFont();
    if (m_leastWidths.size() != m_columns.size() || m_leastWidthsFont != font) {
        m_leastWidthsFont = font;
        m_leastWidths.clear();
        const QFontMetrics labels(font);
        for (const GridColumnShape& shape : m_columns) {
            if (shape.width) {
                m_leastWidths.append(shape.leastWidth > 0 ? qMin(shape.leastWidth, *shape.width)
                                                          : *shape.width);
                continue;
            }
            // A flexible column is worth showing only with its label whole.
            m_leastWidths.append(
                std::max({narrowestFlexibleColumn, m_minimumFlexWidth, shape.leastWidth,
                          labels.horizontalAdvance(shape.label) + 2 * cellPadding}));
        }
    }
    return m_leastWidths.at(column);
}

int DataGridView::neededWidth(const QList<bool>& shown, bool narrowed) const {
    int total = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        if (!shown.at(column)) {
            continue;
        }
        const GridColumnShape& shape = m_columns.at(column);
        total += shape.width && !narrowed ? *shape.width : leastWidthOf(column);
    }
    return total;
}

QList<bool> DataGridView::shownColumns(int available) const {
    QList<bool> shown(m_columns.size(), true);
    QList<int> yielding;
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns.at(column).givesWay > 0) {
            yielding.append(column);
        }
    }
    std::stable_sort(yielding.begin(), yielding.end(), [this](int left, int right) {
        return m_columns.at(left).givesWay < m_columns.at(right).givesWay;
    });
    // Columns are left out only once the narrowing ones have given up all they can.
    for (const int column : yielding) {
        if (neededWidth(shown, true) <= available) {
            break;
        }
        shown[column] = false;
    }
    return shown;
}

QList<int> DataGridView::fixedWidths(const QList<bool>& shown, int available) const {
    // What the fixed columns must give up for the flexible ones to keep their least width,
    // taken from the narrowing columns in proportion to what each has to spare.
    const int excess = qMax(0, neededWidth(shown, false) - available);
    int spare = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        const GridColumnShape& shape = m_columns.at(column);
        if (shown.at(column) && shape.width) {
            spare += *shape.width - leastWidthOf(column);
        }
    }
    const int given = qMin(excess, spare);
    QList<int> widths(m_columns.size(), 0);
    int spareBefore = 0;
    int givenBefore = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        const GridColumnShape& shape = m_columns.at(column);
        if (!shown.at(column) || !shape.width) {
            continue;
        }
        const int own = *shape.width - leastWidthOf(column);
        int gives = 0;
        if (own > 0) {
            // Running totals, so rounding never leaves a pixel over or short.
            spareBefore += own;
            const int givenUpTo = static_cast<int>(qint64(given) * spareBefore / spare);
            gives = givenUpTo - givenBefore;
            givenBefore = givenUpTo;
        }
        widths[column] = *shape.width - gives;
    }
    return widths;
}

QList<QPair<int, int>> DataGridView::columnSpans(int width) const {
    const int available = qMax(0, width - selectionBarWidth);
    const QList<bool> shown = shownColumns(available);
    const QList<int> fixedWidth = fixedWidths(shown, available);
    int fixed = 0;
    int reserved = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        const GridColumnShape& shape = m_columns.at(column);
        if (!shown.at(column)) {
            continue;
        }
        if (shape.width) {
            fixed += fixedWidth.at(column);
        } else {
            reserved += shape.leastWidth > 0 ? shape.leastWidth : narrowestFlexibleColumn;
        }
    }
    // Too narrow for the fixed widths and a little of each flexible column: the fixed columns
    // give up width in proportion, so no column is pushed past the right edge out of sight.
    const int fixedRoom = qMax(0, available - reserved);
    const bool squeezed = fixed > fixedRoom;
    const int fixedShown = squeezed ? fixedRoom : fixed;
    const int free = qMax(0, available - fixedShown);

    // The flexible columns share the free width by their flex; one whose share would fall
    // below its least width takes that width, and the others share what is left. Those with a
    // whole width are first given it, while the width lasts, the nearest to whole first.
    QList<double> flexes;
    QList<double> leasts;
    QList<double> wholes;
    for (int column = 0; column < m_columns.size(); ++column) {
        const GridColumnShape& shape = m_columns.at(column);
        const bool shares = shown.at(column) && !shape.width;
        flexes.append(shares ? qMax(0, shape.flex) : 0);
        leasts.append(shares ? shape.leastWidth : 0);
        wholes.append(shares ? qMax(shape.leastWidth, shape.wholeWidth) : 0);
    }
    const QList<double> flexible = leastShares(free, flexes, wholeFirst(free, leasts, wholes));

    QList<QPair<int, int>> spans;
    int x = selectionBarWidth;
    double flexibleBefore = 0;
    int freeBefore = 0;
    int fixedBefore = 0;
    int fixedShownBefore = 0;
    for (int column = 0; column < m_columns.size(); ++column) {
        const GridColumnShape& shape = m_columns.at(column);
        int columnWidth = 0;
        if (!shown.at(column)) {
            // Left out: no width, where it would have stood.
        } else if (shape.width) {
            columnWidth = fixedWidth.at(column);
            if (squeezed) {
                // Running totals, so rounding never leaves a pixel over or short.
                fixedBefore += fixedWidth.at(column);
                const int shownUpTo = static_cast<int>(qint64(fixedShown) * fixedBefore / fixed);
                columnWidth = shownUpTo - fixedShownBefore;
                fixedShownBefore = shownUpTo;
            }
        } else {
            // Running totals, so rounding never leaves a pixel over at the right edge, and a
            // column given a whole least width keeps all of it.
            flexibleBefore += flexible.at(column);
            const int freeUpTo = static_cast<int>(std::floor(flexibleBefore + 1e-9));
            columnWidth = freeUpTo - freeBefore;
            freeBefore = freeUpTo;
        }
        spans.append({x, columnWidth});
        x += columnWidth;
    }
    return spans;
}

void DataGridView::listResized() {
    m_header->update();
}

int DataGridView::contentWidth() const {
    return isShowingEmpty() ? width() : lineWidth();
}

int DataGridView::lineWidth() const {
    const int shown = m_list->viewport()->width();
    if (!scrollsSideways()) {
        return shown;
    }
    // Wider than the list only where the columns still shown need more, narrowed as far as
    // they go, after the columns that give way have gone.
    const int available = qMax(0, shown - selectionBarWidth);
    return qMax(shown, selectionBarWidth + neededWidth(shownColumns(available), true));
}

bool DataGridView::scrollsSideways() const {
    return m_minimumFlexWidth > 0 ||
           std::any_of(m_columns.cbegin(), m_columns.cend(), [](const GridColumnShape& shape) {
               return !shape.width && shape.leastWidth > 0;
           });
}

int DataGridView::horizontalOffset() const {
    return isShowingEmpty() ? 0 : m_list->horizontalScrollBar()->value();
}

QList<DataGridView::PlacedCell> DataGridView::cellsOfLine(const QRect& lineRect,
                                                          int lineIndex) const {
    QList<PlacedCell> cells;
    const Line& shown = line(lineIndex);
    if (shown.heading) {
        const GridCell trailing = headingTrailingFor(shown.group);
        qreal width = 0;
        for (const QList<CellRun>& runs : trailing.lines) {
            width = qMax(width, CellPainter::naturalWidth(runs, AppTheme::current()));
        }
        const qreal right = lineRect.right() + 1 - cellPadding;
        cells.append(
            {trailing, QRectF(right - width, lineRect.top(), width, lineRect.height() - 1), true});
        return cells;
    }
    const QList<QPair<int, int>> spans = columnSpans(lineRect.width());
    for (int column = 0; column < columnCount(); ++column) {
        const auto [x, width] = spans.at(column);
        const QRectF box(lineRect.left() + x + cellPadding, lineRect.top(),
                         qMax(0, width - 2 * cellPadding), lineRect.height() - 1);
        // A column left out of a narrow grid shows nothing and answers no click.
        cells.append(
            {width > 0 ? cellFor(shown, column) : GridCell(), box, m_columns.at(column).numeric});
    }
    return cells;
}

void DataGridView::setColumnShapes(QList<GridColumnShape> columns) {
    const int before = lineWidth();
    m_columns = std::move(columns);
    // A fixed column is never narrower than its least: the least is what its content needs
    // whole in the fonts of this screen, which a width chosen in pixels may fall short of.
    for (GridColumnShape& shape : m_columns) {
        if (shape.width && shape.leastWidth > *shape.width) {
            shape.width = shape.leastWidth;
        }
    }
    m_leastWidths.clear();
    followNeededWidth();
    if (lineWidth() != before) {
        // The lines are as wide as the columns need: laid out again at their new width.
        relayout();
    }
    m_header->update();
    refresh();
}

void DataGridView::setLines(std::vector<Line> lines, bool noRows) {
    lineModel(m_model).reset([&] {
        m_lines = std::move(lines);
        m_noRows = noRows;
    });
    relayout();
    showEmptyOrList();
}

void DataGridView::tappableChanged() {
    m_list->setTappable(hasTap());
    lineModel(m_model).reset([] {});
}

void DataGridView::relayout() {
    // Every line is one height unless group headings differ from rows; the view then asks
    // each line's height, which the delegate answers without building anything.
    bool uniform = true;
    for (const Line& shown : m_lines) {
        if (shown.heading && m_groupHeadingHeight != m_rowHeight) {
            uniform = false;
            break;
        }
    }
    m_list->setUniformItemSizes(uniform);
    m_list->layOutNow();
    refresh();
}

void DataGridView::showEmptyOrList() {
    const bool empty = isShowingEmpty();
    // With its empty state the grid takes only the height it needs.
    const QSizePolicy::Policy height = empty ? QSizePolicy::Maximum : QSizePolicy::Expanding;
    if (m_list->isHidden() != empty || sizePolicy().verticalPolicy() != height) {
        m_list->setVisible(!empty);
        setSizePolicy(QSizePolicy::Preferred, height);
        updateGeometry();
    }
    if (m_empty) {
        m_empty->setVisible(empty);
    }
}

}  // namespace nivora
