#pragma once

#include "features/expenses/domain/recurring_expense.h"

#include <QString>

#include <optional>

namespace nivora {

class ExpenseProviders;

// What the schedule dialog holds and does, without widgets: a new monthly schedule or changes
// to an existing one. Also the schedules card's switch and delete, which write at once.
class RecurringExpenseForm {
public:
    RecurringExpenseForm(ExpenseProviders& expenses,
                         std::optional<RecurringExpense> existing = std::nullopt);

    bool isEditing() const { return m_existing.has_value(); }
    // "Edit recurring expense" or "New recurring expense".
    QString title() const;
    // "Save" or "Add schedule".
    QString saveLabel() const;

    QString description;
    // The usual amount as typed; "0" for a new schedule.
    QString amountText;
    // 1 to 28.
    int dayOfMonth = 1;
    std::optional<qint64> categoryId;

    // The amount's message, or nothing when it reads as zero or more.
    std::optional<QString> amountError() const;

    // Stores the schedule with the trimmed description, keeping an edited one's active flag
    // and notes (a new one is active, without notes), and refreshes the expense lists. Throws
    // ExpenseWriteException: "Describe what this is for.", the amount's message, or "Could
    // not save this schedule: " with the failure's words.
    void save();

    // Switches the schedule active or inactive and refreshes the lists. Throws
    // ExpenseWriteException "Could not change this schedule: " with the failure's words.
    static void setActive(ExpenseProviders& expenses, const RecurringExpense& recurring,
                          bool active);
    // Deletes the schedule (its expenses stay, unlinked) and refreshes the lists. Throws
    // ExpenseWriteException "Could not delete this schedule: " with the failure's words.
    static void deleteRecurring(ExpenseProviders& expenses, const RecurringExpense& recurring);

private:
    ExpenseProviders& m_expenses;
    std::optional<RecurringExpense> m_existing;
};

}  // namespace nivora
