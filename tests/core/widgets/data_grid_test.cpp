#include "core/widgets/data_grid.h"

#include "core/theme/app_theme.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace nivora {
namespace {

struct Row {
    int id;
    QString name;
    Money owes;
};

QList<Row> someRows(int count) {
    QList<Row> rows;
    for (int id = 1; id <= count; ++id) {
        rows.append({id, QStringLiteral("Student %1").arg(id), Money(id * 10000)});
    }
    return rows;
}

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setColumns({
            GridColumn<Row>::flexible(QStringLiteral("Name"), 3,
                                      [](const Row& row) { return GridCell::text(row.name); }),
            GridColumn<Row>::fixed(
                QStringLiteral("Owes"), 110,
                [](const Row& row) { return GridCell(CellRun::money(row.owes)); }, true),
        });
        grid.setRowHeight(40);
        grid.setGroupHeadingHeight(34);
        grid.resize(600, 400);
    }

    void showGrid() {
        grid.show();
        QApplication::processEvents();
    }

    QRect lineRect(int line) const {
        GridListView* view = grid.listView();
        return view->visualRect(view->model()->index(line, 0));
    }

    QImage viewport() const { return grid.listView()->viewport()->grab().toImage(); }

    // Each column's width in a list with `width` beside the selection bar.
    QList<int> widthsAt(int width) const {
        QList<int> widths;
        for (const auto& [x, columnWidth] :
             grid.columnSpans(DataGridView::selectionBarWidth + width)) {
            widths << columnWidth;
        }
        return widths;
    }

    void click(int line, QPoint offset = {200, 20}) {
        QWidget* target = grid.listView()->viewport();
        const QPointF point = lineRect(line).topLeft() + offset;
        QMouseEvent press(QEvent::MouseButtonPress, point, target->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, target->mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    DataGrid<Row> grid;
};

TEST_F(DataGridTest, GroupsShowHeadingsFollowedByTheirRowsAtTheirOwnHeights) {
    const QList<Row> rows = someRows(3);
    grid.setRows(rows);
    grid.setGroups(QList<GridGroup<Row>>{
        {QStringLiteral("March 2025"), rows.mid(0, 2),
         GridCell::text(QStringLiteral("2 challans"))},
        {QStringLiteral("February 2025"), {}, GridCell()},
        {QStringLiteral("January 2025"), rows.mid(2), GridCell()},
    });
    showGrid();

    ASSERT_EQ(grid.lineCount(), 6);
    const bool headings[] = {true, false, false, true, true, false};
    for (int line = 0; line < 6; ++line) {
        EXPECT_EQ(grid.line(line).heading, headings[line]) << line;
        EXPECT_EQ(lineRect(line).height(), headings[line] ? 34 : 40) << line;
    }
    EXPECT_EQ(grid.headingLabelAt(0), QStringLiteral("March 2025"));
    EXPECT_EQ(grid.headingTrailingAt(0).lines.at(0).at(0).content, QStringLiteral("2 challans"));
    // A group without rows is its heading alone.
    EXPECT_EQ(grid.headingLabelAt(3), QStringLiteral("February 2025"));
    EXPECT_EQ(grid.headingLabelAt(4), QStringLiteral("January 2025"));
    EXPECT_EQ(grid.rowAt(5).id, 3);
    EXPECT_EQ(grid.cellAt(2, 0).lines.at(0).at(0).content, QStringLiteral("Student 2"));

    // Without groups the same rows stand alone again.
    grid.setGroups(std::nullopt);
    EXPECT_EQ(grid.lineCount(), 3);
    EXPECT_FALSE(grid.line(0).heading);
}

TEST_F(DataGridTest, SelectionBarAndTintsArePaintedWithoutATapAction) {
    grid.setRows(someRows(4));
    grid.setIsSelected([](const Row& row) { return row.id == 2; });
    const QColor tint(200, 40, 40);
    grid.setRowColor([tint](const Row& row) -> std::optional<QColor> {
        return row.id >= 3 ? std::optional(tint) : std::nullopt;
    });
    showGrid();

    const QColor accent = AppTheme::current().colors().accent;
    const QImage image = viewport();
    const auto pixel = [&](int line, int x) {
        return image.pixelColor(x, lineRect(line).center().y());
    };
    const int blank = lineRect(0).width() - 140;  // inside the Name column, after the text

    EXPECT_EQ(pixel(1, 1), accent);
    EXPECT_NE(pixel(0, 1), accent);
    EXPECT_NE(pixel(2, 1), accent);
    // The selected row is the accent at 12% over the background; a tinted row shows its
    // tint; a plain row shows the background.
    const QColor background = pixel(0, blank);
    const QColor selected = pixel(1, blank);
    const auto mixed = [&](int under, int over) { return under + (over - under) * 0.12; };
    EXPECT_NEAR(selected.red(), mixed(background.red(), accent.red()), 2);
    EXPECT_NEAR(selected.green(), mixed(background.green(), accent.green()), 2);
    EXPECT_NEAR(selected.blue(), mixed(background.blue(), accent.blue()), 2);
    EXPECT_EQ(pixel(2, blank), tint);
    EXPECT_EQ(pixel(3, blank), tint);

    // The selection test is asked again at each paint.
    grid.setIsSelected([](const Row& row) { return row.id == 3; });
    QApplication::processEvents();
    const QImage after = viewport();
    EXPECT_EQ(after.pixelColor(1, lineRect(2).center().y()), accent);
    EXPECT_NE(after.pixelColor(1, lineRect(1).center().y()), accent);
}

TEST_F(DataGridTest, RowsAreInertWithoutATapAndTappableWithOne) {
    grid.setRows(someRows(3));
    showGrid();
    EXPECT_EQ(grid.listView()->focusPolicy(), Qt::NoFocus);
    click(1);

    QList<int> tapped;
    grid.setOnTap([&](const Row& row) { tapped.append(row.id); });
    EXPECT_EQ(grid.listView()->focusPolicy(), Qt::StrongFocus);
    click(1);
    EXPECT_EQ(tapped, QList<int>{2});

    grid.listView()->setFocus();
    grid.listView()->setCurrentIndex(grid.listView()->model()->index(2, 0));
    for (const int key : {Qt::Key_Return, Qt::Key_Space}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid.listView(), &press);
    }
    EXPECT_EQ(tapped, (QList<int>{2, 3, 3}));
}

