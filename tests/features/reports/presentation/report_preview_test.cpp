/*
 * Checks ReportPreview, the widget that shows a ReportTable: its empty state, subtitle, sources
 * line, note bars, banded and tinted grid, totals line and the width of each column. Each test
 * sets a table on a preview shown at 900 by 520 in the light theme, lets events run so layout
 * settles, then reads back child widgets and the grid's columns, lines, tints and spans. The width
 * tests compare the grid with ReportPreview::neededWidths, which the last test shows is the widest
 * heading, cell or total text of a column, rounded up, plus padding on both sides. Photographs
 * save the preview for looking at.
 */
#include "features/reports/presentation/report_preview.h"

#include "core/theme/app_theme.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/themed_label.h"
#include "features/reports/presentation/report_totals_line.h"
#include "support/long_report.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace nivora {
namespace {

// A Fee Register over an archive, grouped by class, as the reports page would get it.
ReportTable feeRegister() {
    ReportTable table;
    table.title = QStringLiteral("Fee Register");
    table.subtitle = QStringLiteral("01/03/2025 to 30/04/2025");
    table.headers = {"Challan", "Student", "Class", "Payable", "Paid", "Status"};
    table.rows = {
        {"CH-2503-0001", "Ali Raza", "One - A", "Rs. 2,000/-", "Rs. 2,000/-", "Paid"},
        {"CH-2503-0002", "Sara Khan", "One - A", "Rs. 1,800/-", "Rs. 900/-", "Part paid"},
        {"CH-2504-0007", "Hina Ahmed", "One - A", "Rs. 2,250/-", "Rs. 0/-", "Unpaid"},
        {"CH-2503-0003", "Bilal Ahmed", "Two - A", "Rs. 2,000/-", "Rs. 0/-", "Overdue"},
    };
    // One totals cell per heading; an empty cell leaves its column without a total.
    table.total = QStringList{"Total", "4 challans", "", "Rs. 8,050/-", "Rs. 2,900/-", ""};
    // Columns 3 and 4 are amounts, column 5, the status, picks each row's tint, and column 2, the
    // class, splits the rows into bands.
    table.numericColumns = {3, 4};
    table.toneColumn = 5;
    table.groupColumn = 2;
    table.sources = {"Current data", "2024-25"};
    // The one note becomes a warning bar above the grid.
    table.notes = {QStringLiteral(
        "2023-24 is not included: its archive file C:\\Nivora\\session_2023-24.db is missing.")};
    return table;
}

class ReportPreviewTest : public ::testing::Test {
protected:
    // The theme is applied before showing so the fonts the width tests measure are the ones the
    // grid draws with; TearDown applies light again because one test switches to dark.
    void SetUp() override {
        AppTheme::light().apply(*qApp);
        preview.resize(900, 520);
        preview.show();
        QApplication::processEvents();
    }
    void TearDown() override { AppTheme::light().apply(*qApp); }

    // Light and dark pictures to look at, beside the test program.
    void photograph(const QString& name) { testing::savePictures(preview, name); }

