#pragma once

#include "core/state/notifier_provider.h"
#include "features/expenses/domain/expense_filters.h"

#include <QString>

#include <optional>

namespace nivora {

// The expense list's filter as app-wide state, so leaving the expenses page and coming back
// keeps it: each change replaces the filter with a new value and the list loads again.
class ExpenseFiltersNotifier : public NotifierProvider<ExpenseFilters> {
public:
    explicit ExpenseFiltersNotifier(QObject* parent = nullptr)
        : NotifierProvider<ExpenseFilters>([] { return ExpenseFilters(); }, parent) {}

    // The text as typed; the list query trims it.
    void setSearch(const QString& search) { set(read().copyWith({.search = search})); }
    // None shows every category.
    void setCategory(std::optional<qint64> categoryId) {
        set(read().copyWith({.categoryId = categoryId, .clearCategory = !categoryId}));
    }
    // Every category, unsearched.
    void clear() { set(ExpenseFilters()); }
};

}  // namespace nivora