TEST_F(DataGridTest, AButtonInACellRunsItsActionInsteadOfTheRowTap) {
    QList<int> paid;
    QList<int> tapped;
    grid.setColumns({
        GridColumn<Row>::fixed(QStringLiteral(""), 200,
                               [&](const Row& row) {
                                   return GridCell(
                                       CellRun::button(QStringLiteral("Take payment"),
                                                       [&paid, id = row.id] { paid.append(id); }));
                               }),
    });
    grid.setOnTap([&](const Row& row) { tapped.append(row.id); });
    grid.setRows(someRows(2));
    showGrid();

    click(1, {DataGridView::selectionBarWidth + DataGridView::cellPadding + 20, 20});
    EXPECT_EQ(paid, QList<int>{2});
    EXPECT_TRUE(tapped.isEmpty());
    click(1, {400, 20});
    EXPECT_EQ(tapped, QList<int>{2});
}

TEST_F(DataGridTest, FixedColumnsTooWideForTheGridShrinkSoEveryColumnStaysInSight) {
    grid.setColumns({
        GridColumn<Row>::fixed(QStringLiteral("Receipt"), 120, {}),
        GridColumn<Row>::flexible(QStringLiteral("Name"), 2, {}),
        GridColumn<Row>::fixed(QStringLiteral("Date"), 240, {}),
        GridColumn<Row>::flexible(QStringLiteral("Note"), 1, {}),
        GridColumn<Row>::fixed(QStringLiteral("Owes"), 120, {}, true),
    });
    const int edge = DataGridView::selectionBarWidth;
    // Wide enough: the fixed widths as given.
    const QList<QPair<int, int>> wide = grid.columnSpans(edge + 480 + 300);
    EXPECT_EQ(wide.at(0).second, 120);
    EXPECT_EQ(wide.at(1).second, 200);
    EXPECT_EQ(wide.at(4).second, 120);
    // 400 wide: the two flexible columns keep 72 each between them (shared 2:1), and the fixed
    // ones share the 256 left as 1:2:1.
    const QList<QPair<int, int>> narrow = grid.columnSpans(edge + 400);
    QList<int> widths;
    for (const auto& [x, width] : narrow) {
        widths << width;
    }
    EXPECT_EQ(widths, (QList<int>{64, 96, 128, 48, 64}));
    EXPECT_EQ(narrow.last().first + narrow.last().second, edge + 400);
}

