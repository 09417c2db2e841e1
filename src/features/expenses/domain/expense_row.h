#pragma once

#include "features/expenses/domain/expense.h"

#include <QString>

namespace nivora {

// An expense as the list shows it, with the name of its category: "Uncategorized" when it has
// none or its category row is gone.
struct ExpenseRow {
    Expense expense{};
    QString categoryName{};

    bool operator==(const ExpenseRow&) const = default;
};

}  // namespace nivora
