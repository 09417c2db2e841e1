#pragma once

namespace nivora {

class ExpenseProviders;

// Run after every successful expense, category or schedule write: drops the expense list, the
// categories, the schedules and the due schedules, in that order, so each screen showing them
// reads them again. The filter keeps its value.
void refreshExpenses(ExpenseProviders& expenses);

}  // namespace nivora
