#pragma once

#include "features/expenses/domain/due_recurring_expense.h"
#include "features/expenses/domain/expense.h"
#include "features/expenses/domain/expense_category.h"
#include "features/expenses/domain/expense_filters.h"
#include "features/expenses/domain/expense_row.h"
#include "features/expenses/domain/recurring_expense.h"

#include <QList>

namespace nivora {

class Clock;
class Database;
class Statement;

// The store of expenses, their categories and the monthly schedules. Each write is one
// statement; database errors (an amount of zero, a category name already taken, a due day
// outside 1 to 28) pass on unchanged for the screen to word. An update of a row that is gone
// is refused with ExpenseWriteException.
class ExpenseRepository {
public:
    ExpenseRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // The expenses the filter lets through, newest expense date first, then newest entry.
    QList<ExpenseRow> list(const ExpenseFilters& filters) const;
    // Stores a new expense with the entry moment now; returns its id.
    qint64 add(const Expense& expense);
    // Rewrites the expense with the same id and stamps the edit; the link to a schedule and
    // the entry moment stay as stored.
    void update(const Expense& expense);
    void deleteExpense(qint64 expenseId);

    // Every category, inactive ones included, by sort order, then name.
    QList<ExpenseCategory> categories() const;
    // Inserts a category without an id, else updates it; returns its id.
    qint64 upsertCategory(const ExpenseCategory& category);

    // Every schedule, by due day, then description.
    QList<RecurringExpense> recurring() const;
    // Inserts a schedule without an id, else updates it; returns its id.
    qint64 upsertRecurring(const RecurringExpense& recurring);
    // Expenses recorded from the schedule stay, without their link.
    void deleteRecurring(qint64 recurringId);
    // The active schedules with no expense recorded from them dated in this calendar month,
    // by due day; overdue when the due day is behind today's.
    QList<DueRecurringExpense> dueRecurring() const;

private:
    static Expense _expense(const Statement& row);
    static RecurringExpense _recurring(const Statement& row);

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
