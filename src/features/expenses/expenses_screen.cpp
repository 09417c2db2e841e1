/*
 * Builds the expenses page and keeps it in step with four providers: the expense list, the due
 * schedules, the categories and the filters. The constructor lays out every widget, then connects
 * each provider's changed signal to one reload method and runs those reloads once, so the page
 * opens filled. The search box and the category box never filter anything themselves: they write
 * into the filter provider, and its change comes back through followFilters, which brings the
 * widgets, the Clear link and the empty states into line. The figures come from ExpenseSummary
 * over the loaded rows, and every write goes through showExpenseFormDialog.
 */
#include "features/expenses/expenses_screen.h"

#include "app/app_scope.h"
#include "core/fmt.h"
#include "core/utils/app_exception.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/search_box.h"
#include "core/widgets/themed_label.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/domain/expense_summary.h"
#include "features/expenses/presentation/category_box.h"
#include "features/expenses/presentation/due_recurring_card.h"
#include "features/expenses/presentation/expense_form_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// One width shared by the search box and the category filter.
constexpr int filterWidth = 260;
constexpr int rowHeight = 44;

// Returns an unparented button carrying the "accent" property; the layout it is added to reparents
// it.
QPushButton* accentButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setProperty("accent", true);
    return button;
}

}  // namespace

ExpensesScreen::ExpensesScreen(AppScope& scope, QWidget* parent)
    : QWidget(parent), m_expenses(scope.expenses()) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(32, 28, 32, 28);
    page->setSpacing(16);
    page->addWidget(buildHeader());

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    m_total = new KpiTile(QStringLiteral("Total shown"), {});
    m_top = new KpiTile(QStringLiteral("Top category"), {});
    m_due = new KpiTile(QStringLiteral("Recurring due"), {});
    // All three tiles share the row equally and keep a fixed height.
    for (KpiTile* tile : {m_total, m_top, m_due}) {
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tiles->addWidget(tile, 1);
    }
    page->addLayout(tiles);

    // A schedule's Record button opens the dialog for a new expense prefilled from that schedule;
    // the dialog's result is not used, as the page updates from the providers' changed signals.
    m_dueCard = new DueRecurringCard([this](const DueRecurringExpense& due) {
        showExpenseFormDialog(this, m_expenses, std::nullopt, due);
    });
    page->addWidget(m_dueCard);
    page->addWidget(buildFilterRow());

    // Starts hidden; reloadList shows it with the failure's message and hides it again after the
    // next good read.
    m_loadError = new InfoBar(InfoBarSeverity::error, QStringLiteral("Could not load expenses"));
    m_loadError->setObjectName(QStringLiteral("loadError"));
    m_loadError->hide();
    page->addWidget(m_loadError);
    // Creates m_grid and both empty states, which followFilters needs before any reload runs.
    buildGrid();
    page->addWidget(m_grid, 1);
    // Takes the height an empty grid leaves, so the page stays at the top.
    page->addStretch(0);

    // Connected only after every widget exists, since each slot touches widgets built above.
    connect(&m_expenses.expenseListProvider, &ProviderBase::changed, this,
            &ExpensesScreen::reloadList);
    connect(&m_expenses.dueRecurringExpensesProvider, &ProviderBase::changed, this,
            &ExpensesScreen::reloadDue);
    connect(&m_expenses.expenseCategoriesProvider, &ProviderBase::changed, this,
            &ExpensesScreen::reloadCategories);
    connect(&m_expenses.expenseFiltersProvider, &ProviderBase::changed, this,
            &ExpensesScreen::followFilters);
    // The filter outlives the page: coming back shows the last category and search.
    m_search->setText(m_expenses.expenseFiltersProvider.read().search());
    // Categories are filled first so that the filter's category can be found when reloadList calls
    // followFilters; otherwise setCategoryId would fall back to "All categories".
    reloadCategories();
    reloadDue();
    reloadList();
}

QWidget* ExpensesScreen::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ThemedLabel(QStringLiteral("Expenses"), TextStyle::title, ThemeColor::text),
                   1);
    auto* add = accentButton(QStringLiteral("New expense"));
    add->setObjectName(QStringLiteral("newExpense"));
    connect(add, &QPushButton::clicked, this, &ExpensesScreen::openNew);
    row->addWidget(add);
    return header;
}

