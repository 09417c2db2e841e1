/*
 * Tests the student ledger tab and the payments tab against a fixture school whose ledger comes
 * from the fees repository. The fixture places the ledger tab in a PageStack inside a shown
 * window, so print previews and the full-page ledger are pushed onto that stack and checked
 * through top() and depth(). Each test compares what the grid, the KPI tiles and the month
 * headings paint with the repository's own StudentLedger. It then drives charges, instalment
 * plans, voids and the maximized page, with dialogs handled through onNextModal, and re-reads the
 * ledger or SQL rows to see the tab refresh. A separately shown payments tab uses the same
 * AppScope, so a void made there shows up in the ledger tab's tiles.
 */
#include "features/students/presentation/student_ledger_tab.h"

#include "app/app_scope.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/themed_label.h"
#include "core/window/window_close_guard.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/add_charge_form.h"
#include "features/fees/presentation/charges_dialog.h"
#include "features/fees/presentation/fee_preview_screen.h"
#include "features/fees/presentation/installment_plan_dialog.h"
#include "features/fees/presentation/void_receipt_dialog.h"
#include "features/students/presentation/maximized_ledger.h"
#include "features/students/presentation/student_payments_tab.h"
#include "support/fixture_school.h"
#include "support/grid_lines.h"
#include "support/modal.h"
#include "support/screenshots.h"
#include "support/shown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace nivora {
namespace {

using testing::onNextModal;
using testing::rupees;
using testing::settle;
using testing::shownEmptyTitles;

// The texts of a grid cell, run by run, as the grid paints them.
QString textOf(const GridCell& cell) {
    // Gap runs become a single space and the painted lines are joined with " / ", so a cell of
    // several lines compares as one string.
    QStringList lines;
    for (const QList<CellRun>& runs : cell.lines) {
        QString line;
        for (const CellRun& run : runs) {
            line += run.kind == CellRun::Kind::gap ? QStringLiteral(" ") : run.content;
        }
        lines << line;
    }
    return lines.join(QStringLiteral(" / "));
}

// An amount column as the ledger shows it: nothing for zero.
QString amountText(Money amount) {
    // The debit and credit columns leave zero blank, so expected zero amounts become empty strings
    // here rather than "Rs. 0/-".
    return amount.isZero() ? QString() : amount.format();
}

// Ali of the fixture school, seen on 15 May 2025: April and May billed, April paid in part on
// 3 May (late), a May receipt keyed twice and voided, and an advance taken on 14 May. The tab
// stands in a page stack, where its previews and the full page open.
class StudentLedgerTabTest : public ::testing::Test {
protected:
    // The fixture history is built in date order: R-2 is voided after it was paid, and the advance
    // of 14 May comes last. The window is then sized, shown and settled, so every grid has laid
    // out its lines before a test reads them.
    StudentLedgerTabTest() {
        testing::useLightTheme();
        school.bill(2025, 4, AppSettings(), {school.ali});
        school.bill(2025, 5, AppSettings(), {school.ali});
        school.pay(school.challanOf(school.ali, 2025, 4).id, rupees(2000), QDate(2025, 5, 3),
                   QStringLiteral("R-1"), QStringLiteral("2025-05-03T11:30:00.000"));
        school.pay(school.challanOf(school.ali, 2025, 5).id, rupees(1000), QDate(2025, 5, 12),
                   QStringLiteral("R-2"));
        school.challans().voidReceipt(school.ali, ReceiptRef::numbered(QStringLiteral("R-2")),
                                      QStringLiteral("Keyed twice"), school.approval());
        school.advance(school.ali, rupees(1500), QDate(2025, 5, 14), QStringLiteral("R-3"));

        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(stack);
        window.resize(1100, 860);
        window.show();
        settle();
    }

    StudentLedger ledger() {
        // Each call asks the repository afresh at the fixture clock's now, so tests call it again
        // after a change rather than keeping an old copy. The dereference relies on school.ali
        // having a ledger.
        return *scope.fees().ledgerRepository().forStudent(school.ali, school.clock().now());
    }
    // For each tile this gives its first label, its value and its last label, such as "Billed",
    // the amount and "over 2 months".
    static QList<QStringList> tiles(QWidget& tab) {
        QList<QStringList> shown;
        for (KpiTile* tile : tab.findChildren<KpiTile*>()) {
            const QList<ThemedLabel*> texts = tile->findChildren<ThemedLabel*>();
            shown << QStringList{texts.at(0)->text(), tile->value(), texts.last()->text()};
        }
        return shown;
    }

