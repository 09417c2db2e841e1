/*
 * Fills the schedule dialog's fields from an existing schedule or defaults, checks them, and
 * writes through the expense repository. After each successful write it refreshes the expense
 * providers. Every write goes through runExpenseWrite, so any failure reaches the caller as
 * ExpenseWriteException with a prefix naming the action.
 */
#include "features/expenses/data/recurring_expense_form.h"

#include "core/typed_amount.h"
#include "core/validate.h"
#include "features/expenses/data/expense_form.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/expenses/data/run_expense_write.h"
#include "features/expenses/domain/expense_write_exception.h"

namespace nivora {

RecurringExpenseForm::RecurringExpenseForm(ExpenseProviders& expenses,
                                           std::optional<RecurringExpense> existing)
    : m_expenses(expenses), m_existing(std::move(existing)) {
    if (m_existing) {
        description = m_existing->description;
        amountText = m_existing->amount.plainNumber();
        dayOfMonth = m_existing->dayOfMonth;
        categoryId = m_existing->categoryId;
    } else {
        // A new schedule starts with the amount text "0". The other fields keep their declared
        // defaults, with due day 1 and no category.
        amountText = QStringLiteral("0");
    }
}

QString RecurringExpenseForm::title() const {
    return isEditing() ? QStringLiteral("Edit recurring expense")
                       : QStringLiteral("New recurring expense");
}

QString RecurringExpenseForm::saveLabel() const {
    return isEditing() ? QStringLiteral("Save") : QStringLiteral("Add schedule");
}

std::optional<QString> RecurringExpenseForm::amountError() const {
    return Validate::amount(amountText);
}

void RecurringExpenseForm::save() {
    const QString trimmed = description.trimmed();
    // The description is checked before the amount, so a blank description is the message shown
    // when both are wrong.
    if (trimmed.isEmpty()) {
        throw ExpenseWriteException(QStringLiteral("Describe what this is for."));
    }
    if (const std::optional<QString> message = amountError()) {
        throw ExpenseWriteException(*message);
    }
    const RecurringExpense recurring{
        .id = m_existing ? m_existing->id : std::nullopt,
        .categoryId = categoryId,
        .description = trimmed,
        .amount = TypedAmount::read(amountText).value(),
        .dayOfMonth = dayOfMonth,
        .isActive = m_existing ? m_existing->isActive : true,
        // The dialog has no notes field; a schedule's notes stay as they were.
        .notes = m_existing ? m_existing->notes : std::nullopt,
    };
    runExpenseWrite(QStringLiteral("Could not save this schedule: "),
                    [&] { m_expenses.expenseRepository().upsertRecurring(recurring); });
    // Reached only when the write did not throw, so a failed save leaves the providers as they
    // were.
    refreshExpenses(m_expenses);
}

void RecurringExpenseForm::setActive(ExpenseProviders& expenses, const RecurringExpense& recurring,
                                     bool active) {
    runExpenseWrite(QStringLiteral("Could not change this schedule: "), [&] {
        // The stored schedule is rewritten through the same upsert, with only its active flag
        // replaced.
        expenses.expenseRepository().upsertRecurring(recurring.copyWith(active));
    });
    refreshExpenses(expenses);
}

void RecurringExpenseForm::deleteRecurring(ExpenseProviders& expenses,
                                           const RecurringExpense& recurring) {
    // A schedule that was never stored has nothing to delete. The call returns without writing or
    // refreshing.
    if (!recurring.id) {
        return;
    }
    runExpenseWrite(QStringLiteral("Could not delete this schedule: "),
                    [&] { expenses.expenseRepository().deleteRecurring(*recurring.id); });
    refreshExpenses(expenses);
}

}  // namespace nivora