QWidget* ExpensesScreen::buildFilterRow() {
    auto* filters = new QWidget;
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    m_search = new SearchBox(QStringLiteral("Search paid to, reference or notes"));
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setFixedWidth(filterWidth);
    // textEdited fires only for the user's typing, so text set by followFilters does not loop back
    // into the provider.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_expenses.expenseFiltersProvider.setSearch(text); });
    row->addWidget(m_search);

    m_category = new CategoryBox(QStringLiteral("All categories"));
    m_category->setObjectName(QStringLiteral("categoryFilter"));
    m_category->setFixedWidth(filterWidth);
    // chosen comes only from a user choice, so setCategoryId in followFilters never sends the
    // filter again.
    connect(m_category, &CategoryBox::chosen, this,
            [this] { m_expenses.expenseFiltersProvider.setCategory(m_category->categoryId()); });
    row->addWidget(m_category);
    row->addStretch(1);

    m_count = new ThemedLabel({}, TextStyle::body, ThemeColor::textSecondary);
    m_count->setObjectName(QStringLiteral("count"));
    row->addWidget(m_count);
    // Shown only while a filter is set, as followFilters decides.
    m_clear = new LinkButton(QStringLiteral("Clear"));
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    connect(m_clear, &QAbstractButton::clicked, this,
            [this] { m_expenses.expenseFiltersProvider.clear(); });
    row->addWidget(m_clear);
    return filters;
}

void ExpensesScreen::buildGrid() {
    using Column = GridColumn<ExpenseRow>;
    m_grid = new DataGrid<ExpenseRow>(this);
    m_grid->setObjectName(QStringLiteral("expenseGrid"));
    const QIcon attachment = GlyphPainter::icon(GlyphPainter::Glyph::attachment);
    m_grid->setColumns({
        Column::fixed(QStringLiteral("Date"), 90,
                      [](const ExpenseRow& row) {
                          return GridCell::text(Fmt::date(row.expense.expenseDate));
                      }),
        Column::flexible(QStringLiteral("Category"), 2,
                         [](const ExpenseRow& row) { return GridCell::text(row.categoryName); }),
        Column::flexible(QStringLiteral("Paid to"), 2,
                         [](const ExpenseRow& row) {
                             // An expense with no payee shows a dash.
                             return GridCell::text(
                                 row.expense.paidTo.value_or(QStringLiteral("—")));
                         }),
        Column::fixed(
            QStringLiteral("Method"), 110,
            [](const ExpenseRow& row) { return GridCell::text(row.expense.method.label()); }),
        Column::fixed(QStringLiteral("Entered on"), 170,
                      [](const ExpenseRow& row) {
                          return GridCell(CellRun::enteredOn(row.expense.createdAt,
                                                             row.expense.expenseDate,
                                                             row.expense.updatedAt));
                      }),
        // Shown for every stored path, whether or not the file is still there.
        Column::fixed(QString(), 32,
                      [attachment](const ExpenseRow& row) {
                          // A row with no stored receipt path gets an empty cell.
                          if (!row.expense.receiptPath) {
                              return GridCell();
                          }
                          return GridCell(CellRun::iconMark(
                              attachment, 14, ThemeColor::textSecondary,
                              QStringLiteral("Has a receipt, open to preview it")));
                      }),
        Column::fixed(
            QStringLiteral("Amount"), 120,
            [](const ExpenseRow& row) {
                return GridCell(CellRun::money(row.expense.amount).withWeight(QFont::DemiBold));
            },
            true),
    });
    m_grid->setRowHeight(rowHeight);
    m_grid->setEmpty(buildEmptyStates());
    // Tapping a row opens that expense in the dialog for editing or deletion.
    m_grid->setOnTap([this](const ExpenseRow& row) { openExisting(row); });
}