    // Ali's payments tab, shown on its own.
    StudentPaymentsTab& alisPayments() {
        // Any earlier payments tab is replaced. The unique_ptr keeps the tab alive until the
        // fixture is destroyed, and as the last member it goes before scope.
        paymentsTab =
            std::make_unique<StudentPaymentsTab>(scope, school.ali, QStringLiteral("Ali Raza"));
        paymentsTab->resize(900, 300);
        paymentsTab->show();
        settle();
        return *paymentsTab;
    }
    // The tooltips of the buttons at the right of a month's heading.
    QStringList monthButtons(int line) {
        QStringList tips;
        // Only button runs are collected, from the first painted line of the heading's trailing
        // cell. A button without a tooltip, like the challan printer, appears as an empty string.
        for (const CellRun& run : tab->grid()->headingTrailingAt(line).lines.value(0)) {
            if (run.isButton()) {
                tips << run.toolTip;
            }
        }
        return tips;
    }
    // Voids the receipt the dialog shows, or the first one it offers, for Nadia.
    static void voidShown(VoidReceiptDialog& dialog) {
        EXPECT_TRUE(testing::activate(dialog));
        if (dialog.receiptBox()->currentIndex() < 0) {
            dialog.receiptBox()->setFocus();
            QTest::keyClick(dialog.receiptBox(), Qt::Key_Down);
        }
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Keyed against the wrong student"));
        dialog.approverBox()->setFocus();
        QTest::keyClick(dialog.approverBox(), Qt::Key_Down);
        QTest::keyClicks(dialog.pinBox(), QStringLiteral("1111"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << dialog.errorBar()->text().toStdString();
    }
    // Returns only the first column of each row, as text.
    QStringList rows(const char* sql) {
        QStringList values;
        Statement statement = school.database().prepare(QString::fromUtf8(sql));
        while (statement.step()) {
            values << statement.text(0);
        }
        return values;
    }

    // Members are built in declaration order, so school exists before scope borrows its database,
    // folder and clock. The stack joins window's layout in the constructor, so it is deleted with
    // window, which is destroyed before scope and school.
    testing::FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
    QWidget window;
    StudentLedgerTab* tab = new StudentLedgerTab(scope, school.ali, false);
    PageStack* stack = new PageStack(tab);
    std::unique_ptr<StudentPaymentsTab> paymentsTab;
};

TEST_F(StudentLedgerTabTest, TheStatementShowsTheLedgerMonthByMonthWithTheAdvancesApart) {
    const StudentLedger expected = ledger();
    ASSERT_EQ(expected.months.size(), 2);
    ASSERT_EQ(expected.advances.size(), 1);
    // Received is Rs. 2,000 because R-2's Rs. 1,000 was voided. All of it counts as late because
    // R-1 was paid on 3 May, after April's due date of 10 April.
    EXPECT_EQ(
        tiles(*tab),
        (QList<QStringList>{{"Billed", expected.billed().format(), "over 2 months"},
                            {"Received", "Rs. 2,000/-", "Rs. 2,000/- of it late"},
                            {"Outstanding", expected.outstanding().format(), "still to collect"},
                            {"Advance held", "Rs. 1,500/-", "settles months as they are billed"}}));
    EXPECT_EQ(tab->findChild<ThemedLabel*>(QStringLiteral("asAt"))->text(),
              QStringLiteral("as at 15/05/2025"));

    // Line by line, the repository's ledger: each month under its heading, then the advance.
    DataGrid<LedgerEntry>& grid = *tab->grid();
    // Entry rows and month headings have separate fixed heights.
    EXPECT_EQ(grid.rowHeight(), 46);
    EXPECT_EQ(grid.groupHeadingHeight(), 40);
    QList<LedgerEntry> entries;
    QStringList headings;
    // Each expected heading reads month and year, challan number and due date. The advance heading
    // is appended after the months, with the advance's single entry after it.
    for (const LedgerMonth& month : expected.months) {
        headings << Fmt::monthYear(month.challan.period()) + QStringLiteral("  ·  ") +
                        month.challan.challanNo + QStringLiteral("  ·  due ") +
                        Fmt::date(month.challan.dueDate);
        entries << month.entries;
    }
    headings << QStringLiteral("Advance paid  ·  drawn down as each month is billed");
    entries << expected.advances.at(0).entry();
    QStringList shownHeadings;
    int row = 0;
    // Heading lines are collected separately. Every other line must match the next expected entry
    // in order, with date, title, debit, credit and balance in columns 0 to 4, and an entry
    // without a balance shows an empty cell.
    for (int line = 0; line < grid.lineCount(); ++line) {
        if (grid.line(line).heading) {
            shownHeadings << grid.headingLabelAt(line);
            continue;
        }
        ASSERT_LT(row, entries.size());
        const LedgerEntry& entry = entries.at(row++);
        EXPECT_EQ(textOf(grid.cellAt(line, 0)), Fmt::date(entry.date));
        EXPECT_EQ(grid.cellAt(line, 1).lines.value(0).value(0).content, entry.title);
        EXPECT_EQ(textOf(grid.cellAt(line, 2)), amountText(entry.debit));
        EXPECT_EQ(textOf(grid.cellAt(line, 3)), amountText(entry.credit));
        EXPECT_EQ(textOf(grid.cellAt(line, 4)),
                  entry.balance ? entry.balance->format() : QString());
        // An entry paid late must carry the Arrears mark in its title cell.
        if (entry.paidLate) {
            EXPECT_TRUE(textOf(grid.cellAt(line, 1)).contains(QStringLiteral("Arrears")));
        }
    }
    EXPECT_EQ(row, entries.size());
    EXPECT_EQ(shownHeadings, headings);
    EXPECT_EQ(headings.at(0), QStringLiteral("April 2025  ·  QV-2504-0001  ·  due 10/04/2025"));

    // April's late payment carries the arrears mark; the voided May receipt is gone.
    const QString april = textOf(grid.cellAt(5, 1));
    EXPECT_TRUE(april.startsWith(QStringLiteral("Receipt R-1 Arrears"))) << april.toStdString();
    for (const LedgerEntry& entry : entries) {
        EXPECT_FALSE(entry.title.contains(QStringLiteral("R-2")));
    }

    // Each month's status of the day and balance at its right, then its printer.
    const GridCell aprilActions = grid.headingTrailingAt(0);
    const QList<CellRun>& runs = aprilActions.lines.at(0);
    // April was due on 10 April and the fixture clock reads 15 May. That is 30 days to 10 May plus
    // 5 more, giving 35, shown in the danger tone.
    EXPECT_EQ(runs.at(0).content, QStringLiteral("35d overdue"));
    EXPECT_EQ(runs.at(0).tone, PillTone::danger);
    EXPECT_EQ(runs.at(2).content, expected.months.at(0).closingBalance.format());
    EXPECT_EQ(runs.at(2).toolTip, QStringLiteral("Balance"));
    // The printer, like every printer of a challan, carries no tooltip.
    EXPECT_EQ(runs.last().name, QStringLiteral("Print challan"));
    EXPECT_EQ(runs.last().toolTip, QString());
    // The advance heading is second to last because exactly one advance entry line follows it.
    const int advanceHeading = grid.lineCount() - 2;
    EXPECT_EQ(textOf(grid.headingTrailingAt(advanceHeading)), QStringLiteral("Rs. 1,500/-"));
    testing::saveScreenshots(&window, QStringLiteral("student_ledger_tab"));

    // The printer run's callback pushes a challan preview onto the stack, which is popped before
    // the ledger printer is tried.
    runs.last().onClick();
    auto* challan = qobject_cast<ChallanPreviewScreen*>(stack->top());
    ASSERT_NE(challan, nullptr);
    EXPECT_EQ(challan->preview().title(), QStringLiteral("Print preview: QV-2504-0001"));
    stack->pop();
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("printLedger")), Qt::LeftButton);
    auto* printed = qobject_cast<LedgerPreviewScreen*>(stack->top());
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->preview().title(), QStringLiteral("Fee ledger: Ali Raza"));
    stack->pop();
}

