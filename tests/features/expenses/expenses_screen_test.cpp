/*
 * Tests the whole expenses screen through its widgets, from an empty page to recorded, filtered
 * and failed states. The helpers find children by object name and read what the user sees: the KPI
 * tiles, the grid cell text, and which empty state is visible. Repository writes made outside the
 * screen appear only after refreshExpenses and an event loop pass. Dialogs are driven by
 * registering an onNextModal handler before the click that opens them. The filter lives in the
 * providers, so it outlasts any one screen.
 */
#include "features/expenses/expenses_screen.h"

#include "core/widgets/amount_box.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/themed_label.h"
#include "features/expenses/data/expense_repository.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/expenses/presentation/due_recurring_card.h"
#include "features/expenses/presentation/expense_form_dialog.h"
#include "support/expense_fixture.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::onNextModal;
using testing::rupees;

class ExpensesScreenTest : public ::testing::Test {
protected:
    ExpensesScreenTest() { testing::useLightTheme(); }

    ExpenseRepository& repository() { return fixture.expenses().expenseRepository(); }

    // A missing child fails the test but still returns null, so the calling statement can go on.
    template <typename Widget>
    static Widget* child(QWidget& parent, const char* name) {
        auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The tile's value and caption, as shown.
    static QStringList tile(QWidget& page, const QString& label) {
        for (KpiTile* tile : page.findChildren<KpiTile*>()) {
            const QList<ThemedLabel*> texts = tile->findChildren<ThemedLabel*>();
            // A tile is matched by its first ThemedLabel. Its last ThemedLabel is taken as the
            // caption.
            if (!texts.isEmpty() && texts[0]->text() == label) {
                return {tile->value(), texts.last()->text()};
            }
        }
        ADD_FAILURE() << "no tile " << label.toStdString();
        return {};
    }
    // Every row's texts, cell by cell, as the grid paints them.
    static QList<QStringList> gridRows(QWidget& page) {
        auto* grid = page.findChild<DataGrid<ExpenseRow>*>(QStringLiteral("expenseGrid"));
        QList<QStringList> rows;
        for (int line = 0; line < grid->lineCount(); ++line) {
            QStringList cells;
            for (int column = 0; column < grid->columnCount(); ++column) {
                QString text;
                for (const QList<CellRun>& runs : grid->cellAt(line, column).lines) {
                    for (const CellRun& run : runs) {
                        // An icon cell contributes its tooltip instead of content, so the receipt
                        // column can be compared as text.
                        text += run.kind == CellRun::Kind::icon ? run.toolTip : run.content;
                    }
                }
                cells << text;
            }
            rows << cells;
        }
        return rows;
    }
    static QString visibleEmptyTitle(QWidget& page) {
        // Pending events are processed first so that each empty state's visibility matches the
        // current list before it is checked.
        QApplication::processEvents();
        for (EmptyState* empty : page.findChildren<EmptyState*>()) {
            if (empty->isVisibleTo(&page)) {
                return empty->title();
            }
        }
        return {};
    }

    testing::ExpenseFixture fixture;
};

TEST_F(ExpensesScreenTest, FromAnEmptyPageToRecordedExpensesAndTheirFilters) {
    ExpensesScreen page(fixture.scope);
    page.resize(1200, 820);
    page.show();
    QApplication::processEvents();
    // The empty page shows zero figures, "—" for the top category, and the "No expenses recorded
    // yet" empty state rather than the filtered one.
    EXPECT_EQ(tile(page, QStringLiteral("Total shown")),
              (QStringList{"Rs. 0/-", "across the expenses listed"}));
    EXPECT_EQ(tile(page, QStringLiteral("Top category")), (QStringList{"—", "no expenses shown"}));
    EXPECT_EQ(tile(page, QStringLiteral("Recurring due")),
              (QStringList{"0", "nothing pending this month"}));
    EXPECT_FALSE(page.findChild<DueRecurringCard*>()->isVisible());
    EXPECT_EQ(child<ThemedLabel>(page, "count")->text(), QStringLiteral("0 expenses"));
    EXPECT_FALSE(child<LinkButton>(page, "clearFilters")->isVisible());
    EXPECT_EQ(visibleEmptyTitle(page), QStringLiteral("No expenses recorded yet"));

    // "New expense" opens the dialog; its save shows at once.
    onNextModal<ExpenseFormDialog>([](ExpenseFormDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New expense"));
        QTest::keyClicks(dialog.findChild<AmountBox*>(QStringLiteral("amount")),
                         QStringLiteral("1,250"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("paidTo")),
                         QStringLiteral("LESCO"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(page, "newExpense"), Qt::LeftButton);
    // The new expense has no category or method chosen, so it shows "Uncategorized" and "Cash".
    // Its date and entry moment both read 15/05/2025.
    EXPECT_EQ(gridRows(page), (QList<QStringList>{{"15/05/2025", "Uncategorized", "LESCO", "Cash",
                                                   "15/05/2025 10:00 AM", "", "Rs. 1,250/-"}}));
    EXPECT_EQ(child<ThemedLabel>(page, "count")->text(), QStringLiteral("1 expense"));
    EXPECT_EQ(tile(page, QStringLiteral("Top category")),
              (QStringList{"Uncategorized", "Rs. 1,250/-"}));

    // A schedule due this month shows on its card and is recorded from it.
    const qint64 rent = fixture.category(QStringLiteral("Rent"));
    repository().upsertRecurring({.categoryId = rent,
                                  .description = QStringLiteral("Shop rent"),
                                  .amount = rupees(30000),
                                  .dayOfMonth = 5});
    repository().add(Expense{.categoryId = fixture.category(QStringLiteral("Gas Bill")),
                             .amount = rupees(4200),
                             .expenseDate = QDate(2025, 5, 9),
                             .paidTo = QStringLiteral("SNGPL"),
                             .receiptPath = QStringLiteral("receipts/exp_9.pdf")});
    // These repository writes go past the screen, so it updates only after refreshExpenses and an
    // event loop pass.
    refreshExpenses(fixture.expenses());
    QApplication::processEvents();
    EXPECT_TRUE(page.findChild<DueRecurringCard*>()->isVisible());
    EXPECT_EQ(tile(page, QStringLiteral("Recurring due")),
              (QStringList{"1", "not yet recorded this month"}));
    // Row 1 is the gas expense dated 9 May, listed below the newer LESCO entry. Its receipt cell
    // reads as the icon's tooltip.
    EXPECT_EQ(gridRows(page).value(1),
              (QStringList{"09/05/2025", "Gas Bill", "SNGPL", "Cash", "15/05/2025 10:00 AM",
                           "Has a receipt, open to preview it", "Rs. 4,200/-"}));
    testing::saveScreenshots(&page, QStringLiteral("expenses_screen_due"));

    // Recording from the card fills the dialog from the schedule: its category, its description as
    // the payee, and its usual amount.
    onNextModal<ExpenseFormDialog>([](ExpenseFormDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("category"))->currentText(),
                  QStringLiteral("Rent"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("paidTo"))->text(),
                  QStringLiteral("Shop rent"));
        EXPECT_EQ(dialog.findChild<AmountBox*>(QStringLiteral("amount"))->text(),
                  QStringLiteral("30000"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(page, "record"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(page.findChild<DueRecurringCard*>()->isVisible());
    // Once recorded, the card hides and the 30,000 rent entry becomes the top category.
    EXPECT_EQ(tile(page, QStringLiteral("Top category")), (QStringList{"Rent", "Rs. 30,000/-"}));
    EXPECT_EQ(child<ThemedLabel>(page, "count")->text(), QStringLiteral("3 expenses"));
    testing::saveScreenshots(&page, QStringLiteral("expenses_screen"));

    // The search and the category narrow the list and the figures.
    QTest::keyClicks(child<QLineEdit>(page, "search"), QStringLiteral("sngpl"));
    EXPECT_EQ(child<ThemedLabel>(page, "count")->text(), QStringLiteral("1 expense"));
    EXPECT_EQ(tile(page, QStringLiteral("Total shown")).value(0), QStringLiteral("Rs. 4,200/-"));
    EXPECT_TRUE(child<LinkButton>(page, "clearFilters")->isVisible());
    auto* category = child<QComboBox>(page, "categoryFilter");
    // 30 entries: the "All categories" entry that clearing restores, plus the 29 categories the
    // fixture provides.
    EXPECT_EQ(category->count(), 30);
    category->setFocus();
    // Typing into the focused combo box selects Rent. Together with the "sngpl" search this
    // matches nothing, so the filtered empty state shows.
    QTest::keyClicks(category, QStringLiteral("Rent"));
    EXPECT_EQ(child<ThemedLabel>(page, "count")->text(), QStringLiteral("0 expenses"));
    EXPECT_EQ(visibleEmptyTitle(page), QStringLiteral("No expenses match these filters"));
    testing::saveScreenshots(&page, QStringLiteral("expenses_screen_filtered"));

    // The filter outlives the page.
    {
        // A second screen built from the same scope starts with the stored search and category.
        ExpensesScreen again(fixture.scope);
        EXPECT_EQ(child<QLineEdit>(again, "search")->text(), QStringLiteral("sngpl"));
        EXPECT_EQ(child<QComboBox>(again, "categoryFilter")->currentText(), QStringLiteral("Rent"));
    }
    QTest::mouseClick(child<QPushButton>(page, "clearFiltersButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>(page, "search")->text(), QString());
    EXPECT_EQ(category->currentText(), QStringLiteral("All categories"));
    EXPECT_EQ(child<ThemedLabel>(page, "count")->text(), QStringLiteral("3 expenses"));
    EXPECT_FALSE(child<LinkButton>(page, "clearFilters")->isVisible());

    // A row opens the expense for editing.
    onNextModal<ExpenseFormDialog>([](ExpenseFormDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Edit expense"));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("paidTo"))->text(),
                  QStringLiteral("SNGPL"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // Index 2 is the SNGPL row, as the dialog's payee check confirms. The dialog is closed without
    // saving.
    page.findChild<DataGrid<ExpenseRow>*>()->tapAt(2);

    // A list that fails to load says so above the rows it last showed.
    fixture.database().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_moved;"));
    refreshExpenses(fixture.expenses());
    auto* failure = child<InfoBar>(page, "loadError");
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->title(), QStringLiteral("Could not load expenses"));
    EXPECT_TRUE(failure->text().contains(QStringLiteral("expenses")));
    EXPECT_EQ(gridRows(page).size(), 3);
    EXPECT_FALSE(page.findChild<DueRecurringCard*>()->isVisible());
}

}  // namespace
}  // namespace nivora