// When read() throws, m_rows is left as it was, so a failed reload keeps the last rows on screen
// with the error bar above them; the tiles, count and grid below are then refreshed from m_rows
// either way.
void ExpensesScreen::reloadList() {
    try {
        m_rows = m_expenses.expenseListProvider.read();
        m_loadError->hide();
    } catch (const AppException& error) {
        m_loadError->show(InfoBarSeverity::error, QStringLiteral("Could not load expenses"),
                          error.message());
    } catch (const std::exception& error) {
        m_loadError->show(InfoBarSeverity::error, QStringLiteral("Could not load expenses"),
                          QString::fromUtf8(error.what()));
    }
    // Example: rows of Rent 500, Salaries 300 and Rent 200 give a total of 1000, with Rent as the
    // top category at 700; no rows leave the total at its default and no top category, so the tile
    // shows a dash.
    const ExpenseSummary summary = ExpenseSummary::of(m_rows);
    m_total->setValue(summary.total.format());
    m_total->setCaption(QStringLiteral("across the expenses listed"));
    m_top->setValue(summary.topCategory.value_or(QStringLiteral("—")));
    m_top->setCaption(summary.topCategory ? summary.topCategoryTotal.format()
                                          : QStringLiteral("no expenses shown"));
    // Counts the rows loaded into the grid.
    m_count->setText(ExpenseSummary::countText(m_rows.size()));
    m_grid->setRows(m_rows);
    // Run last so that the empty state and the Clear link match the current filters whenever the
    // rows change.
    followFilters();
}

void ExpensesScreen::reloadDue() {
    QList<DueRecurringExpense> due;
    try {
        due = m_expenses.dueRecurringExpensesProvider.read();
    } catch (const std::exception&) {
        // A due list that cannot be read leaves the card out.
    }
    // When the read failed, due is still empty here, so the tile shows 0 and the caption says
    // nothing is pending.
    m_due->setValue(QString::number(due.size()));
    m_due->setCaption(due.isEmpty() ? QStringLiteral("nothing pending this month")
                                    : QStringLiteral("not yet recorded this month"));
    m_dueCard->setDue(due);
    // The card appears only when at least one schedule is due.
    m_dueCard->setVisible(!due.isEmpty());
}

// fill keeps the box's current choice, then the filter's category is applied; a category no longer
// listed leaves "All categories" showing.
void ExpensesScreen::reloadCategories() {
    m_category->fill(m_expenses.expenseCategoriesProvider);
    m_category->setCategoryId(m_expenses.expenseFiltersProvider.read().categoryId());
}

void ExpensesScreen::followFilters() {
    const ExpenseFilters& filters = m_expenses.expenseFiltersProvider.read();
    // Rewritten only when it differs, so the text the user is typing, already sent to the filter,
    // keeps its cursor and undo history.
    if (m_search->text() != filters.search()) {
        m_search->setText(filters.search());
    }
    m_category->setCategoryId(filters.categoryId());
    m_clear->setVisible(filters.isFiltered());
    // Exactly one empty state is visible: the filtered one offers to clear the filters, the other
    // to add the first expense.
    m_emptyFiltered->setVisible(filters.isFiltered());
    m_emptyUnfiltered->setVisible(!filters.isFiltered());
}

QWidget* ExpensesScreen::buildEmptyStates() {
    // Both states live in one block and are shown in turn, never rebuilt: the "Clear filters"
    // button that switches them must outlive its own click.
    const QIcon icon = GlyphPainter::icon(GlyphPainter::Glyph::wallet);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);

    m_emptyFiltered = new EmptyState(icon, QStringLiteral("No expenses match these filters"),
                                     QStringLiteral("Try a different category or search."));
    auto* clear = new QPushButton(QStringLiteral("Clear filters"));
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    connect(clear, &QPushButton::clicked, this,
            [this] { m_expenses.expenseFiltersProvider.clear(); });
    m_emptyFiltered->setAction(clear);
    column->addWidget(m_emptyFiltered);

    m_emptyUnfiltered = new EmptyState(icon, QStringLiteral("No expenses recorded yet"),
                                       QStringLiteral("Record a utility bill, salary or other "
                                                      "spend to start tracking the money going "
                                                      "out."));
    auto* add = accentButton(QStringLiteral("New expense"));
    // Same action as the header's New expense button.
    connect(add, &QPushButton::clicked, this, &ExpensesScreen::openNew);
    m_emptyUnfiltered->setAction(add);
    column->addWidget(m_emptyUnfiltered);
    return block;
}

void ExpensesScreen::openNew() {
    showExpenseFormDialog(this, m_expenses);
}

// Opens the dialog on a copy of the row's expense; the page changes only when a write refreshes
// the providers.
void ExpensesScreen::openExisting(const ExpenseRow& row) {
    showExpenseFormDialog(this, m_expenses, row.expense);
}

}  // namespace nivora
