#pragma once

#include "core/state/provider.h"
#include "features/expenses/data/expense_filters_notifier.h"
#include "features/expenses/data/expense_repository.h"
#include "features/expenses/domain/due_recurring_expense.h"
#include "features/expenses/domain/expense_category.h"
#include "features/expenses/domain/expense_row.h"
#include "features/expenses/domain/recurring_expense.h"

#include <QList>
#include <QString>

#include <memory>

namespace nivora {

class CoreProviders;

// The expenses area's providers: the repository, the list's filter and the list, the
// categories, the schedules and the schedules due this month. refreshExpenses drops the lists
// after every expense, category or schedule write; the reports and the dashboard watch
// expenseListProvider as the sign that expenses changed.
class ExpenseProviders {
public:
    explicit ExpenseProviders(CoreProviders& core);
    ExpenseProviders(const ExpenseProviders&) = delete;
    ExpenseProviders& operator=(const ExpenseProviders&) = delete;

    // Over the open database and the clock.
    Provider<std::shared_ptr<ExpenseRepository>> expenseRepositoryProvider;
    // Starts afresh with the program and survives every refresh.
    ExpenseFiltersNotifier expenseFiltersProvider;
    // Follows the filter: newest expense date first, then newest entry.
    Provider<QList<ExpenseRow>> expenseListProvider{[this](ProviderContext& context) {
        const ExpenseFilters filters = context.watch(expenseFiltersProvider);
        return context.watch(expenseRepositoryProvider)->list(filters);
    }};
    // Inactive ones included, by sort order, then name.
    Provider<QList<ExpenseCategory>> expenseCategoriesProvider{[this](ProviderContext& context) {
        return context.watch(expenseRepositoryProvider)->categories();
    }};
    // By due day, then description.
    Provider<QList<RecurringExpense>> recurringExpensesProvider{[this](ProviderContext& context) {
        return context.watch(expenseRepositoryProvider)->recurring();
    }};
    // Worked out for the day it loads; it does not change by itself when the date does.
    Provider<QList<DueRecurringExpense>> dueRecurringExpensesProvider{
        [this](ProviderContext& context) {
            return context.watch(expenseRepositoryProvider)->dueRecurring();
        }};

    ExpenseRepository& expenseRepository() { return *expenseRepositoryProvider.read(); }
    // The folder receipt paths are relative to.
    QString storageDirectory() const;
    // The foundation the area is built on (the clock, the storage folder).
    CoreProviders& core() const { return m_core; }

private:
    CoreProviders& m_core;
};

}  // namespace nivora