    ReportPreview preview;
};

TEST_F(ReportPreviewTest, ATableWithoutRowsSaysWhatToChoose) {
    // With no rows the subtitle becomes the empty state's message under the fixed title "Nothing
    // to report".
    preview.setTable(ReportTable{.title = QStringLiteral("Student Fee Ledger"),
                                 .subtitle = QStringLiteral("Choose a student to run this report."),
                                 .headers = {"Month", "Challan"}});
    EXPECT_TRUE(preview.isShowingEmpty());
    EXPECT_EQ(preview.emptyState()->title(), QStringLiteral("Nothing to report"));
    EXPECT_EQ(preview.emptyState()->message(),
              QStringLiteral("Choose a student to run this report."));
    photograph(QStringLiteral("report_preview_empty"));

    preview.setTable(feeRegister());
    EXPECT_FALSE(preview.isShowingEmpty());
    // A table with rows replaces the empty state, and a later table with none brings it back with
    // the new subtitle as message.
    preview.setTable(ReportTable{.subtitle = QStringLiteral("This report is not available yet.")});
    EXPECT_TRUE(preview.isShowingEmpty());
    EXPECT_EQ(preview.emptyState()->message(), QStringLiteral("This report is not available yet."));
}

TEST_F(ReportPreviewTest, ShowsBandsTintsSourcesNotesAndTotals) {
    preview.setTable(feeRegister());
    QApplication::processEvents();

    EXPECT_EQ(preview.subtitleLabel()->text(), QStringLiteral("01/03/2025 to 30/04/2025"));
    EXPECT_EQ(preview.sourcesLabel()->text(), QStringLiteral("Includes Current data, 2024-25"));
    EXPECT_TRUE(preview.sourcesLabel()->isVisible());
    ASSERT_EQ(preview.noteBars().size(), 1);
    EXPECT_EQ(preview.noteBars().constFirst()->severity(), InfoBarSeverity::warning);
    EXPECT_TRUE(preview.noteBars().constFirst()->text().startsWith(QStringLiteral("2023-24 is")));

    // An amount column has no fixed width: it grows by its needed width and never goes below it,
    // while the student column grows at twice its need with the same floor.
    DataGrid<QStringList>& grid = *preview.grid();
    ASSERT_EQ(grid.columnCount(), 6);
    const QList<int> needed = ReportPreview::neededWidths(feeRegister());
    EXPECT_FALSE(grid.column(3).width);
    EXPECT_EQ(grid.column(3).flex, needed.at(3));
    EXPECT_EQ(grid.column(3).leastWidth, needed.at(3));
    EXPECT_TRUE(grid.column(3).numeric);
    EXPECT_FALSE(grid.column(1).width);
    EXPECT_EQ(grid.column(1).flex, 2 * needed.at(1));
    EXPECT_EQ(grid.column(1).leastWidth, needed.at(1));
    // Every line, heading or row, is 34 high.
    EXPECT_EQ(grid.rowHeight(), 34);

    // Two bands, each headed by its class and its number of rows.
    ASSERT_EQ(grid.lineCount(), 6);
    EXPECT_EQ(grid.headingLabelAt(0), QStringLiteral("One - A"));
    // A heading's trailing text counts its rows, with "row" for one.
    EXPECT_EQ(grid.headingTrailingAt(0).lines.value(0).value(0).content, QStringLiteral("3 rows"));
    EXPECT_EQ(grid.headingLabelAt(4), QStringLiteral("Two - A"));
    EXPECT_EQ(grid.headingTrailingAt(4).lines.value(0).value(0).content, QStringLiteral("1 row"));
    EXPECT_EQ(grid.cellAt(5, 1).lines.value(0).value(0).content, QStringLiteral("Bilal Ahmed"));

    EXPECT_EQ(grid.tintAt(1), QColor(0x16, 0xA3, 0x4A, 34));
    EXPECT_EQ(grid.tintAt(2), QColor(0xD9, 0x77, 0x06, 34));
    EXPECT_EQ(grid.tintAt(3), QColor(0xDC, 0x26, 0x26, 34));
    EXPECT_EQ(grid.tintAt(5), QColor(0xDC, 0x26, 0x26, 34));
    // The tint follows the theme applied now, with no new setTable.
    AppTheme::dark().apply(*qApp);
    EXPECT_EQ(grid.tintAt(1), QColor(0x22, 0xC5, 0x5E, 38));
    AppTheme::light().apply(*qApp);

    EXPECT_TRUE(preview.totalsLine()->isVisible());
    EXPECT_EQ(preview.totalsLine()->totals().value(3), QStringLiteral("Rs. 8,050/-"));

    // The rows do not answer a click.
    EXPECT_FALSE(grid.isTappable());
    // A click on a row changes nothing: the table read back still equals the one set.
    QTest::mouseClick(grid.listView()->viewport(), Qt::LeftButton, {}, QPoint(200, 50));
    EXPECT_EQ(preview.table(), feeRegister());
    photograph(QStringLiteral("report_preview_grouped"));
}

TEST_F(ReportPreviewTest, ALiveOnlyTableHasNoIncludesLineNoBandsAndNoTotals) {
    // With only the live source the sources line hides; with no group column there are no
    // headings, just the four rows; with no tone column no line is tinted; with no total the
    // totals line hides.
    ReportTable table = feeRegister();
    table.sources = {"Current data"};
    table.notes.clear();
    table.groupColumn.reset();
    table.toneColumn.reset();
    table.total.reset();
    preview.setTable(table);
    QApplication::processEvents();

    EXPECT_FALSE(preview.sourcesLabel()->isVisible());
    EXPECT_TRUE(preview.noteBars().isEmpty());
    EXPECT_EQ(preview.grid()->lineCount(), 4);
    EXPECT_FALSE(preview.grid()->tintAt(0));
    EXPECT_FALSE(preview.totalsLine()->isVisible());
    photograph(QStringLiteral("report_preview_plain"));
}

// Each column is as wide as its widest text, the total's included; a typed text past the cap
// is the only thing cut.
TEST_F(ReportPreviewTest, AColumnIsAsWideAsItsWidestTextUpToTheCap) {
    // A seventh column whose only text, in the first row, is far wider than the cap; the other
    // rows have no cell there.
    ReportTable table = feeRegister();
    table.headers.append(QStringLiteral("Reason"));
    table.rows[0].append(
        QStringLiteral("The family asked for the fee to be held over until the "
                       "harvest is sold, which the principal agreed to"));
    // The total's student text is wider than any name, so column 1's need comes from the totals
    // font.
    table.total = QStringList{"Total", "4 challans from two classes", "", "Rs. 8,050/-", "", ""};
    preview.setTable(table);
    QApplication::processEvents();

    const QList<int> needed = ReportPreview::neededWidths(table);
    const QFontMetricsF body(AppTheme::current().font(TextStyle::body));
    const QFontMetricsF total(ReportTotalsLine::totalsFont());
    // Padding is counted on both sides of the text.
    const int padding = 2 * DataGridView::cellPadding;
    EXPECT_GE(needed.at(0), body.horizontalAdvance(QStringLiteral("CH-2503-0001")) + padding);
    EXPECT_GE(needed.at(1),
              total.horizontalAdvance(QStringLiteral("4 challans from two classes")) + padding);
    const DataGrid<QStringList>& grid = *preview.grid();
    EXPECT_EQ(grid.column(1).leastWidth, needed.at(1));
    // The reason needs more than widestTextColumn, so its least width stops at that cap; the rest
    // of the columns still sum past the viewport.
    EXPECT_GT(needed.at(6), ReportPreview::widestTextColumn);
    EXPECT_EQ(grid.column(6).leastWidth, ReportPreview::widestTextColumn);
    // Wider than the preview: it scrolls sideways rather than give a column less.
    EXPECT_GT(grid.lineWidth(), grid.listView()->viewport()->width());
    photograph(QStringLiteral("report_preview_wide"));
}

// On a page too narrow for every column whole, typed text gives way first: the challan numbers,
// the class, the amounts and the status keep the width they need, the name that needs little
// more than its heading is whole, the long reason is cut, and nothing scrolls sideways.
TEST_F(ReportPreviewTest, TypedTextGivesWayBeforeAnyNumberOrAmount) {
    ReportTable table = feeRegister();
    table.headers.append(QStringLiteral("Reason"));
    table.rows[0].append(
        QStringLiteral("The family asked for the fee to be held over until the harvest is sold"));
    table.total->append(QString());
    // Columns 1 and 6 are typed text allowed to give way; at 700 wide the columns cannot all have
    // their needed widths.
    table.freeTextColumns = {1, 6};
    preview.resize(700, 520);
    preview.setTable(table);
    QApplication::processEvents();

    const QList<int> needed = ReportPreview::neededWidths(table);
    const DataGrid<QStringList>& grid = *preview.grid();
    const int shown = grid.listView()->viewport()->width();
    EXPECT_EQ(grid.lineWidth(), shown);
    const QList<QPair<int, int>> spans = grid.columnSpans(shown);
    // Each column not typed text gets exactly its needed width.
    for (const int column : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(spans.at(column).second, needed.at(column)) << column;
    }
    // The name keeps at least its need; only the reason is narrower than its need, and not below
    // the column's least width.
    EXPECT_GE(spans.at(1).second, needed.at(1));
    EXPECT_LT(spans.at(6).second, needed.at(6));
    EXPECT_GE(spans.at(6).second, grid.column(6).leastWidth);
    // The last span ends at the viewport's right edge, so the lines fit and nothing scrolls.
    EXPECT_EQ(spans.last().first + spans.last().second, shown);
    photograph(QStringLiteral("report_preview_typed_text_gives_way"));
}

// A report of a large school is not measured text by text, yet its columns are as wide as
// measuring every text would make them.
TEST_F(ReportPreviewTest, AReportOfFiftyThousandRowsGetsTheWidthsOfMeasuringEveryText) {
    // The loop below measures every text of the fifty thousand rows as the reference the preview's
    // widths must match.
    const ReportTable table = testing::longCollection(50000);
    const QFontMetricsF headings(DataGridView::headerFont());
    const QFontMetricsF totals(ReportTotalsLine::totalsFont());
    // Cell text is measured in the font a plain text run takes in the current theme.
    const QFontMetricsF cells(CellRun::text(QString()).font(AppTheme::current()));
    const QList<int> needed = ReportPreview::neededWidths(table);
    ASSERT_EQ(needed.size(), table.headers.size());
    for (int column = 0; column < table.headers.size(); ++column) {
        qreal widest = std::max(headings.horizontalAdvance(table.headers.at(column)),
                                totals.horizontalAdvance(table.total->at(column)));
        for (const QStringList& row : table.rows) {
            widest = std::max(widest, cells.horizontalAdvance(row.at(column)));
        }
        // Within one pixel of the exact figure: the widest advance rounded up, plus padding on
        // both sides.
        EXPECT_NEAR(needed.at(column), std::ceil(widest) + 2 * DataGridView::cellPadding, 1)
            << table.headers.at(column).toStdString();
    }
}

}  // namespace
}  // namespace nivora
