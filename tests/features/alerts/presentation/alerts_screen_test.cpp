/*
 * Drives AlertsScreen and AppShell over the fixture school with the clock fixed at kNow. The tests
 * check the KPI tiles, the grid's rows, cells and status pills, that clicking a row selects the
 * student, and the navigation badge. They also cover regrading on a later day, the empty state,
 * the error bar after a database failure, and the sibling reviews bar. Screens are shown and
 * events processed before any widget is read, so layout and provider reads have happened.
 */
#include "features/alerts/alerts_screen.h"

#include "app/app_scope.h"
#include "app/app_shell.h"
#include "core/core_providers.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/navigation_pane.h"
#include "features/alerts/data/alert_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "support/fixture_school.h"
#include "support/screenshots.h"
#include "support/two_months_billed.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

namespace nivora {
namespace {

using testing::rupees;

// May's challans fall due on the 10th, so on this day May is 5 days overdue and April 35.
const QDateTime kNow(QDate(2025, 5, 15), QTime(10, 0));

// The fixture school with April and May billed on 15 May: Ali has paid April and owes May
// (5 days overdue), Hina has left, Bilal and Hina owe both months (April 35 days overdue),
// Sara, admitted in May, owes May, and nothing of June is due yet.
class AlertsScreenTest : public ::testing::Test {
protected:
    // Ali pays April before its due date. Hina is marked left and given a phone number, whose
    // formatting the grid test checks.
    AlertsScreenTest() {
        testing::billAprilAndMay(school);
        const Challan ali = school.challanOf(school.ali, 2025, 4);
        school.pay(ali.id, ali.netPayable, QDate(2025, 4, 8));
        school.database().execute(
            QStringLiteral("UPDATE students SET status = 'left', left_on = '2025-05-02',"
                           " guardian_phone = '03001234567' WHERE id = ?;"),
            school.hina);
        // The pill width check measures text through AppTheme::current(), so the light theme is
        // applied before any screen is built.
        AppTheme::light().apply(*qApp);
    }

    // The click lands 100 by 20 pixels inside the row's first cell, which stays within a 46-pixel
    // row.
    void click(DataGrid<FeeAlert>& grid, int line) {
        GridListView* view = grid.listView();
        QWidget* target = view->viewport();
        const QPoint point =
            view->visualRect(view->model()->index(line, 0)).topLeft() + QPoint(100, 20);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
    }

