/*
 * Holds the filter test and the copy-with-changes of the challan list filter; copyWith builds a
 * fresh filter field by field, and every optional filter goes through one helper so they all
 * follow the same clear, then replace, then keep order.
 */
#include "features/fees/domain/challan_filters.h"

namespace nivora {

namespace {

template <typename T>
std::optional<T> changed(const std::optional<T>& current, const std::optional<T>& given,
                         bool clear) {
    // The clear flag is checked before the value, so a value given alongside a clear flag is
    // dropped.
    if (clear) {
        return std::nullopt;
    }
    return given ? given : current;
}

}  // namespace

bool ChallanFilters::isFiltered() const {
    return m_classId || m_periodYear || m_periodMonth || m_status || !m_search.isEmpty();
}

ChallanFilters ChallanFilters::copyWith(const Changes& changes) const {
    ChallanFilters copy;
    copy.m_classId = changed(m_classId, changes.classId, changes.clearClass);
    copy.m_periodYear = changed(m_periodYear, changes.periodYear, changes.clearYear);
    copy.m_periodMonth = changed(m_periodMonth, changes.periodMonth, changes.clearMonth);
    copy.m_status = changed(m_status, changes.status, changes.clearStatus);
    // Search has no clear flag; giving an empty string is how it is emptied.
    copy.m_search = changes.search.value_or(m_search);
    return copy;
}

}  // namespace nivora
