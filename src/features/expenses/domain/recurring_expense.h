#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

namespace nivora {

// A monthly schedule (rent, salaries, a bill): it shows as due in every calendar month until
// an expense recorded from it is dated in that month. Nothing is ever recorded by itself.
struct RecurringExpense {
    // Nothing until the row is written.
    std::optional<qint64> id{};
    std::optional<qint64> categoryId{};
    QString description{};
    // The usual amount, offered when the month's expense is recorded.
    Money amount{};
    // 1 to 28, so every month has the day.
    int dayOfMonth = 1;
    bool isActive = true;
    std::optional<QString> notes{};

    // The same schedule with the active flag replaced.
    RecurringExpense copyWith(bool active) const {
        RecurringExpense copy = *this;
        copy.isActive = active;
        return copy;
    }

    bool operator==(const RecurringExpense&) const = default;
};

}  // namespace nivora
