#include "app/app_scope.h"
#include "app/app_shell.h"
#include "app/nivora_app.h"
#include "app/root_gate.h"
#include "core/core_providers.h"
#include "core/settings/settings_repository.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/navigation_item.h"
#include "core/widgets/navigation_pane.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/tab_view.h"
#include "core/window/window_close_guard.h"
#include "features/families/data/family_providers.h"
#include "features/families/families_screen.h"
#include "core/printing/print_page_size.h"
#include "features/families/presentation/family_print_preview.h"
#include "features/fees/fees_screen.h"
#include "features/fees/presentation/fees_page.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/maximized_ledger.h"
#include "features/students/presentation/student_detail.h"
#include "features/students/presentation/students_page.h"
#include "features/students/students_screen.h"
#include "support/active_window.h"
#include "support/fixture_school.h"
#include "support/grid_clicks.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace nivora {
namespace {

using testing::FixtureSchool;

// The program's window as it first opens, 1280 by 820, over the fixture school with its setup
// done.
class FirstSizeTest : public ::testing::Test {
protected:
    FirstSizeTest() {
        SettingsRepository& settings = *scope.core().settingsRepositoryProvider.read();
        settings.save(settings.load().copyWith({.setupCompleted = true}));
        scope.core().appSettingsProvider.invalidate();
    }

    void openWindow() {
        window = std::make_unique<NivoraApp>(scope);
        if (window->themeMode().brightness() == Brightness::dark) {
            window->themeMode().toggle(Brightness::dark);
        }
        window->show();
        ASSERT_TRUE(testing::activate(*window));
        settle();
    }
    AppShell& shell() { return *qobject_cast<AppShell*>(window->gate().page()); }

    // Clicks the page's item in the navigation pane; the page's widget.
    template <typename Screen>
    Screen* open(int page) {
        const QString label = shell().pane().itemText(page);
        for (NavigationItem* item : shell().pane().findChildren<NavigationItem*>()) {
            if (item->text() == label) {
                EXPECT_TRUE(item->isVisible()) << label.toStdString();
                QTest::mouseClick(item, Qt::LeftButton);
                settle();
            }
        }
        EXPECT_EQ(shell().currentPage(), page);
        return qobject_cast<Screen*>(shell().pageWidget(page));
    }

    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
    std::unique_ptr<NivoraApp> window;
};

// The box of the run of `cell` named `name` (a button's caption), as the grid places it.
QRectF runBox(const DataGridView::PlacedCell& cell, const QString& name) {
    for (const CellPainter::Placed& placed :
         CellPainter::place(cell.cell, cell.box, cell.alignRight, AppTheme::current())) {
        if (CellPainter::runOf(cell.cell, placed).name == name) {
            return placed.rect;
        }
    }
    return {};
}

// May's challans of 50 students: the four the school bills and 46 more in Class One, some
// with long names.
void billFiftyForMay(FixtureSchool& school) {
    QList<qint64> billed;
    for (const Student& student : school.roster()) {
        billed << *student.id();
    }
    for (int admitted = 1; admitted <= 46; ++admitted) {
        billed << school.students().save(Student(Student::Fields{
            .grNo = QString::number(200 + admitted),
            .rollNo = QString::number(20 + admitted),
            .fullName = admitted % 3 == 0
                            ? QStringLiteral("Muhammad Abdul Rehman Siddiqui %1").arg(admitted)
                            : QStringLiteral("Ayesha Noor %1").arg(admitted),
            .fatherName = QStringLiteral("Father %1").arg(admitted),
            .classId = school.classOne,
            .admissionDate = QDate(2025, 4, 1)}));
    }
    ASSERT_EQ(school.bill(2025, 5, AppSettings(), billed), 50);
}

TEST_F(FirstSizeTest, TheFeeListShowsDueStatusAndTakePaymentWithoutScrollingSideways) {
    billFiftyForMay(school);
    openWindow();
    EXPECT_EQ(window->size(), QSize(1280, 820));

    auto* fees = open<FeesScreen>(AppShell::fees);
    ASSERT_NE(fees, nullptr);
    DataGrid<ChallanRow>& grid = *fees->page()->grid();
    ASSERT_EQ(grid.lineCount(), 50);
    GridListView& list = *grid.listView();
    const QScrollBar& sideways = *list.horizontalScrollBar();
    EXPECT_TRUE(!sideways.isVisible() || sideways.maximum() == 0) << sideways.maximum();
    EXPECT_EQ(sideways.value(), 0);

    // The first row's due date, status and "Take payment" stand whole inside the list.
    const QRect viewport = list.viewport()->rect();
    const QRect line = list.visualRect(list.model()->index(0, 0));
    const QList<DataGridView::PlacedCell> cells = grid.cellsOfLine(line, 0);
    for (const int column : {0, 3, 5, 7, 8}) {  // Challan, Payable, Balance, Due, Status
        SCOPED_TRACE(grid.column(column).label.toStdString());
        const DataGridView::PlacedCell& cell = cells.at(column);
        EXPECT_TRUE(QRectF(viewport).contains(cell.box));
        qreal widest = 0;
        for (const QList<CellRun>& runs : cell.cell.lines) {
            widest = qMax(widest, CellPainter::naturalWidth(runs, AppTheme::current()));
        }
        EXPECT_GT(widest, 0);
        EXPECT_LE(widest, cell.box.width());
    }
    const QRectF takePayment = runBox(cells.at(9), QStringLiteral("Take payment"));
    ASSERT_FALSE(takePayment.isEmpty());
    EXPECT_TRUE(QRectF(viewport).contains(takePayment));
    // What gave way was the least needed at the counter.
    QStringList shown;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (grid.columnSpans(line.width()).at(column).second > 0) {
            shown << grid.column(column).label;
        }
    }
    EXPECT_EQ(shown, (QStringList{"Challan", "Student", "Payable", "Balance", "Due", "Status", ""}));
    testing::photograph(*window, QStringLiteral("fee_list_first_size"));

