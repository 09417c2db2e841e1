#pragma once

#include "features/expenses/domain/expense_category.h"

#include <QString>

#include <optional>

namespace nivora {

class ExpenseProviders;

// What the category dialog holds and does, without widgets: a new category or a new name for
// an existing one. Also the categories card's switch, which writes at once.
class ExpenseCategoryForm {
public:
    ExpenseCategoryForm(ExpenseProviders& expenses,
                        std::optional<ExpenseCategory> existing = std::nullopt);

    bool isEditing() const { return m_existing.has_value(); }
    // "Edit category" or "New expense category".
    QString title() const;
    // "Save" or "Add category".
    QString saveLabel() const;

    QString name;

    // Stores the category under the trimmed name, keeping an edited one's active flag and sort
    // order (a new one is active, sort order 0), and refreshes the expense lists. Throws
    // ExpenseWriteException: "Give the category a name.", "A category named "..." already
    // exists." or "Could not save this category: " with the failure's words.
    void save();

    // Switches the category active or inactive and refreshes the lists. Throws
    // ExpenseWriteException "Could not change this category: " with the failure's words.
    static void setActive(ExpenseProviders& expenses, const ExpenseCategory& category, bool active);

private:
    ExpenseProviders& m_expenses;
    std::optional<ExpenseCategory> m_existing;
};

}  // namespace nivora
