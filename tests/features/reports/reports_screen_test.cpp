/*
 * Drives ReportsScreen over a test school's database the way a user does: picking reports and
 * inputs with keys and clicks, then checking the request in reportRequestProvider, the preview's
 * table, the export bars and the files written. Each test builds the school, an AppScope over its
 * database, folder and clock, and a screen at 1280 by 820; settle pumps events so queued report
 * runs finish before a check. The helpers read a saved CSV back into records, list every heading,
 * total or cell the grid cuts at its present column spans, and list the columns of figures lying
 * outside the scrolled view.
 */
#include "features/reports/reports_screen.h"

#include "app/app_scope.h"
#include "app/app_shell.h"
#include "core/core_providers.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/cell_painter.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/themed_label.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/expense_repository.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/expenses/domain/expense.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/reports/data/report_providers.h"
#include "features/reports/data/report_request_notifier.h"
#include "features/reports/presentation/report_controls_card.h"
#include "features/reports/presentation/report_preview.h"
#include "features/reports/presentation/report_student_picker.h"
#include "features/reports/presentation/report_totals_line.h"
#include "features/reports/presentation/reports_page.h"
#include "features/students/data/student_providers.h"
#include "support/pdf_tools.h"
#include "support/report_school.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

namespace nivora {
namespace {

// The records of a CSV file as a spreadsheet reads them, after its byte-order mark: fields
// between double quotes may hold commas, line breaks and doubled quotes.
QList<QStringList> readCsv(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    // A leading byte-order mark is dropped so it does not join the first field.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // Starts with one empty record for the first field to go into; the last field is appended
    // after the loop, so an empty file gives one record of one empty field.
    QList<QStringList> records{{}};
    QString field;
    bool quoted = false;
    // Looks one character ahead, giving a null QChar at the end, so a quote or carriage return in
    // the last place is never paired.
    const auto next = [&text](qsizetype at) {
        return at + 1 < text.size() ? text.at(at + 1) : QChar();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text.at(at);
        if (quoted) {
            // Inside quotes a doubled quote is one quote character and both are consumed; a lone
            // quote closes quoting; commas and line breaks are kept as text.
            if (character == u'"' && next(at) == u'"') {
                field += character;
                ++at;
            } else if (character == u'"') {
                quoted = false;
            } else {
                field += character;
            }
        } else if (character == u'"') {
            quoted = true;
        } else if (character == u',') {
            records.last().append(field);
            field.clear();
        } else if (character == u'\r' && next(at) == u'\n') {
            records.last().append(field);
            field.clear();
            records.append(QStringList());
            ++at;
        } else {
            field += character;
        }
    }
    records.last().append(field);
    return records;
}

// What the report's grid, headings and totals cut with an ellipsis at the page's size, each as
// "Challan: QV-2504-0001"; the cells of typed text too when `withFreeText`.
QStringList cutTexts(const ReportPreview& preview, bool withFreeText = true) {
    const DataGrid<QStringList>& grid = *preview.grid();
    const AppTheme& theme = AppTheme::current();
    // Spans are taken at the grid's full line width, so when the grid scrolls sideways each column
    // is measured at the width it really has, not the viewport's.
    const int width = grid.lineWidth();
    const QList<QPair<int, int>> spans = grid.columnSpans(width);
    QStringList cut;
    const auto fits = [&](const QFont& font, const QString& text, int column) {
        // The room for text is the span less padding on both sides; a text wider than that counts
        // as cut.
        const qreal room = spans.at(column).second - 2 * DataGridView::cellPadding;
        if (QFontMetricsF(font).horizontalAdvance(text) > room) {
            cut.append(grid.column(column).label + QStringLiteral(": ") + text);
        }
    };
    // Headings and totals are measured in their own fonts; a table with no total gives empty texts
    // here.
    for (int column = 0; column < grid.columnCount(); ++column) {
        fits(DataGridView::headerFont(), grid.column(column).label, column);
        fits(ReportTotalsLine::totalsFont(),
             preview.table().total.value_or(QStringList()).value(column), column);
    }
    for (int line = 0; line < grid.lineCount(); ++line) {
        if (grid.line(line).heading) {
            continue;
        }
        // Cells are placed as in a line at the top of the grid; CellPainter::place gives what each
        // run shows, and a shown text unlike the run's content was elided.
        const QList<DataGridView::PlacedCell> cells =
            grid.cellsOfLine(QRect(0, 0, width, grid.rowHeight()), line);
        for (int column = 0; column < cells.size(); ++column) {
            // Typed text columns are skipped when the caller allows them to be cut.
            if (!withFreeText && preview.table().freeTextColumns.contains(column)) {
                continue;
            }
            const DataGridView::PlacedCell& cell = cells.at(column);
            for (const CellPainter::Placed& placed :
                 CellPainter::place(cell.cell, cell.box, cell.alignRight, theme)) {
                const QString& text = CellPainter::runOf(cell.cell, placed).content;
                if (placed.shown != text) {
                    cut.append(grid.column(column).label + QStringLiteral(": ") + text);
                }
            }
        }
    }
    return cut;
}

// The headings of the columns of amounts and counts, and of the totals, that stand outside the
// list as it is scrolled now.
QStringList outOfView(const ReportPreview& preview) {
    const DataGrid<QStringList>& grid = *preview.grid();
    const int left = grid.horizontalOffset();
    const int right = left + grid.listView()->viewport()->width();
    const QList<QPair<int, int>> spans = grid.columnSpans(grid.lineWidth());
    const QStringList total = preview.table().total.value_or(QStringList());
    QStringList outside;
    for (int column = 0; column < grid.columnCount(); ++column) {
        // A column counts as figures when it holds amounts or counts or has a total cell.
        const bool figures = preview.table().numericColumns.contains(column) ||
                             !ReportTable::cell(total, column).isEmpty();
        const auto [x, width] = spans.at(column);
        // It is outside when its span starts left of the scroll offset or ends past the viewport's
        // right edge.
        if (figures && (x < left || x + width > right)) {
            outside.append(grid.column(column).label);
        }
    }
    return outside;
}

class ReportsScreenTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the school exists before the scope is built over
    // it and the scope before the screen.
    ReportsScreenTest() : scope(school.database(), school.folder(), school.clock()) {}

