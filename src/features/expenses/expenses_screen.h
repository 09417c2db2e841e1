#pragma once

#include "features/expenses/domain/expense_row.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace nivora {

class AppScope;
class CategoryBox;
class DueRecurringCard;
class EmptyState;
class ExpenseProviders;
class InfoBar;
class KpiTile;
class LinkButton;
class SearchBox;
class ThemedLabel;
template <typename T>
class DataGrid;

// The "Expenses" page: three figures over the expenses listed, the schedules still due this
// month with a way to record each, the search and category filter, and the grid of expenses,
// from which an entry opens for editing. It keeps nothing of its own: it follows the expense
// providers, and the expense dialog refreshes them after a write.
class ExpensesScreen : public QWidget {
    Q_OBJECT

public:
    explicit ExpensesScreen(AppScope& scope, QWidget* parent = nullptr);

private:
    QWidget* buildHeader();
    QWidget* buildFilterRow();
    void buildGrid();
    void reloadList();
    void reloadDue();
    void reloadCategories();
    void followFilters();
    QWidget* buildEmptyStates();
    void openNew();
    void openExisting(const ExpenseRow& row);

    ExpenseProviders& m_expenses;
    // The rows last loaded: a list that fails to load again keeps showing them.
    QList<ExpenseRow> m_rows;

    KpiTile* m_total = nullptr;
    KpiTile* m_top = nullptr;
    KpiTile* m_due = nullptr;
    DueRecurringCard* m_dueCard = nullptr;
    SearchBox* m_search = nullptr;
    CategoryBox* m_category = nullptr;
    ThemedLabel* m_count = nullptr;
    LinkButton* m_clear = nullptr;
    InfoBar* m_loadError = nullptr;
    DataGrid<ExpenseRow>* m_grid = nullptr;
    EmptyState* m_emptyFiltered = nullptr;
    EmptyState* m_emptyUnfiltered = nullptr;
};

}  // namespace nivora