TEST_F(DataGridTest, ANarrowGridLeavesOutTheColumnsThatGiveWayInTheirOrder) {
    grid.setColumns({
        GridColumn<Row>::fixed(QStringLiteral("Receipt"), 120, {}),
        GridColumn<Row>::fixed(QStringLiteral("Entered on"), 170, {}).givingWay(1),
        GridColumn<Row>::fixed(QStringLiteral("Amount"), 110, {}, true),
        GridColumn<Row>::flexible(QStringLiteral("Note"), 1, {}).givingWay(2),
    });
    struct Case {
        int width;
        QList<int> widths;
    };
    const Case cases[] = {
        {500, {120, 170, 110, 100}},  // room for all
        {400, {120, 0, 110, 170}},    // the entry time goes; the rest keep their widths
        {250, {120, 0, 110, 0}},      // the note too, and the free width stays empty
        {200, {104, 0, 96, 0}},       // then what stays shrinks in proportion
    };
    for (const Case& test : cases) {
        EXPECT_EQ(widthsAt(test.width), test.widths) << test.width;
    }
}

TEST_F(DataGridTest, ANarrowingColumnGivesUpItsSpareRoomBeforeAnyColumnGivesWay) {
    grid.setColumns({
        GridColumn<Row>::fixed(QStringLiteral("Receipt"), 120, {}),
        GridColumn<Row>::flexible(QStringLiteral("Name"), 1, {}),
        GridColumn<Row>::fixed(QStringLiteral("Entered on"), 170, {}).givingWay(1),
        GridColumn<Row>::fixed(QStringLiteral("Amount"), 110, {}, true),
        GridColumn<Row>::fixed(QString(), 300, {}).atLeast(180),
    });
    grid.setMinimumFlexWidth(150);
    struct Case {
        int width;
        QList<int> widths;
    };
    const Case cases[] = {
        {900, {120, 200, 170, 110, 300}},  // room for all at their widths
        {800, {120, 150, 170, 110, 250}},  // the actions give up what the name needs
        {730, {120, 150, 170, 110, 180}},  // down to their least, every column still shown
        {700, {120, 170, 0, 110, 300}},    // then the entry time goes, and the room is back
        {540, {120, 130, 0, 110, 180}},    // below every least the name gives up the rest
    };
    for (const Case& test : cases) {
        EXPECT_EQ(widthsAt(test.width), test.widths) << test.width;
    }
}

// A fixed column whose content needs more than the pixels it was given (a status pill in
// wider fonts) takes its least, wide and narrow alike: it never goes below it.
TEST_F(DataGridTest, AFixedColumnNeedingMoreThanItsWidthTakesItsLeast) {
    grid.setColumns({
        GridColumn<Row>::fixed(QStringLiteral("Receipt"), 120, {}),
        GridColumn<Row>::flexible(QStringLiteral("Name"), 1, {}),
        GridColumn<Row>::fixed(QStringLiteral("Status"), 130, {}).atLeast(145),
    });
    struct Case {
        int width;
        QList<int> widths;
    };
    const Case cases[] = {
        {600, {120, 335, 145}},  // room for all: the status at its least, not its 130
        {340, {120, 75, 145}},   // the name gives up what the status needs
    };
    for (const Case& test : cases) {
        EXPECT_EQ(widthsAt(test.width), test.widths) << test.width;
    }
}

// Too narrow for both texts whole, the one that needs the least more is given its whole width
// and the other is cut; wide enough, each is whole and the rest is shared by flex.
TEST_F(DataGridTest, AColumnNearestToWholeIsGivenItsWholeWidthFirst) {
    grid.setColumns({
        GridColumn<Row>::flexible(QStringLiteral("Name"), 1, {}).atLeast(80).wholeAt(120),
        GridColumn<Row>::flexible(QStringLiteral("Reason"), 1, {}).atLeast(80).wholeAt(300),
        GridColumn<Row>::fixed(QStringLiteral("Owes"), 100, {}, true),
    });
    struct Case {
        int width;
        QList<int> widths;
    };
    const Case cases[] = {
        {600, {200, 300, 100}},  // both whole, the name takes what is left over
        {400, {150, 150, 100}},  // no room for the reason whole: the name's whole is its least
        {300, {120, 80, 100}},   // the name whole, the reason at its least
        {280, {90, 90, 100}},    // not enough for the name whole either: shared by flex
    };
    for (const Case& test : cases) {
        EXPECT_EQ(widthsAt(test.width), test.widths) << test.width;
    }
}

