/*
 * Holds the fields of the expense dialog and turns them into a stored expense. The constructor
 * fills the fields from an expense being edited, or else from a due recurring expense being
 * recorded, or otherwise leaves them blank and dated today. save validates the amount, adds or
 * updates the row, then deletes a replaced or removed receipt file and refreshes the lists.
 * Picking or removing a receipt only changes the path held in memory until save.
 */
#include "features/expenses/data/expense_form.h"

#include "core/core_providers.h"
#include "core/typed_amount.h"
#include "core/utils/receipt_picker.h"
#include "core/validate.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/expenses/data/run_expense_write.h"
#include "features/expenses/domain/expense_write_exception.h"

namespace nivora {

ExpenseForm::ExpenseForm(ExpenseProviders& expenses, std::optional<Expense> existing,
                         std::optional<DueRecurringExpense> prefillFrom)
    : m_expenses(expenses),
      m_existing(std::move(existing)),
      m_prefillFrom(m_existing ? std::nullopt : std::move(prefillFrom)) {
    // Today is the default date. An edited expense overwrites it with its own date, while a
    // prefill keeps today.
    date = expenses.core().clock().today();
    if (m_existing) {
        categoryId = m_existing->categoryId;
        amountText = m_existing->amount.plainNumber();
        date = m_existing->expenseDate;
        method = m_existing->method;
        paidTo = m_existing->paidTo.value_or(QString());
        reference = m_existing->reference.value_or(QString());
        notes = m_existing->notes.value_or(QString());
        m_receiptPath = m_existing->receiptPath;
    } else if (m_prefillFrom) {
        const RecurringExpense& recurring = m_prefillFrom->recurring;
        categoryId = recurring.categoryId;
        amountText = recurring.amount.plainNumber();
        paidTo = recurring.description;
        notes = recurring.notes.value_or(QString());
    }
}

QString ExpenseForm::title() const {
    return isEditing() ? QStringLiteral("Edit expense") : QStringLiteral("New expense");
}

QString ExpenseForm::saveLabel() const {
    return isEditing() ? QStringLiteral("Save") : QStringLiteral("Add expense");
}

bool ExpenseForm::hasReceiptFile() const {
    return ReceiptPicker::exists(m_receiptPath, m_expenses.storageDirectory());
}

QString ExpenseForm::receiptFileName() const {
    if (!m_receiptPath) {
        return {};
    }
    // Gives the text after the last slash, so "receipts/bill.jpg" gives "bill.jpg"; a path with no
    // slash comes back whole.
    return m_receiptPath->section(QLatin1Char('/'), -1);
}

// Only the path and the changed flag are updated here. The flag lets save decide whether the old
// file must go, and no file is touched until then.
void ExpenseForm::receiptPicked(const QString& storedPath) {
    m_receiptPath = storedPath;
    m_receiptChanged = true;
}

// Clearing the path and marking the receipt changed lets save delete the old file once the row no
// longer refers to it.
void ExpenseForm::removeReceipt() {
    m_receiptPath.reset();
    m_receiptChanged = true;
}

std::optional<QString> ExpenseForm::amountError() const {
    if (const std::optional<QString> message = Validate::amount(amountText)) {
        return message;
    }
    // The expense register keeps only money that was spent; an amount of nothing would
    // otherwise reach the person as the database's own refusal.
    if (TypedAmount::read(amountText).value().isZero()) {
        return QStringLiteral("Amount must be more than zero");
    }
    return std::nullopt;
}

// Builds the row from the fields: optional texts are trimmed, and blank ones become none. The
// recurring link comes from the edited expense, or else from the prefill source.
Expense ExpenseForm::_request() const {
    return Expense{
        .id = m_existing ? m_existing->id : std::nullopt,
        .categoryId = categoryId,
        .recurringExpenseId = m_existing      ? m_existing->recurringExpenseId
                              : m_prefillFrom ? m_prefillFrom->recurring.id
                                              : std::nullopt,
        // Checked by amountError() first, so the text reads.
        .amount = TypedAmount::read(amountText).value(),
        .expenseDate = date,
        .paidTo = Expense::trimmedOrNone(paidTo),
        .method = method,
        .reference = Expense::trimmedOrNone(reference),
        .receiptPath = m_receiptPath,
        .notes = Expense::trimmedOrNone(notes),
    };
}

void ExpenseForm::save() {
    if (const std::optional<QString> message = amountError()) {
        throw ExpenseWriteException(*message);
    }
    // _request runs inside the write wrapper only after amountError has passed, so reading the
    // amount cannot fail here.
    runExpenseWrite(QStringLiteral("Could not save this expense: "), [this] {
        const Expense expense = _request();
        ExpenseRepository& repository = m_expenses.expenseRepository();
        if (m_existing) {
            repository.update(expense);
        } else {
            repository.add(expense);
        }
    });
    // Only once the row no longer points at it.
    if (m_receiptChanged && m_existing && m_existing->receiptPath &&
        m_existing->receiptPath != m_receiptPath) {
        // A removed receipt, whose path is now none, or a replaced one deletes the old file;
        // picking the same path again leaves it in place.
        ReceiptPicker::remove(m_existing->receiptPath, m_expenses.storageDirectory());
    }
    refreshExpenses(m_expenses);
}

void ExpenseForm::deleteExpense() {
    // A new expense, or one without an id, has no row to delete, so nothing happens.
    if (!m_existing || !m_existing->id) {
        return;
    }
    runExpenseWrite(QStringLiteral("Could not delete this expense: "),
                    [this] { m_expenses.expenseRepository().deleteExpense(*m_existing->id); });
    // The file is removed only after the row is deleted; if the delete throws, the receipt stays.
    ReceiptPicker::remove(m_existing->receiptPath, m_expenses.storageDirectory());
    refreshExpenses(m_expenses);
}

}  // namespace nivora
