/*
 * Validates expense categories and stores them through the expense repository, then refreshes the
 * expense lists. A form built with an existing category starts with its name and edits that
 * category in place, keeping its id, active flag and sort order. Without one, save adds an active
 * category at sort order 0. setActive writes at once, without a form.
 */
#include "features/expenses/data/expense_category_form.h"

#include "core/database/database_exception.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/expenses/data/run_expense_write.h"
#include "features/expenses/domain/expense_write_exception.h"

namespace nivora {

ExpenseCategoryForm::ExpenseCategoryForm(ExpenseProviders& expenses,
                                         std::optional<ExpenseCategory> existing)
    : m_expenses(expenses), m_existing(std::move(existing)) {
    if (m_existing) {
        name = m_existing->name;
    }
}

QString ExpenseCategoryForm::title() const {
    return isEditing() ? QStringLiteral("Edit category") : QStringLiteral("New expense category");
}

QString ExpenseCategoryForm::saveLabel() const {
    return isEditing() ? QStringLiteral("Save") : QStringLiteral("Add category");
}

void ExpenseCategoryForm::save() {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw ExpenseWriteException(QStringLiteral("Give the category a name."));
    }
    const ExpenseCategory category{
        .id = m_existing ? m_existing->id : std::nullopt,
        .name = trimmed,
        .isActive = m_existing ? m_existing->isActive : true,
        .sortOrder = m_existing ? m_existing->sortOrder : 0,
    };
    // A unique-constraint failure from the database becomes a message naming the category. Any
    // other database error is rethrown, for runExpenseWrite to wrap with the leading text.
    runExpenseWrite(QStringLiteral("Could not save this category: "), [&] {
        try {
            m_expenses.expenseRepository().upsertCategory(category);
        } catch (const DatabaseException& error) {
            if (error.message().contains(QStringLiteral("UNIQUE"))) {
                throw ExpenseWriteException(QStringLiteral("A category named \"") + trimmed +
                                            QStringLiteral("\" already exists."));
            }
            throw;
        }
    });
    // This is reached only when the write did not throw, so the lists refresh only after a
    // successful save.
    refreshExpenses(m_expenses);
}

void ExpenseCategoryForm::setActive(ExpenseProviders& expenses, const ExpenseCategory& category,
                                    bool active) {
    runExpenseWrite(QStringLiteral("Could not change this category: "), [&] {
        expenses.expenseRepository().upsertCategory(category.copyWith(active));
    });
    refreshExpenses(expenses);
}

}  // namespace nivora