    testing::FixtureSchool school;
    AppScope scope{school.database(), school.folder(), Clock::fixedAt(kNow)};
};

TEST_F(AlertsScreenTest, ListsWhoIsBehindAndChoosingOneSelectsTheStudent) {
    AlertsScreen screen(scope);
    screen.resize(1180, 560);
    screen.show();
    QApplication::processEvents();

    const AlertSummary summary = scope.alerts().alertSummaryProvider.read();
    ASSERT_EQ(screen.shownContent()->isAncestorOf(screen.grid()), true);
    // All four students are behind on 15 May: Ali and Sara on May, Bilal and Hina on both months.
    ASSERT_EQ(summary.alerts.size(), 4);
    // Tile 0 counts those behind, and tile 3, as the due-soon test shows, those only due soon.
    // Nobody is due soon here, so it reads 0.
    EXPECT_EQ(screen.tiles().at(0)->value(), QStringLiteral("4"));
    EXPECT_EQ(screen.tiles().at(1)->value(), summary.outstanding.format());
    EXPECT_EQ(screen.tiles().at(2)->value(), QStringLiteral("0"));
    EXPECT_EQ(screen.tiles().at(2)->deltaText(), std::nullopt);
    EXPECT_EQ(screen.tiles().at(3)->value(), QStringLiteral("0"));

    DataGrid<FeeAlert>& grid = *screen.grid();
    ASSERT_EQ(grid.lineCount(), 4);
    EXPECT_EQ(grid.rowHeight(), 46);
    // Ali, five days overdue, comes last.
    EXPECT_EQ(grid.cellAt(3, 0).lines.value(0).value(0).content, QStringLiteral("Ali Raza"));
    EXPECT_EQ(grid.cellAt(3, 3).lines.value(0).value(0).content, QStringLiteral("5d"));
    EXPECT_EQ(grid.cellAt(3, 1).lines.value(0).value(0).content, QStringLiteral("—"));
    EXPECT_EQ(grid.cellAt(3, 4).lines.value(0).value(0).content, QStringLiteral("Overdue"));
    int hinaLine = -1;
    for (int line = 0; line < grid.lineCount(); ++line) {
        if (grid.rowAt(line).studentId == school.hina) {
            hinaLine = line;
        }
    }
    ASSERT_GE(hinaLine, 0);
    // Hina's name line ends with a "Left" pill in the caution tone. Her second line joins class,
    // GR number and father.
    const QList<CellRun> hinaName = grid.cellAt(hinaLine, 0).lines.value(0);
    ASSERT_EQ(hinaName.size(), 3);
    EXPECT_EQ(hinaName.at(2).content, QStringLiteral("Left"));
    EXPECT_EQ(hinaName.at(2).tone, PillTone::caution);
    EXPECT_EQ(grid.cellAt(hinaLine, 0).lines.value(1).value(0).content,
              QStringLiteral("Two - A · GR 104 · s/o Father of Hina Ahmed"));
    // The stored eleven digits are shown split four and seven by a hyphen.
    EXPECT_EQ(grid.cellAt(hinaLine, 1).lines.value(0).value(0).content,
              QStringLiteral("0300-1234567"));
    EXPECT_EQ(grid.cellAt(hinaLine, 2).lines.value(0).value(0).content, QStringLiteral("2"));
    testing::photograph(screen, QStringLiteral("alerts"));

    click(grid, 3);
    EXPECT_EQ(scope.students().selectedStudentIdProvider.read(), school.ali);
    EXPECT_TRUE(screen.isVisible());
}

// Months later every pill of the Status column reads whole, "Long overdue" the widest, at the
// first window's width and on a wide screen.
TEST_F(AlertsScreenTest, EveryStatusPillReadsWhole) {
    // By March 2026 every open challan is long overdue, so the Status column holds its widest
    // label on each row.
    AppScope later{school.database(), school.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 14), QTime(10, 0)))};
    AlertsScreen screen(later);
    screen.show();
    DataGrid<FeeAlert>& grid = *screen.grid();
    ASSERT_EQ(grid.column(4).label, QStringLiteral("Status"));
    for (const int width : {1000, 1640}) {
        SCOPED_TRACE(width);
        screen.resize(width, 560);
        QApplication::processEvents();
        ASSERT_GT(grid.lineCount(), 0);
        GridListView& list = *grid.listView();
        const QRect line = list.visualRect(list.model()->index(0, 0));
        EXPECT_EQ(grid.cellAt(0, 4).lines.value(0).value(0).content,
                  QStringLiteral("Long overdue"));
        for (int row = 0; row < grid.lineCount(); ++row) {
            // A pill reads whole when its natural width fits the box the grid placed it in, at
            // both window widths.
            const DataGridView::PlacedCell status = grid.cellsOfLine(line, row).at(4);
            EXPECT_LE(CellPainter::naturalWidth(status.cell.lines.value(0), AppTheme::current()),
                      status.box.width())
                << status.cell.lines.value(0).value(0).content.toStdString();
        }
    }
}

