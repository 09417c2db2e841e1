/*
 * Reads and writes the expenses, expense_categories and recurring_expenses tables through
 * statements with positional "?" parameters. Each query prepares a Statement, steps through its
 * rows and maps each row to a domain struct, sharing the static _expense and _recurring helpers.
 * Each write is a single statement. Updates check the changed-row count and throw
 * ExpenseWriteException when it is zero, while inserts return the last inserted row id. The clock
 * supplies the entry and edit stamps and, for dueRecurring, the current month and day.
 */
#include "features/expenses/data/expense_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/expenses/domain/expense_write_exception.h"

#include <QStringList>

namespace nivora {

QList<ExpenseRow> ExpenseRepository::list(const ExpenseFilters& filters) const {
    // Conditions are collected first so a WHERE clause is added only when at least one filter
    // applies.
    QStringList conditions;
    if (filters.categoryId()) {
        conditions.append(QStringLiteral("e.category_id = ?"));
    }
    const QString search = filters.search().trimmed();
    if (!search.isEmpty()) {
        conditions.append(
            QStringLiteral("(e.paid_to LIKE ? OR e.notes LIKE ? OR e.reference LIKE ?)"));
    }
    QString sql = QStringLiteral(
        "SELECT e.*, COALESCE(c.name, 'Uncategorized') AS category_name FROM expenses e"
        " LEFT JOIN expense_categories c ON c.id = e.category_id ");
    // With no category and a blank search there is no WHERE, so every expense is listed.
    if (!conditions.isEmpty()) {
        sql += QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    sql += QStringLiteral(" ORDER BY e.expense_date DESC, e.id DESC;");

    Statement rows = m_database.prepare(sql);
    // Parameters are bound in the order the conditions were appended. For example, category 4 with
    // search "rent" binds 4 at index 1, then "%rent%" at indexes 2, 3 and 4.
    int index = 1;
    if (filters.categoryId()) {
        rows.bind(index++, *filters.categoryId());
    }
    if (!search.isEmpty()) {
        // Bound as a value and not escaped: a typed "%" or "_" works as a wildcard.
        const QString pattern = QStringLiteral("%") + search + QStringLiteral("%");
        // One bind per LIKE: the payee, the notes and the reference.
        for (int column = 0; column < 3; ++column) {
            rows.bind(index++, pattern);
        }
    }
    QList<ExpenseRow> result;
    while (rows.step()) {
        // category_name comes from the COALESCE, so it is never null in a row.
        result.append({_expense(rows), rows.text(QStringLiteral("category_name"))});
    }
    return result;
}

// The stored expense_date must parse as an ISO date, since the parsed result is dereferenced. The
// stamps may be null and come through as nothing.
Expense ExpenseRepository::_expense(const Statement& row) {
    return Expense{
        .id = row.integer(QStringLiteral("id")),
        .categoryId = row.optionalInteger(QStringLiteral("category_id")),
        .recurringExpenseId = row.optionalInteger(QStringLiteral("recurring_expense_id")),
        .amount = Money(row.integer(QStringLiteral("amount"))),
        .expenseDate = *Fmt::parseIso(row.text(QStringLiteral("expense_date"))),
        .paidTo = row.optionalText(QStringLiteral("paid_to")),
        .method = PaymentMethod::fromDb(row.text(QStringLiteral("method"))),
        .reference = row.optionalText(QStringLiteral("reference")),
        .receiptPath = row.optionalText(QStringLiteral("receipt_path")),
        .notes = row.optionalText(QStringLiteral("notes")),
        .createdAt = Fmt::parseStamp(row.optionalText(QStringLiteral("created_at"))),
        .updatedAt = Fmt::parseStamp(row.optionalText(QStringLiteral("updated_at"))),
    };
}

// updated_at is left out, so a new row has none until its first update. created_at is taken from
// the clock at insert time.
qint64 ExpenseRepository::add(const Expense& expense) {
    m_database.execute(
        QStringLiteral("INSERT INTO expenses (category_id, recurring_expense_id, amount,"
                       " expense_date, paid_to, method, reference, receipt_path, notes,"
                       " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
        expense.categoryId, expense.recurringExpenseId, expense.amount.paisa(),
        Fmt::iso(expense.expenseDate), expense.paidTo, expense.method.dbValue(), expense.reference,
        expense.receiptPath, expense.notes, Fmt::stamp(m_clock));
    return m_database.lastInsertRowId();
}

// recurring_expense_id and created_at are not in the SET list, so an edit keeps the schedule link
// and the entry moment.
void ExpenseRepository::update(const Expense& expense) {
    const int changed = m_database.execute(
        QStringLiteral("UPDATE expenses SET category_id = ?, amount = ?, expense_date = ?,"
                       " paid_to = ?, method = ?, reference = ?, receipt_path = ?, notes = ?,"
                       " updated_at = ? WHERE id = ?;"),
        expense.categoryId, expense.amount.paisa(), Fmt::iso(expense.expenseDate), expense.paidTo,
        expense.method.dbValue(), expense.reference, expense.receiptPath, expense.notes,
        Fmt::stamp(m_clock), expense.id);
    // No changed row means no expense has this id any more.
    if (changed == 0) {
        throw ExpenseWriteException(QStringLiteral("That expense no longer exists."));
    }
}

void ExpenseRepository::deleteExpense(qint64 expenseId) {
    // The changed-row count is not checked, so deleting an id that is already gone passes
    // silently.
    m_database.execute(QStringLiteral("DELETE FROM expenses WHERE id = ?;"), expenseId);
}

QList<ExpenseCategory> ExpenseRepository::categories() const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT * FROM expense_categories ORDER BY sort_order, name;"));
    QList<ExpenseCategory> result;
    while (rows.step()) {
        result.append({
            .id = rows.integer(QStringLiteral("id")),
            .name = rows.text(QStringLiteral("name")),
            .isActive = rows.integer(QStringLiteral("is_active")) == 1,
            .sortOrder = static_cast<int>(rows.integer(QStringLiteral("sort_order"))),
        });
    }
    return result;
}

qint64 ExpenseRepository::upsertCategory(const ExpenseCategory& category) {
    // A category without an id is inserted, and the new row id is returned.
    if (!category.id) {
        m_database.execute(QStringLiteral("INSERT INTO expense_categories (name, is_active,"
                                          " sort_order) VALUES (?, ?, ?);"),
                           category.name, category.isActive, category.sortOrder);
        return m_database.lastInsertRowId();
    }
    const int changed = m_database.execute(
        QStringLiteral("UPDATE expense_categories SET name = ?, is_active = ?, sort_order = ?"
                       " WHERE id = ?;"),
        category.name, category.isActive, category.sortOrder, *category.id);
    // No changed row means no category has this id any more.
    if (changed == 0) {
        throw ExpenseWriteException(QStringLiteral("That category no longer exists."));
    }
    return *category.id;
}

QList<RecurringExpense> ExpenseRepository::recurring() const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT * FROM recurring_expenses ORDER BY day_of_month, description;"));
    QList<RecurringExpense> result;
    while (rows.step()) {
        result.append(_recurring(rows));
    }
    return result;
}

RecurringExpense ExpenseRepository::_recurring(const Statement& row) {
    return RecurringExpense{
        .id = row.integer(QStringLiteral("id")),
        .categoryId = row.optionalInteger(QStringLiteral("category_id")),
        .description = row.text(QStringLiteral("description")),
        .amount = Money(row.integer(QStringLiteral("amount"))),
        .dayOfMonth = static_cast<int>(row.integer(QStringLiteral("day_of_month"))),
        .isActive = row.integer(QStringLiteral("is_active")) == 1,
        .notes = row.optionalText(QStringLiteral("notes")),
    };
}

qint64 ExpenseRepository::upsertRecurring(const RecurringExpense& recurring) {
    // A schedule without an id is inserted, and the new row id is returned.
    if (!recurring.id) {
        m_database.execute(
            QStringLiteral("INSERT INTO recurring_expenses (category_id, description, amount,"
                           " day_of_month, is_active, notes) VALUES (?, ?, ?, ?, ?, ?);"),
            recurring.categoryId, recurring.description, recurring.amount.paisa(),
            recurring.dayOfMonth, recurring.isActive, recurring.notes);
        return m_database.lastInsertRowId();
    }
    const int changed = m_database.execute(
        QStringLiteral("UPDATE recurring_expenses SET category_id = ?, description = ?,"
                       " amount = ?, day_of_month = ?, is_active = ?, notes = ? WHERE id = ?;"),
        recurring.categoryId, recurring.description, recurring.amount.paisa(), recurring.dayOfMonth,
        recurring.isActive, recurring.notes, *recurring.id);
    // No changed row means no schedule has this id any more.
    if (changed == 0) {
        throw ExpenseWriteException(QStringLiteral("That schedule no longer exists."));
    }
    return *recurring.id;
}

void ExpenseRepository::deleteRecurring(qint64 recurringId) {
    // Like deleteExpense, the changed-row count is ignored.
    m_database.execute(QStringLiteral("DELETE FROM recurring_expenses WHERE id = ?;"), recurringId);
}

QList<DueRecurringExpense> ExpenseRepository::dueRecurring() const {
    const QDate today = m_clock.today();
    // Builds a year-month key zero-padded to two month digits, matching strftime('%Y-%m'). Month 3
    // of a year becomes "<year>-03".
    const QString monthKey =
        QStringLiteral("%1-%2").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
    // The LEFT JOIN keeps schedules without a category, whose category_name is then null. NOT
    // EXISTS drops any schedule that has an expense linked to it and dated in the current month.
    // Rows are ordered by due day, then id.
    Statement rows = m_database.prepare(QStringLiteral(
        "SELECT r.*, c.name AS category_name FROM recurring_expenses r"
        " LEFT JOIN expense_categories c ON c.id = r.category_id"
        " WHERE r.is_active = 1 AND NOT EXISTS (SELECT 1 FROM expenses e"
        " WHERE e.recurring_expense_id = r.id AND strftime('%Y-%m', e.expense_date) = ?)"
        " ORDER BY r.day_of_month, r.id;"));
    // The query has a single placeholder, the month key.
    rows.bindAll(monthKey);
    QList<DueRecurringExpense> result;
    while (rows.step()) {
        const RecurringExpense recurring = _recurring(rows);
        result.append({
            .recurring = recurring,
            .categoryName = rows.optionalText(QStringLiteral("category_name")),
            .overdue = recurring.dayOfMonth < today.day(),
        });
    }
    return result;
}

}  // namespace nivora
