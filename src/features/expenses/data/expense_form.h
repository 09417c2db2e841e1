#pragma once

#include "core/money.h"
#include "features/expenses/domain/due_recurring_expense.h"
#include "features/expenses/domain/expense.h"
#include "features/fees/domain/payment_method.h"

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

class ExpenseProviders;

// What the expense dialog holds and does, without widgets: a new expense, one recorded from a
// due schedule, or an existing one to edit or delete, with its receipt file. The dialog shows
// the fields and forwards every edit here; nothing is written before save().
//
// A picked receipt is already copied into the storage folder; the stored receipt of the
// expense is deleted only after a save that replaced or removed it, or with the expense.
class ExpenseForm {
public:
    ExpenseForm(ExpenseProviders& expenses, std::optional<Expense> existing = std::nullopt,
                std::optional<DueRecurringExpense> prefillFrom = std::nullopt);

    bool isEditing() const { return m_existing.has_value(); }
    // "Edit expense" or "New expense" (also when recording a due schedule).
    QString title() const;
    // "Save" or "Add expense".
    QString saveLabel() const;

    std::optional<qint64> categoryId;
    QString amountText;
    QDate date;
    PaymentMethod method = PaymentMethod::cash;
    QString paidTo;
    QString reference;
    QString notes;

    const std::optional<QString>& receiptPath() const { return m_receiptPath; }
    bool receiptChanged() const { return m_receiptChanged; }
    // Whether the receipt's file is there now: asked of the disk each time.
    bool hasReceiptFile() const;
    // The part of the path after the last "/".
    QString receiptFileName() const;
    // A file just copied into the receipts folder becomes the receipt.
    void receiptPicked(const QString& storedPath);
    // No receipt; no file is deleted before the save.
    void removeReceipt();

    // The amount box's message, or nothing when the amount reads.
    std::optional<QString> amountError() const;

    // Writes the expense, deletes the stored receipt it replaced or removed, and refreshes the
    // expense lists. Throws ExpenseWriteException: the amount's message when it does not
    // read, "That expense no longer exists.", or "Could not save this expense: " with the
    // failure's own words.
    void save();
    // Deletes the expense being edited and its stored receipt, and refreshes the lists.
    // Throws ExpenseWriteException "Could not delete this expense: " with the failure's words.
    void deleteExpense();

private:
    Expense _request() const;

    ExpenseProviders& m_expenses;
    std::optional<Expense> m_existing;
    std::optional<DueRecurringExpense> m_prefillFrom;
    std::optional<QString> m_receiptPath;
    bool m_receiptChanged = false;
};

}  // namespace nivora