TEST_F(DataGridTest, LinesFollowTheListsWidthWhenAScrollBarComes) {
    grid.setMinimumFlexWidth(100);
    grid.setRows(someRows(3));
    showGrid();
    ASSERT_FALSE(grid.listView()->verticalScrollBar()->isVisible());
    EXPECT_EQ(lineRect(0).width(), grid.listView()->viewport()->width());

    // More rows than the height shows: the scroll bar takes its room from the lines, which
    // neither stand past the list nor scroll sideways.
    grid.setRows(someRows(50));
    QApplication::processEvents();
    ASSERT_TRUE(grid.listView()->verticalScrollBar()->isVisible());
    EXPECT_EQ(lineRect(0).width(), grid.listView()->viewport()->width());
    EXPECT_EQ(grid.listView()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(DataGridTest, AHeadingTooLongForItsLineShowsTheFirstShorterLabelThatFits) {
    const QList<Row> rows = someRows(1);
    grid.setRows(rows);
    const GridCell trailing = GridCell::text(QStringLiteral("Rs. 1,000/-  Rs. 2,000/-"));
    grid.setGroups(QList<GridGroup<Row>>{
        {QStringLiteral("May 2025  ·  QV-2505-0001  ·  due 10/05/2025"),
         rows,
         trailing,
         {QStringLiteral("May 2025  ·  QV-2505-0001"), QStringLiteral("QV-2505-0001")}},
    });
    showGrid();
    const QFontMetrics heading(AppTheme::current().font(TextStyle::bodyStrong));
    const QFontMetrics text(AppTheme::current().font(TextStyle::body));
    const int trailingWidth = text.horizontalAdvance(trailing.lines.at(0).at(0).content);
    const auto widthFor = [&](const QString& label) {
        // The label's padding, the gap before the trailing content, its padding and a little
        // to spare.
        return heading.horizontalAdvance(label) + trailingWidth + 2 * DataGridView::cellPadding +
               8 + 4;
    };
    struct Case {
        int width;
        QString shown;
    };
    const Case cases[] = {
        {widthFor(QStringLiteral("May 2025  ·  QV-2505-0001  ·  due 10/05/2025")),
         QStringLiteral("May 2025  ·  QV-2505-0001  ·  due 10/05/2025")},
        {widthFor(QStringLiteral("May 2025  ·  QV-2505-0001")),
         QStringLiteral("May 2025  ·  QV-2505-0001")},
        {widthFor(QStringLiteral("QV-2505-0001")), QStringLiteral("QV-2505-0001")},
    };
    for (const Case& test : cases) {
        grid.resize(test.width + grid.width() - grid.lineWidth(), 400);
        QApplication::processEvents();
        EXPECT_EQ(grid.headingLabelShownAt(0), test.shown) << test.width;
    }
    // Narrower still, the shortest is cut.
    grid.resize(grid.width() - 40, 400);
    QApplication::processEvents();
    EXPECT_TRUE(grid.headingLabelShownAt(0).endsWith(QChar(0x2026)));
    EXPECT_EQ(grid.headingLabelAt(0),
              QStringLiteral("May 2025  ·  QV-2505-0001  ·  due 10/05/2025"));
}

TEST_F(DataGridTest, ANumericColumnKeepsItsCellsAtTheRightEdgeOfItsWidth) {
    grid.setRows(someRows(1));
    showGrid();
    const QList<QPair<int, int>> spans = grid.columnSpans(grid.contentWidth());
    EXPECT_EQ(spans.at(1).second, 110);
    EXPECT_EQ(spans.at(0).first, DataGridView::selectionBarWidth);
    EXPECT_EQ(spans.at(0).second + spans.at(1).second + DataGridView::selectionBarWidth,
              grid.contentWidth());

    const DataGridView::PlacedCell owes = grid.cellsOfLine(lineRect(0), 0).at(1);
    const QList<CellPainter::Placed> placed =
        CellPainter::place(owes.cell, owes.box, owes.alignRight, AppTheme::current());
    EXPECT_NEAR(placed.first().rect.right(),
                spans.at(1).first + spans.at(1).second - DataGridView::cellPadding, 0.5);
}

TEST_F(DataGridTest, EmptyRowsShowTheHeaderOverTheEmptyStateEvenWithGroups) {
    grid.setGroups(QList<GridGroup<Row>>{{QStringLiteral("March 2025"), someRows(2), GridCell()}});
    showGrid();
    // Without an empty component: the header above an empty scrolling area.
    EXPECT_FALSE(grid.isShowingEmpty());
    EXPECT_TRUE(grid.listView()->isVisible());

    auto* empty = new EmptyState(QIcon(), QStringLiteral("No challans yet"),
                                 QStringLiteral("Generate a month of challans to start."));
    grid.setEmpty(empty);
    EXPECT_TRUE(grid.isShowingEmpty());
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(grid.listView()->isVisible());

    grid.setRows(someRows(2));
    EXPECT_FALSE(grid.isShowingEmpty());
    EXPECT_FALSE(empty->isVisible());
}

TEST_F(DataGridTest, TenThousandRowsAreLaidOutWithoutBuildingTheirCells) {
    int built = 0;
    grid.setColumns({GridColumn<Row>::flexible(QStringLiteral("Name"), 1, [&](const Row& row) {
        ++built;
        return GridCell::text(row.name);
    })});
    grid.setRows(someRows(10000));
    showGrid();
    EXPECT_EQ(grid.lineCount(), 10000);
    // Only the lines in view are built.
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 100);
    grid.listView()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(lineRect(9999).height(), 40);
}

TEST_F(DataGridTest, ColumnsWiderThanTheGridScrollSidewaysWithTheirHeaderWhenAsked) {
    grid.setColumns({
        GridColumn<Row>::flexible(QStringLiteral("Name"), 1,
                                  [](const Row& row) { return GridCell::text(row.name); }),
        GridColumn<Row>::fixed(
            QStringLiteral("Owes"), 500,
            [](const Row& row) { return GridCell(CellRun::money(row.owes)); }, true),
    });
    grid.setRows(someRows(3));
    showGrid();
    // By default the columns are squeezed into the width: the fixed ones give up room so the
    // flexible one keeps the narrowest width it is allowed.
    const int shown = grid.listView()->viewport()->width();
    EXPECT_EQ(grid.lineWidth(), shown);
    EXPECT_EQ(grid.columnSpans(grid.lineWidth()).at(0).second,
              shown - 500 - DataGridView::selectionBarWidth);

    grid.resize(400, 400);
    QApplication::processEvents();
    EXPECT_EQ(grid.lineWidth(), grid.listView()->viewport()->width());
    EXPECT_EQ(grid.columnSpans(grid.lineWidth()).at(0).second,
              DataGridView::narrowestFlexibleColumn);

    grid.setMinimumFlexWidth(200);
    QApplication::processEvents();
    EXPECT_EQ(grid.lineWidth(), DataGridView::selectionBarWidth + 200 + 500);
    EXPECT_EQ(grid.columnSpans(grid.lineWidth()).at(0).second, 200);
    EXPECT_EQ(lineRect(0).width(), grid.lineWidth());
    QScrollBar* sideways = grid.listView()->horizontalScrollBar();
    EXPECT_TRUE(sideways->isVisible());
    EXPECT_EQ(sideways->maximum(), grid.lineWidth() - grid.listView()->viewport()->width());
    sideways->setValue(sideways->maximum());
    EXPECT_EQ(grid.horizontalOffset(), sideways->maximum());
    // Wide enough again: no scrolling, and the flexible column takes the rest.
    grid.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_FALSE(sideways->isVisible());
    EXPECT_EQ(grid.lineWidth(), grid.listView()->viewport()->width());
}

TEST_F(DataGridTest, AColumnWithALeastWidthKeepsItAndTheListScrollsSidewaysBelowIt) {
    grid.setColumns({
        GridColumn<Row>::flexible(QStringLiteral("Challan"), 1,
                                  [](const Row& row) { return GridCell::text(row.name); })
            .atLeast(300),
        GridColumn<Row>::flexible(QStringLiteral("Note"), 1, {}),
        GridColumn<Row>::fixed(QStringLiteral("Owes"), 100, {}, true),
    });
    const int edge = DataGridView::selectionBarWidth;
    struct Case {
        int width;
        QList<int> widths;
    };
    const Case cases[] = {
        {800, {350, 350, 100}},  // its share is more than it needs: shared by flex
        {500, {300, 100, 100}},  // its share would be less: it keeps 300, the note takes the rest
        {472, {300, 72, 100}},   // the least the columns need
    };
    for (const Case& test : cases) {
        EXPECT_EQ(widthsAt(test.width), test.widths) << test.width;
    }

    grid.setRows(someRows(3));
    grid.resize(400, 400);
    showGrid();
    EXPECT_EQ(grid.lineWidth(), edge + 472);
    EXPECT_TRUE(grid.listView()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(lineRect(0).width(), grid.lineWidth());
    grid.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_FALSE(grid.listView()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(grid.lineWidth(), grid.listView()->viewport()->width());
}

}  // namespace
}  // namespace nivora