TEST_F(AlertsScreenTest, DueSoonAloneLeavesNobodyBehindAndNoBadge) {
    // Paying every challan of the other three leaves only Ali's May, due 10 May.
    for (const qint64 student : {school.sara, school.bilal, school.hina}) {
        for (const Challan& challan : school.challans().forStudent(student)) {
            school.pay(challan.id, challan.balance(), QDate(2025, 5, 1));
        }
    }
    // On 8 May, Ali's May is two days ahead: info, which the badge does not count.
    scope.core().clock().setNow(QDateTime(QDate(2025, 5, 8), QTime(9, 0)));
    refreshFees(scope.fees());
    ThemeModeNotifier themeMode(Brightness::light);
    scope.core().appSettingsProvider.save(
        scope.core().appSettingsProvider.read().copyWith({.autoBackupEnabled = false}));
    AppShell shell(scope, themeMode);
    EXPECT_EQ(shell.pane().badge(AppShell::alerts), 0);

    AlertsScreen screen(scope);
    screen.resize(1180, 400);
    screen.show();
    QApplication::processEvents();
    // The due-soon row is still listed, but tile 1 adds nothing for it.
    EXPECT_EQ(screen.grid()->lineCount(), 1);
    EXPECT_EQ(screen.tiles().at(0)->value(), QStringLiteral("0"));
    EXPECT_EQ(screen.tiles().at(1)->value(), QStringLiteral("Rs. 0/-"));
    EXPECT_EQ(screen.tiles().at(3)->value(), QStringLiteral("1"));
    EXPECT_EQ(screen.grid()->cellAt(0, 3).lines.value(0).value(0).content, QStringLiteral("in 2d"));

    // Left open past Ali's due date (10 May) with no fee written: the next page chosen on a
    // later day grades everyone again, the badge with them.
    scope.core().clock().setNow(QDateTime(QDate(2025, 5, 11), QTime(8, 0)));
    shell.showPage(AppShell::students);
    QApplication::processEvents();
    EXPECT_EQ(shell.pane().badge(AppShell::alerts), 1);
    EXPECT_EQ(screen.tiles().at(0)->value(), QStringLiteral("1"));
    EXPECT_EQ(screen.tiles().at(3)->value(), QStringLiteral("0"));

    // Paid up: nobody is behind.
    const Challan ali = school.challanOf(school.ali, 2025, 5);
    // After May is paid and fees refreshed, no alert is left and the screen swaps to its empty
    // state.
    school.pay(ali.id, ali.balance(), QDate(2025, 5, 8));
    refreshFees(scope.fees());
    QApplication::processEvents();
    EXPECT_EQ(screen.shownContent(), screen.emptyState());
    EXPECT_EQ(screen.emptyState()->title(), QStringLiteral("Nobody is behind"));
}

TEST_F(AlertsScreenTest, AFailureShowsItsErrorAndTheBadgeShowsNothing) {
    ThemeModeNotifier themeMode(Brightness::light);
    scope.core().appSettingsProvider.save(
        scope.core().appSettingsProvider.read().copyWith({.autoBackupEnabled = false}));
    AppShell shell(scope, themeMode);
    // Before the failure, the badge counts the four students behind.
    EXPECT_EQ(shell.pane().badge(AppShell::alerts), 4);
    AlertsScreen screen(scope);
    screen.resize(1000, 400);
    screen.show();
    QApplication::processEvents();

    // Renaming the plans table makes the next load fail after refreshFees. The badge falls to 0,
    // and the screen shows the error bar, not the empty state.
    school.database().execute(
        QStringLiteral("ALTER TABLE installment_plans RENAME TO installment_plans_gone;"));
    refreshFees(scope.fees());
    QApplication::processEvents();
    EXPECT_EQ(shell.pane().badge(AppShell::alerts), 0);
    EXPECT_NE(screen.shownContent(), screen.emptyState());
    EXPECT_TRUE(screen.errorBar()->isVisible());
    EXPECT_EQ(screen.errorBar()->title(), QStringLiteral("Could not load the alerts"));
    EXPECT_TRUE(screen.errorBar()->text().contains(QStringLiteral("installment_plans")));
    testing::photograph(screen, QStringLiteral("alerts_error"));
}

TEST_F(AlertsScreenTest, SiblingReviewsShowAboveTheList) {
    AlertsScreen screen(scope);
    screen.resize(1180, 600);
    screen.show();
    QApplication::processEvents();
    // With every family as billed, the reviews bar stays hidden.
    EXPECT_FALSE(screen.reviewsBar()->isVisible());

    // Hina, back on the roll, leaves the Ahmed family but keeps her sibling discount.
    school.database().execute(QStringLiteral("UPDATE students SET family_id = NULL,"
                                             " sibling_order = NULL, status = 'active',"
                                             " left_on = NULL WHERE id = ?;"),
                              school.hina);
    // Setting Hina active again and out of her family puts her in the reviews after the families
    // refresh.
    refreshFamilies(scope.families());
    QApplication::processEvents();
    ASSERT_TRUE(screen.reviewsBar()->isVisible());
    EXPECT_EQ(screen.reviewsBar()->title(), QStringLiteral("Sibling discounts to review (1)"));
    EXPECT_TRUE(screen.reviewsBar()->text().startsWith(
        QStringLiteral("Hina Ahmed (in no family). A child has joined or left")));
    EXPECT_TRUE(screen.reviewsBar()->isLongLayout());
    testing::photograph(screen, QStringLiteral("alerts_reviews"));
}

}  // namespace
}  // namespace nivora
