#pragma once

#include "features/expenses/domain/recurring_expense.h"

#include <QString>

#include <optional>

namespace nivora {

// A schedule with no expense recorded from it in the current month.
struct DueRecurringExpense {
    RecurringExpense recurring{};
    // Nothing when the schedule has no category.
    std::optional<QString> categoryName{};
    // Its due day is already behind today's day of the month.
    bool overdue = false;

    bool operator==(const DueRecurringExpense&) const = default;
};

}  // namespace nivora