    void SetUp() override {
        AppTheme::light().apply(*qApp);
        screen.resize(1280, 820);
        screen.show();
        settle();
    }
    void TearDown() override { AppTheme::light().apply(*qApp); }

    // Lets the queued runs of the report happen.
    static void settle() {
        // Events are processed three times over, letting work queued in one round run in the next.
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
        }
    }

    ReportsPage& page() { return *screen.page(); }
    ReportControlsCard& controls() { return *page().controls(); }
    const ReportTable& table() { return page().preview()->table(); }

    // Picks the item of the combo box with the arrow keys, as a user at the keyboard does.
    static void choose(QComboBox* box, const QString& text) {
        // A text not in the box fails the test here, before any key is sent.
        const int target = box->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        box->setFocus();
        // Steps one item at a time with Down or Up until the target is current, so each step goes
        // through the box's own key handling.
        while (box->currentIndex() != target) {
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        settle();
    }

    // Types a date into the box section by section.
    static void typeDate(QDateEdit* box, const QString& text) {
        box->setFocus();
        // Typing starts in the day section, so "01/03/2025" fills day, month and year in turn.
        box->setCurrentSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(box, text);
        settle();
    }

    testing::ReportSchool school;
    AppScope scope;
    ReportsScreen screen{scope};
};

TEST_F(ReportsScreenTest, PicksAReportRunsItAndExportsItAsCsvAndPdf) {
    // On first open: this month's collections, ungrouped.
    EXPECT_EQ(controls().typeBox()->currentText(), QStringLiteral("Daily Fee Collection Report"));
    // The school's clock stands at 15 May 2025, so this month runs from the 1st to the 15th.
    EXPECT_EQ(table().subtitle, QStringLiteral("01/05/2025 to 15/05/2025"));
    EXPECT_EQ(table().rows.size(), 1);
    EXPECT_FALSE(controls().isShown(controls().statusBox()));
    EXPECT_TRUE(controls().isShown(controls().classBox()));

    choose(controls().typeBox(), QStringLiteral("Fee Register"));
    EXPECT_EQ(controls().subtitle(), QStringLiteral("Every challan raised in a date range."));
    EXPECT_TRUE(controls().isShown(controls().statusBox()));
    EXPECT_FALSE(controls().isShown(controls().studentPicker()));
    typeDate(controls().fromBox(), QStringLiteral("01/03/2025"));
    // The typed date reaches the request the reports read.
    EXPECT_EQ(scope.reports().reportRequestProvider.read().from, QDate(2025, 3, 1));
    choose(controls().groupBox(), QStringLiteral("Month"));

    // April's three challans from the live data and March's four from the archive.
    EXPECT_EQ(table().title, QStringLiteral("Fee Register"));
    EXPECT_EQ(table().rows.size(), 7);
    // Grouped by month, the band column is 10.
    EXPECT_EQ(table().groupColumn, 10);
    EXPECT_EQ(page().preview()->sourcesLabel()->text(),
              QStringLiteral("Includes Current data, 2024-25"));
    EXPECT_EQ(page().preview()->totalsLine()->totals().value(6), QStringLiteral("Rs. 35,350/-"));
    ASSERT_TRUE(page().csvButton()->isEnabled());
    testing::photograph(screen, QStringLiteral("reports_fee_register"));

    // The CSV is saved in the school's folder under the report's title and today's date, with no
    // dialog, and the bar shows its path in native separators.
    QTest::mouseClick(page().csvButton(), Qt::LeftButton);
    const QString csvPath =
        QDir(school.folder()).filePath(QStringLiteral("Fee-Register-2025-05-15.csv"));
    EXPECT_TRUE(page().exportBar()->isVisible());
    EXPECT_EQ(page().exportBar()->title(), QStringLiteral("Saved"));
    EXPECT_EQ(page().exportBar()->text(), QDir::toNativeSeparators(csvPath));
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file starts with a byte-order mark, then the heading record.
    EXPECT_TRUE(
        bytes.startsWith("\xEF\xBB\xBF"
                         "Challan,Issued,Due,GR No,Student,Class,Payable,"));
    // An amount holding a comma is quoted; the other fields are written bare.
    EXPECT_TRUE(
        bytes.contains("QV-2503-0002,01/03/2025,10/03/2025,102,Sara Khan,One - A,"
                       "\"Rs. 1,500/-\""));
    // The file ends with the totals record, its columns without a total left empty.
    EXPECT_TRUE(
        bytes.endsWith(",7 challans,\"Rs. 35,350/-\",\"Rs. 27,600/-\",\"Rs. 7,750/-\",,,,"));

    const QString pdfPath = QDir(school.folder()).filePath(QStringLiteral("register.pdf"));
    QString suggested;
    // Replaces the save dialog: records the name suggested and returns a fixed path.
    page().setSavePathPicker([&](const QString& name) {
        suggested = name;
        return pdfPath;
    });
    // Printing pushes a PDF preview pane on the screen's page stack.
    QTest::mouseClick(page().printButton(), Qt::LeftButton);
    ASSERT_EQ(screen.pages()->depth(), 1);
    auto* pane = qobject_cast<PdfPreviewPane*>(screen.pages()->top());
    ASSERT_NE(pane, nullptr);
    settle();
    testing::photograph(screen, QStringLiteral("reports_pdf_preview"));
    auto* save = pane->findChild<QPushButton*>(QStringLiteral("saveButton"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(suggested, QStringLiteral("Fee-Register-2025-05-15.pdf"));
    QFile pdf(pdfPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The PDF's text is checked only where the PDF tools are present.
    if (testing::PdfTools::available()) {
        const QString text = testing::PdfTools::text(pdf.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("Fee Register"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Includes: Current data, 2024-25")));
        EXPECT_TRUE(text.contains(QStringLiteral("Sara Khan")));
        EXPECT_TRUE(text.contains(QStringLiteral("Rs. 35,350/-")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    }
    // Escape closes the pane and empties the stack.
    QTest::keyClick(pane, Qt::Key_Escape);
    EXPECT_EQ(screen.pages()->depth(), 0);
}

TEST_F(ReportsScreenTest, TheStudentBoxPicksAndClearsTheStudent) {
    choose(controls().typeBox(), QStringLiteral("Student Fee Ledger"));
    // Until a student is chosen the ledger shows the empty state and both exports are off.
    EXPECT_TRUE(page().preview()->isShowingEmpty());
    EXPECT_EQ(page().preview()->emptyState()->message(),
              QStringLiteral("Choose a student to run this report."));
    EXPECT_FALSE(page().csvButton()->isEnabled());
    EXPECT_FALSE(page().printButton()->isEnabled());
    EXPECT_TRUE(controls().isShown(controls().studentPicker()));
    EXPECT_TRUE(controls().isShown(controls().groupBox()));
    EXPECT_FALSE(controls().isShown(controls().fromBox()));
    testing::photograph(screen, QStringLiteral("reports_choose_student"));

    ReportStudentPicker* picker = controls().studentPicker();
    picker->setFocus();
    // Typing part of a name opens the completer with the one match, shown with its GR number and
    // class.
    QTest::keyClicks(picker, QStringLiteral("hina"));
    QAbstractItemView* popup = picker->suggestions()->popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(picker->suggestions()->completionCount(), 1);
    EXPECT_EQ(picker->suggestions()->currentCompletion(),
              QStringLiteral("Hina Ahmed  \u00b7  GR 104  \u00b7  Two - A"));
    // Down then Return takes the suggestion, which sets the request's student and runs the report.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    settle();
    EXPECT_EQ(scope.reports().reportRequestProvider.read().studentId, school.hina);
    EXPECT_EQ(table().rows.size(), 2);
    EXPECT_EQ(table().sources, (QStringList{"Current data", "2024-25"}));
    EXPECT_TRUE(page().csvButton()->isEnabled());

    // The statement asks for a student too, and keeps the one chosen.
    choose(controls().typeBox(), QStringLiteral("Student Fee Statement"));
    // Switching to the statement keeps the picker's text and the request's student, so it runs at
    // once.
    EXPECT_EQ(picker->text(), QStringLiteral("Hina Ahmed  \u00b7  GR 104  \u00b7  Two - A"));
    EXPECT_EQ(table().total->value(3), QStringLiteral("1 month"));

    picker->setFocus();
    // Clearing the text clears the request's student, and the preview asks for one again.
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Backspace);
    settle();
    EXPECT_FALSE(scope.reports().reportRequestProvider.read().studentId);
    EXPECT_EQ(page().preview()->emptyState()->message(),
              QStringLiteral("Choose a student to run this report."));
}

TEST_F(ReportsScreenTest, EveryInputOfTheChargeReportAndAFeeWriteRunTheReportAgain) {
    choose(controls().typeBox(), QStringLiteral("Charge Recovery Report"));
    // The charge report shows all seven inputs.
    for (QWidget* input : std::initializer_list<QWidget*>{
             controls().fromBox(), controls().toBox(), controls().chargeBox(),
             controls().classBox(), controls().statusBox(), controls().groupBox(),
             controls().unbilledBox()}) {
        EXPECT_TRUE(controls().isShown(input));
    }
    EXPECT_EQ(page().preview()->emptyState()->message(),
              QStringLiteral("Choose a charge to run this report."));
    // No charge is chosen at first: index -1, a placeholder, and the preview asking for a charge.
    EXPECT_EQ(controls().chargeBox()->currentIndex(), -1);
    EXPECT_EQ(controls().chargeBox()->placeholderText(), QStringLiteral("Choose a charge"));

    typeDate(controls().fromBox(), QStringLiteral("01/03/2025"));
    choose(controls().chargeBox(), QStringLiteral("Tuition Fee"));
    choose(controls().statusBox(), QStringLiteral("Settled"));
    // Clicks inside the check box near its left edge, at half its height.
    QTest::mouseClick(controls().unbilledBox(), Qt::LeftButton, {},
                      QPoint(6, controls().unbilledBox()->height() / 2));
    settle();
    EXPECT_TRUE(scope.reports().reportRequestProvider.read().includeUnbilled);
    EXPECT_EQ(table().rows.size(), 6);
    // With unbilled included, the last row is a student never charged.
    EXPECT_EQ(table().rows.constLast().value(7), QStringLiteral("Not charged"));
    testing::photograph(screen, QStringLiteral("reports_charge_recovery"));

    choose(controls().classBox(), QStringLiteral("One - A"));
    // A class sets the request's classId and narrows the rows from 6 to 3.
    EXPECT_EQ(scope.reports().reportRequestProvider.read().classId, school.classOne);
    EXPECT_EQ(table().rows.size(), 3);
    choose(controls().classBox(), QStringLiteral("All classes"));
    // "All classes" clears classId.
    EXPECT_FALSE(scope.reports().reportRequestProvider.read().classId);

    // Bilal pays his April Tuition: the report follows the fee write.
    school.pay(school.challanOf(school.bilal, 2025, 4).id, testing::rupees(2500),
               QDate(2025, 5, 15), QStringLiteral("R-9"));
    // refreshFees tells the fee providers of the write; the report runs again and gains a row.
    refreshFees(scope.fees());
    settle();
    EXPECT_EQ(table().rows.size(), 7);

    // Out of sight the page waits, and runs the report when it is shown again.
    screen.hide();
    // While the screen is hidden the write does not re-run the report: the count stays 7 until it
    // is shown, then becomes 8.
    school.pay(school.challanOf(school.hina, 2025, 4).id, testing::rupees(3750), QDate(2025, 5, 15),
               QStringLiteral("R-10"));
    refreshFees(scope.fees());
    settle();
    EXPECT_EQ(table().rows.size(), 7);
    screen.show();
    settle();
    EXPECT_EQ(table().rows.size(), 8);
}

TEST_F(ReportsScreenTest, TheExpenseReportsFollowAnExpenseWrite) {
    choose(controls().typeBox(), QStringLiteral("Expenses vs Collection"));
    // This report has a date range but no grouping.
    EXPECT_TRUE(controls().isShown(controls().fromBox()));
    EXPECT_TRUE(controls().isShown(controls().toBox()));
    EXPECT_FALSE(controls().isShown(controls().groupBox()));
    typeDate(controls().fromBox(), QStringLiteral("01/03/2025"));
    // May so far: Hina's 1,500 against 1,500 of tea.
    EXPECT_EQ(table().rows.value(2),
              (QStringList{"May 2025", "Rs. 1,500/-", "Rs. 1,500/-", "Rs. 0/-", "Level"}));

    // An expense added through the repository, then refreshExpenses, re-runs the report: May's
    // expenses rise by 2,000 and its balance turns negative.
    scope.expenses().expenseRepository().add(Expense{.amount = testing::rupees(2000),
                                                     .expenseDate = QDate(2025, 5, 10),
                                                     .paidTo = QStringLiteral("Plumber")});
    refreshExpenses(scope.expenses());
    settle();
    EXPECT_EQ(table().rows.value(2),
              (QStringList{"May 2025", "Rs. 1,500/-", "Rs. 3,500/-", "-Rs. 2,000/-", "Deficit"}));

    // Saved twice on one day: the same file, written again, and its path told each time.
    const QString path = QDir::toNativeSeparators(
        QDir(school.folder()).filePath(QStringLiteral("Expenses-vs-Collection-2025-05-15.csv")));
    // Each save writes the same path and reports it.
    for (int time = 0; time < 2; ++time) {
        QTest::mouseClick(page().csvButton(), Qt::LeftButton);
        EXPECT_EQ(page().exportBar()->title(), QStringLiteral("Saved"));
        EXPECT_EQ(page().exportBar()->text(), path);
    }
    // Only one CSV file is in the folder after the two saves.
    EXPECT_EQ(QDir(school.folder()).entryList({QStringLiteral("*.csv")}).size(), 1);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The program's own negative amount is no formula and is written as it is.
    EXPECT_TRUE(
        saved.readAll().contains("May 2025,\"Rs. 1,500/-\",\"Rs. 3,500/-\","
                                 "\"-Rs. 2,000/-\",Deficit"));

    choose(controls().typeBox(), QStringLiteral("Expense Register"));
    EXPECT_TRUE(controls().isShown(controls().groupBox()));
    choose(controls().groupBox(), QStringLiteral("Category"));
    // Grouped by category, the totals give the number of expenses and their sum.
    EXPECT_EQ(table().total->value(5), QStringLiteral("5 expenses"));
    EXPECT_EQ(table().total->value(6), QStringLiteral("Rs. 69,500/-"));
    // The last band is "Uncategorized", holding two expenses.
    EXPECT_EQ(table().groups().constLast().label, QStringLiteral("Uncategorized"));
    EXPECT_EQ(table().groups().constLast().rows.size(), 2);
    testing::photograph(screen, QStringLiteral("reports_expense_register"));
}

TEST_F(ReportsScreenTest, AReportThatCannotRunSaysWhyAndAFailedExportSaysSo) {
    choose(controls().typeBox(), QStringLiteral("Class Wise Fee Report"));
    // This report shows none of these inputs.
    for (QWidget* input : std::initializer_list<QWidget*>{
             controls().fromBox(), controls().classBox(), controls().statusBox(),
             controls().groupBox(), controls().chargeBox(), controls().studentPicker()}) {
        EXPECT_FALSE(controls().isShown(input));
    }
    EXPECT_EQ(table().rows.size(), 2);

    // A CSV that cannot be written, and a letterhead that cannot be read, stop the export and
    // say why; the table stays.
    ASSERT_TRUE(
        QDir(school.folder()).mkdir(QStringLiteral("Class-Wise-Fee-Report-2025-05-15.csv")));
    // A folder already holds the CSV's name, so the save fails and the bar gives the reason.
    QTest::mouseClick(page().csvButton(), Qt::LeftButton);
    EXPECT_TRUE(page().exportBar()->isVisible());
    EXPECT_EQ(page().exportBar()->title(), QStringLiteral("Export failed"));
    EXPECT_TRUE(
        page().exportBar()->text().startsWith(QStringLiteral("Could not save the CSV file")))
        << page().exportBar()->text().toStdString();
    // With school_phones dropped, printing pushes no pane and the bar names the table; the table
    // shown is kept.
    school.database().execute(QStringLiteral("DROP TABLE school_phones;"));
    QTest::mouseClick(page().printButton(), Qt::LeftButton);
    EXPECT_EQ(screen.pages()->depth(), 0);
    EXPECT_EQ(page().exportBar()->title(), QStringLiteral("Export failed"));
    EXPECT_TRUE(page().exportBar()->text().contains(QStringLiteral("school_phones")))
        << page().exportBar()->text().toStdString();
    EXPECT_EQ(table().rows.size(), 2);

    // With the challan_balances view dropped the report itself fails on refresh: a failure bar
    // names the view, CSV export is off and refresh stays on.
    school.database().execute(QStringLiteral("DROP VIEW challan_balances;"));
    QTest::mouseClick(page().refreshButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page().failureBar()->isVisible());
    EXPECT_EQ(page().failureBar()->title(), QStringLiteral("Could not run this report"));
    EXPECT_TRUE(page().failureBar()->text().contains(QStringLiteral("challan_balances")))
        << page().failureBar()->text().toStdString();
    EXPECT_FALSE(page().csvButton()->isEnabled());
    EXPECT_TRUE(page().refreshButton()->isEnabled());
    testing::photograph(screen, QStringLiteral("reports_failed"));

    // The inputs stay usable: another report runs.
    choose(controls().typeBox(), QStringLiteral("Expense Register"));
    // Running another report hides the failure bar.
    EXPECT_FALSE(page().failureBar()->isVisible());
    EXPECT_EQ(table().title, QStringLiteral("Expense Register"));
}

// In the window at its first size the owner reads every challan and GR number, date, stamp
// and amount of every report whole, and its amounts and totals without scrolling: typed text
// (names, references, reasons) gives way first, cut with an ellipsis. Only a report whose
// numbers and dates alone need more than the page scrolls sideways, its headings and totals
// with it. On a wide screen nothing is cut.
TEST_F(ReportsScreenTest, InTheWindowAtItsFirstSizeNoIdentifierDateOrAmountIsCut) {
    // The report page is measured inside a full AppShell at the window's first size, with
    // automatic backup turned off.
    screen.hide();
    scope.core().appSettingsProvider.save(
        scope.core().appSettingsProvider.read().copyWith({.autoBackupEnabled = false}));
    ThemeModeNotifier themeMode(Brightness::light);
    AppShell shell(scope, themeMode);
    shell.resize(1280, 820);
    shell.show();
    shell.showPage(AppShell::reports);
    settle();
    auto* shown = qobject_cast<ReportsScreen*>(shell.pageWidget(AppShell::reports));
    ASSERT_NE(shown, nullptr);
    ReportControlsCard& inputs = *shown->page()->controls();
    const ReportPreview& preview = *shown->page()->preview();
    const DataGrid<QStringList>& grid = *preview.grid();
    QScrollBar* sideways = grid.listView()->horizontalScrollBar();

    // Every report with rows: from March, Hina for the two student reports, the Tuition Fee
    // with the students never charged it.
    typeDate(inputs.fromBox(), QStringLiteral("01/03/2025"));
    // Sets a student, the Tuition Fee charge and unbilled rows on the request, so every report
    // kind has rows.
    ReportRequestNotifier& request = scope.reports().reportRequestProvider;
    request.setStudent(school.hina);
    request.setCharge(QStringLiteral("Tuition Fee"));
    request.setIncludeUnbilled(true);
    settle();
    ASSERT_EQ(preview.table().title, QStringLiteral("Daily Fee Collection Report"));
    ASSERT_EQ(preview.table().rows.size(), 9);
    // The report the owner reads every day needs no scrolling at all.
    EXPECT_EQ(cutTexts(preview, false), QStringList());
    // At the first size the collection report fits: no cell but typed text is cut and no sideways
    // bar shows.
    EXPECT_FALSE(sideways->isVisible());
    // Birthdays later in May.
    request.setTo(QDate(2025, 5, 31));

    // Turns a title into a picture name: lower-cased, each run of other characters made one
    // underscore.
    const auto pictureOf = [](const QString& title) {
        return QStringLiteral("reports_") +
               title.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                       QStringLiteral("_"));
    };
    for (const QSize& size : {QSize(1280, 820), QSize(1920, 1080)}) {
        shell.resize(size);
        settle();
        for (const ReportKind kind : ReportKind::all()) {
            choose(inputs.typeBox(), kind.title());
            const std::string where =
                kind.title().toStdString() + " at " + std::to_string(size.width());
            ASSERT_FALSE(preview.table().isEmpty()) << where;
            // Switching reports leaves the scroll at 0, and no column of figures or totals lies
            // out of view.
            EXPECT_EQ(sideways->value(), 0) << where;
            EXPECT_EQ(outOfView(preview), QStringList()) << where;
            // At 1280 only typed text may be cut; at 1920 nothing is cut and no sideways bar
            // shows.
            if (size.width() == 1280) {
                EXPECT_EQ(cutTexts(preview, false), QStringList()) << where;
                testing::photograph(shell, pictureOf(kind.title()));
            } else {
                EXPECT_EQ(cutTexts(preview), QStringList()) << where;
                EXPECT_FALSE(sideways->isVisible()) << where;
                if (kind == ReportKind::dailyCollection || kind == ReportKind::feeRegister) {
                    testing::photograph(shell, pictureOf(kind.title()) + QStringLiteral("_1920"));
                }
            }
        }
    }

    // The Fee Register's thirteen columns need more than the page at its first size: its
    // stamps are reached by scrolling sideways, its headings and totals with them.
    shell.resize(1280, 820);
    choose(inputs.typeBox(), QStringLiteral("Fee Register"));
    // The Fee Register is wider than the viewport, so the sideways bar shows.
    ASSERT_GT(grid.lineWidth(), grid.listView()->viewport()->width());
    EXPECT_TRUE(sideways->isVisible());
    // Moving the bar to its end moves the grid's offset with it.
    sideways->setValue(sideways->maximum());
    settle();
    EXPECT_EQ(grid.horizontalOffset(), sideways->maximum());
    testing::photograph(shell, QStringLiteral("reports_fee_register_scrolled"));
}

// A name typed as a formula is saved as text a spreadsheet shows, and a report that left an
// archive out says so at the top of its file.
TEST_F(ReportsScreenTest, TheCsvCarriesTheNotesFirstAndTypedFormulasAsText) {
    // One student's name becomes a text starting with "="; invalidating the student list makes it
    // read the new name.
    school.database().execute(
        QStringLiteral("UPDATE students SET full_name = '=1+1' WHERE id = %1;").arg(school.hina));
    scope.students().studentListProvider.invalidate();
    // Removing the archive file leaves the archive out, which adds one note.
    ASSERT_TRUE(QFile::remove(school.archived.filePath));
    typeDate(controls().fromBox(), QStringLiteral("01/03/2025"));
    ASSERT_EQ(table().notes.size(), 1);
    ASSERT_EQ(page().preview()->noteBars().size(), 1);
    // Hina's advance, its refund and her payment in May, under her new name, and the two
    // payments of April.
    ASSERT_EQ(table().rows.size(), 5);

    QTest::mouseClick(page().csvButton(), Qt::LeftButton);
    ASSERT_EQ(page().exportBar()->title(), QStringLiteral("Saved"));
    QFile file(page().exportBar()->text());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QStringList> records = readCsv(file.readAll());
    // One record for the note, one of headings, five rows and the totals.
    ASSERT_EQ(records.size(), 1 + 1 + 5 + 1);
    EXPECT_EQ(records.at(0), QStringList{table().notes.constFirst()});
    EXPECT_TRUE(records.at(0).constFirst().startsWith(QStringLiteral("2024-25 is not included")));
    EXPECT_EQ(records.at(1), table().headers);
    int named = 0;
    for (int row = 0; row < 5; ++row) {
        QStringList expected = table().rows.at(row);
        // A cell starting with "=" is written with a leading apostrophe; a spreadsheet shows it as
        // text.
        if (expected.at(4) == QStringLiteral("=1+1")) {
            expected[4] = QStringLiteral("'=1+1");
            ++named;
        }
        EXPECT_EQ(records.at(2 + row), expected);
    }
    // Three of the rows carry the renamed student.
    EXPECT_EQ(named, 3);
    // The second row's negative amount keeps its minus sign and gets no apostrophe.
    EXPECT_EQ(records.at(3).value(9), QStringLiteral("-Rs. 1,000/-"));
    EXPECT_EQ(records.constLast(), *table().total);
}

}  // namespace
}  // namespace nivora
