#pragma once

#include "core/widgets/content_dialog.h"
#include "features/expenses/data/recurring_expense_form.h"

#include <optional>

class QLineEdit;

namespace nivora {

class AmountBox;
class CategoryBox;
class ExpenseProviders;
class NumberBox;

// Adds a monthly schedule or changes one; accepted after a successful save, which refreshes
// the expense lists.
class RecurringExpenseDialog : public ContentDialog {
    Q_OBJECT

public:
    RecurringExpenseDialog(ExpenseProviders& expenses,
                           std::optional<RecurringExpense> existing = std::nullopt,
                           QWidget* parent = nullptr);

private:
    void save();

    RecurringExpenseForm m_form;
    QLineEdit* m_description;
    CategoryBox* m_category;
    AmountBox* m_amount;
    NumberBox* m_day;
};

}  // namespace nivora
