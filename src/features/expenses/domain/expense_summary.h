#pragma once

#include "core/money.h"
#include "features/expenses/domain/expense_row.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// The figures the expenses page shows over the rows it lists, so that with a filter they
// describe only the filtered entries.
struct ExpenseSummary {
    Money total{};
    // The category with the largest total among the rows; between equal totals, the one whose
    // entry comes first in the list. Nothing when no row is listed.
    std::optional<QString> topCategory{};
    Money topCategoryTotal{};

    static ExpenseSummary of(const QList<ExpenseRow>& rows);

    // "1 expense", "0 expenses", "12 expenses".
    static QString countText(qsizetype count);

    bool operator==(const ExpenseSummary&) const = default;
};

}  // namespace nivora
