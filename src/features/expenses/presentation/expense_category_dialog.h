#pragma once

#include "core/widgets/content_dialog.h"
#include "features/expenses/data/expense_category_form.h"

#include <optional>

class QLineEdit;

namespace nivora {

class ExpenseProviders;

// Adds a category or renames one; accepted after a successful save, which refreshes the
// expense lists.
class ExpenseCategoryDialog : public ContentDialog {
    Q_OBJECT

public:
    ExpenseCategoryDialog(ExpenseProviders& expenses,
                          std::optional<ExpenseCategory> existing = std::nullopt,
                          QWidget* parent = nullptr);

private:
    void save();

    ExpenseCategoryForm m_form;
    QLineEdit* m_name;
};

}  // namespace nivora
