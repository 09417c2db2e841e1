/*
 * Builds a changed copy of the filter. clearCategory is checked first, so it overrides a
 * categoryId given with it.
 */
#include "features/expenses/domain/expense_filters.h"

namespace nivora {

ExpenseFilters ExpenseFilters::copyWith(const Changes& changes) const {
    ExpenseFilters next = *this;
    if (changes.clearCategory) {
        next.m_categoryId.reset();
    } else if (changes.categoryId) {
        next.m_categoryId = changes.categoryId;
    }
    // An empty string given as search still replaces the current search.
    if (changes.search) {
        next.m_search = *changes.search;
    }
    return next;
}

}  // namespace nivora
