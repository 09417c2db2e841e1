/*
 * Invalidates the four expense list providers so their readers load them again, and leaves the
 * filter provider untouched.
 */
#include "features/expenses/data/refresh_expenses.h"

#include "features/expenses/data/expense_providers.h"

namespace nivora {

void refreshExpenses(ExpenseProviders& expenses) {
    expenses.expenseListProvider.invalidate();
    expenses.expenseCategoriesProvider.invalidate();
    expenses.recurringExpensesProvider.invalidate();
    expenses.dueRecurringExpensesProvider.invalidate();
}

}  // namespace nivora