TEST_F(StudentLedgerTabTest, AMonthsChargesAndInstalmentPlanOpenFromItsHeading) {
    DataGrid<LedgerEntry>& grid = *tab->grid();
    ASSERT_TRUE(grid.line(0).heading);
    // The third entry, with an empty tooltip, is the challan printer.
    EXPECT_EQ(monthButtons(0),
              (QStringList{"Charges on this challan", "Agree an instalment plan", ""}));
    const Money billed = ledger().billed();

    // A charge added to April through its charges: the figures and the month follow.
    onNextModal<ChargesDialog>([](ChargesDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Charges on QV-2504-0001"));
        QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
        AddChargeForm* form = dialog.addForm();
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->descriptionBox(), QStringLiteral("Books"));
        QTest::keyClicks(form->amountBox(), QStringLiteral("1,200"));
        QTest::keyClick(form->enteredByBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.addForm(), nullptr) << dialog.errorBar()->text().toStdString();
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    testing::clickButton(grid, 0, QStringLiteral("Charges on this challan"));
    settle();
    // The Rs. 1,200 charge raises the billed total. The Billed tile and April's heading balance
    // both show the new figures without a manual refresh.
    EXPECT_EQ(ledger().billed(), billed + rupees(1200));
    EXPECT_EQ(tiles(*tab).at(0).at(1), ledger().billed().format());
    EXPECT_TRUE(
        textOf(grid.headingTrailingAt(0)).contains(ledger().months.at(0).closingBalance.format()));

    // A plan agreed for what April still owes; the month then offers the plan itself.
    onNextModal<InstallmentPlanDialog>([](InstallmentPlanDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Instalments for QV-2504-0001"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Agree plan"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << dialog.errorBar()->text().toStdString();
    });
    testing::clickButton(grid, 0, QStringLiteral("Agree an instalment plan"));
    settle();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plan_items;"), QStringList{"3"});
    // Once a plan exists, the second heading button opens that plan instead of offering to agree
    // one.
    EXPECT_EQ(monthButtons(0),
              (QStringList{"Charges on this challan", "Instalment plan", ""}));
    testing::saveScreenshots(&window, QStringLiteral("student_ledger_tab_plan"));

    // Opened again it shows the plan, and cancelling it offers to agree one again.
    onNextModal<InstallmentPlanDialog>([](InstallmentPlanDialog& dialog) {
        EXPECT_EQ(dialog.secondaryButton()->text(), QStringLiteral("Cancel plan"));
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
    });
    testing::clickButton(grid, 0, QStringLiteral("Instalment plan"));
    settle();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plans;"), QStringList{"0"});
    EXPECT_EQ(monthButtons(0).at(1), QStringLiteral("Agree an instalment plan"));
}

TEST_F(StudentLedgerTabTest, AReceiptIsVoidedFromItsRowOrPickedFromEveryReceipt) {
    StudentPaymentsTab& payments = alisPayments();
    DataGrid<Payment>& grid = *payments.grid();
    // Only R-1 is listed. R-2 was voided in the fixture, and the advance's R-3 is not a row here,
    // though it can still be picked for voiding.
    ASSERT_EQ(grid.lineCount(), 1);
    EXPECT_EQ(grid.cellAt(0, 7).lines.value(0).value(0).toolTip,
              QStringLiteral("Void receipt R-1, and everything on it"));
    EXPECT_TRUE(payments.voidButton()->isVisible());
    EXPECT_TRUE(payments.voidButton()->isEnabled());
    testing::saveScreenshots(&payments, QStringLiteral("student_payments_tab"));

    // The row's receipt: the dialog opens on it.
    onNextModal<VoidReceiptDialog>([](VoidReceiptDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Void a receipt for Ali Raza"));
        EXPECT_TRUE(dialog.receiptBox()->currentText().startsWith(QStringLiteral("R-1")));
        voidShown(dialog);
    });
    // The row's Void button opens the dialog with R-1 already selected. After the void, the grid
    // is empty and shows the no-payments state.
    testing::clickButton(grid, 0, QStringLiteral("Void"));
    settle();
    EXPECT_EQ(grid.lineCount(), 0);
    EXPECT_EQ(shownEmptyTitles(payments), QStringList{"No payments yet"});
    // The advance's receipt is left to pick.
    EXPECT_TRUE(payments.voidButton()->isVisible());
    onNextModal<VoidReceiptDialog>([](VoidReceiptDialog& dialog) {
        EXPECT_EQ(dialog.receiptBox()->placeholderText(), QStringLiteral("Choose a receipt"));
        voidShown(dialog);
    });
    QTest::mouseClick(payments.voidButton(), Qt::LeftButton);
    settle();
    // With no receipt left, the general void button is hidden.
    EXPECT_FALSE(payments.voidButton()->isVisible());
    // The rows appear in the order the receipts were voided: R-2 in the fixture, then R-1 and R-3
    // here.
    EXPECT_EQ(rows("SELECT receipt_no FROM voided_receipts ORDER BY id;"),
              (QStringList{"R-2", "R-1", "R-3"}));
    // The ledger beside it follows: nothing received, nothing held.
    EXPECT_EQ(tiles(*tab).size(), 3);
    EXPECT_EQ(tiles(*tab).at(1).at(1), QStringLiteral("Rs. 0/-"));
}

TEST_F(StudentLedgerTabTest, TheFullPageLedgerGuardsTheWindowUntilItIsRestored) {
    int asked = 0;
    WindowCloseGuard guard(&window);
    // The question counts its calls and always answers closePreview, so closing the window
    // restores the ledger instead.
    guard.setQuestion([&](QWidget*) {
        ++asked;
        return WindowCloseGuard::Answer::closePreview;
    });
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("maximize")), Qt::LeftButton);
    auto* page = qobject_cast<MaximizedLedger*>(stack->top());
    ASSERT_NE(page, nullptr);
    settle();
    EXPECT_EQ(page->findChild<ThemedLabel*>(QStringLiteral("ledgerTitle"))->text(),
              QStringLiteral("Fee ledger: Ali Raza"));
    EXPECT_EQ(page->findChild<QPushButton*>(QStringLiteral("maximize")), nullptr);
    EXPECT_NE(page->findChild<QPushButton*>(QStringLiteral("printLedger")), nullptr);
    EXPECT_EQ(page->ledger()->grid()->lineCount(), tab->grid()->lineCount());
    // The guard is armed only while the full-page ledger is up, as the later checks after
    // restoring show.
    EXPECT_TRUE(WindowCloseGuard::isArmed());
    testing::saveScreenshots(&window, QStringLiteral("student_ledger_full_page"));

    // Closing the window asks, and "Close preview" restores the ledger instead, with the
    // ledger's own print preview that was opened over it and holds the keyboard.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("printLedger")),
                      Qt::LeftButton);
    ASSERT_NE(qobject_cast<LedgerPreviewScreen*>(stack->top()), nullptr);
    EXPECT_EQ(stack->depth(), 2);
    // The close asks once, keeps the window open and unwinds both pages, which also disarms the
    // guard.
    window.close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(stack->depth(), 0);
    EXPECT_FALSE(WindowCloseGuard::isArmed());

    // Escape restores it too; then the window closes without asking.
    QTest::mouseClick(tab->findChild<QPushButton*>(QStringLiteral("maximize")), Qt::LeftButton);
    ASSERT_EQ(stack->depth(), 1);
    QTest::keyClick(stack->top(), Qt::Key_Escape);
    EXPECT_EQ(stack->depth(), 0);
    window.close();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StudentLedgerTabTest, APaymentsTabListsWhatWasTakenAndALedgerTabSaysWhatIsMissing) {
    StudentPaymentsTab& payments = alisPayments();
    DataGrid<Payment>& grid = *payments.grid();
    ASSERT_EQ(grid.lineCount(), 1);
    QStringList cells;
    for (int column = 0; column < grid.columnCount(); ++column) {
        cells << textOf(grid.cellAt(0, column));
    }
    // The time 11:30 AM comes from the timestamp given when R-1 was paid in the fixture. Em dashes
    // fill the columns R-1 has nothing for, and the last cell is the Void button's label.
    EXPECT_EQ(cells, (QStringList{"R-1", "03/05/2025", "03/05/2025 11:30 AM", "Rs. 2,000/-", "Cash",
                                  "—", "—", "Void"}));

    // school.sara has no payments, so her payments tab shows its empty state.
    StudentPaymentsTab none(scope, school.sara, QStringLiteral("Sara Khan"));
    none.show();
    settle();
    EXPECT_EQ(shownEmptyTitles(none), QStringList{"No payments yet"});

    // With no challans billed, the ledger tab shows "No challans yet".
    StudentLedgerTab unbilled(scope, school.sara, false);
    unbilled.show();
    settle();
    EXPECT_EQ(shownEmptyTitles(unbilled), QStringList{"No challans yet"});
    // An id with no ledger gives a third empty state.
    StudentLedgerTab gone(scope, 9999, false);
    gone.show();
    settle();
    EXPECT_EQ(shownEmptyTitles(gone), QStringList{"No ledger to show"});
}

}  // namespace
}  // namespace nivora