    bool paymentOpened = false;
    testing::onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        paymentOpened = true;
        EXPECT_TRUE(dialog.title().contains(grid.rowAt(0).fullName)) << dialog.title().toStdString();
    });
    EXPECT_TRUE(testing::clickGridButton(grid, 0, QStringLiteral("Take payment")));
    settle();
    EXPECT_TRUE(paymentOpened);
    EXPECT_EQ(sideways.value(), 0);

    // On a 1920-pixel screen every column is back at its width, or at its least where these
    // fonts need more (the status's widest pill).
    window->resize(1920, 1080);
    settle();
    const QList<QPair<int, int>> wide =
        grid.columnSpans(list.visualRect(list.model()->index(0, 0)).width());
    const QList<int> fixed{120, -1, 80, 110, 100, 110, 210, 90,
                           qMax(130, grid.column(8).leastWidth), 300};
    for (int column = 0; column < grid.columnCount(); ++column) {
        SCOPED_TRACE(grid.column(column).label.toStdString());
        if (fixed.at(column) > 0) {
            EXPECT_EQ(wide.at(column).second, fixed.at(column));
        } else {
            EXPECT_GT(wide.at(column).second, 200);
        }
    }
    testing::photograph(*window, QStringLiteral("fee_list_1920"));
}

// A school a year behind: May's challans read on 14 March 2026, 308 days overdue. The pill of
// every row reads whole, at the window's first size and on a wide screen.
TEST_F(FirstSizeTest, AStatusOfThreeDigitDaysOverdueReadsWhole) {
    billFiftyForMay(school);
    scope.core().clock().setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    openWindow();
    auto* fees = open<FeesScreen>(AppShell::fees);
    ASSERT_NE(fees, nullptr);
    DataGrid<ChallanRow>& grid = *fees->page()->grid();
    ASSERT_EQ(grid.lineCount(), 50);
    ASSERT_EQ(grid.column(8).label, QStringLiteral("Status"));
    GridListView& list = *grid.listView();
    for (const QSize size : {QSize(1280, 820), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        settle();
        const QRect line = list.visualRect(list.model()->index(0, 0));
        const DataGridView::PlacedCell status = grid.cellsOfLine(line, 0).at(8);
        ASSERT_EQ(status.cell.lines.size(), 1);
        ASSERT_EQ(status.cell.lines.first().size(), 1);
        EXPECT_EQ(status.cell.lines.first().first().content, QStringLiteral("308d overdue"));
        EXPECT_LE(CellPainter::naturalWidth(status.cell.lines.first(), AppTheme::current()),
                  status.box.width());
        EXPECT_TRUE(QRectF(list.viewport()->rect()).contains(status.box));
        testing::photograph(*window, QStringLiteral("fee_list_a_year_behind_%1").arg(size.width()));
    }
}

TEST_F(FirstSizeTest, AFullPageLedgerOrPreviewClosesWhenTheClerkGoesElsewhereOrAnswersTheGuard) {
    school.bill(2025, 4, AppSettings(), {school.ali});
    school.bill(2025, 5, AppSettings(), {school.ali});
    openWindow();
    int asked = 0;
    // The window's own guard, answered as a person answers "Close preview".
    window->closeGuard().setQuestion([&](QWidget*) {
        ++asked;
        return WindowCloseGuard::Answer::closePreview;
    });
    auto* students = open<StudentsScreen>(AppShell::students);
    ASSERT_NE(students, nullptr);
    scope.students().selectedStudentIdProvider.set(school.ali);
    settle();
    StudentDetail* detail = students->page()->detail();
    ASSERT_NE(detail, nullptr);
    const auto maximize = [&] {
        for (int tab = 0; tab < detail->tabs()->count(); ++tab) {
            if (detail->tabs()->tabTitle(tab) == QStringLiteral("Fee Ledger")) {
                detail->tabs()->setCurrentIndex(tab);
            }
        }
        settle();
        auto* button = detail->findChild<QPushButton*>(QStringLiteral("maximize"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    };

    // The full page covers the window, navigation and all.
    maximize();
    ASSERT_NE(qobject_cast<MaximizedLedger*>(shell().routes().top()), nullptr);
    EXPECT_FALSE(shell().pane().isVisible());
    EXPECT_TRUE(WindowCloseGuard::isArmed());
    testing::photograph(*window, QStringLiteral("ledger_full_page_first_size"));

    // Another page chosen (as a shortcut or a restored window would): the ledger goes first,
    // and coming back shows the student's detail, not a ledger left behind.
    shell().showPage(AppShell::fees);
    settle();
    EXPECT_EQ(shell().routes().depth(), 0);
    EXPECT_FALSE(WindowCloseGuard::isArmed());
    open<StudentsScreen>(AppShell::students);
    EXPECT_EQ(shell().routes().depth(), 0);
    EXPECT_EQ(students->pages()->depth(), 0);

    // Open again with the keyboard nowhere in the window: "Close preview" still closes it.
    maximize();
    ASSERT_EQ(shell().routes().depth(), 1);
    if (QWidget* focus = QApplication::focusWidget()) {
        focus->clearFocus();
    }
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shell().routes().depth(), 0);
    EXPECT_FALSE(WindowCloseGuard::isArmed());
    EXPECT_TRUE(shell().pane().isVisible());

    // A family's printout over the Families page closes as the clerk moves on, so the guard
    // never asks about a preview out of sight, and never fails to close it.
    auto* families = open<FamiliesScreen>(AppShell::families);
    ASSERT_NE(families, nullptr);
    openFamilyPrintPreview(
        families->pages()->root(), [](PrintPageSize) { return QByteArray(); },
        QStringLiteral("Family-statement-Ahmed.pdf"), QStringLiteral("Family statement: Ahmed"));
    settle();
    ASSERT_EQ(families->pages()->depth(), 1);
    EXPECT_TRUE(WindowCloseGuard::isArmed());
    open<StudentsScreen>(AppShell::students);
    EXPECT_EQ(families->pages()->depth(), 0);
    EXPECT_FALSE(WindowCloseGuard::isArmed());
    EXPECT_TRUE(window->close());
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace nivora
