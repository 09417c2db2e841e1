#pragma once

#include "features/expenses/domain/expense_category.h"
#include "features/expenses/presentation/expense_list_card.h"

#include <optional>

namespace nivora {

class AppScope;
class ExpenseProviders;

// The settings card of the expense categories: add, rename, and switch a category active or
// inactive (its past expenses stay on record). Follows expenseCategoriesProvider.
class ExpenseCategoriesCard : public ExpenseListCard {
    Q_OBJECT

public:
    explicit ExpenseCategoriesCard(AppScope& scope, QWidget* parent = nullptr);

private:
    void reload();
    QWidget* line(const ExpenseCategory& category);
    void openDialog(std::optional<ExpenseCategory> existing);

    ExpenseProviders& m_expenses;
};

}  // namespace nivora
