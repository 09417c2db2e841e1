#include "features/expenses/expenses_screen.h"

namespace nivora {

ExpensesScreen::ExpensesScreen(AppScope&, QWidget* parent)
    : PlaceholderPage(QStringLiteral("Expenses"),
                      QStringLiteral("The school's expenses, their categories, receipts and "
                                     "recurring expenses will be kept here."),
                      parent) {}

}  // namespace nivora
