#pragma once

#include "features/expenses/domain/recurring_expense.h"
#include "features/expenses/presentation/expense_list_card.h"

#include <QHash>
#include <QString>

#include <optional>

namespace nivora {

class AppScope;
class ExpenseProviders;

// The settings card of the monthly schedules: add, edit, switch active or inactive, and
// delete (expenses recorded from a schedule stay). Follows recurringExpensesProvider, and
// expenseCategoriesProvider for the category names.
class RecurringExpensesCard : public ExpenseListCard {
    Q_OBJECT

public:
    explicit RecurringExpensesCard(AppScope& scope, QWidget* parent = nullptr);

private:
    void reload();
    QWidget* line(const RecurringExpense& recurring, const QHash<qint64, QString>& categories);
    void openDialog(std::optional<RecurringExpense> existing);

    ExpenseProviders& m_expenses;
};

}  // namespace nivora
