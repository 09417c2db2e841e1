/*
 * Tells whether the roster filter differs from its default and builds changed copies; a status
 * reset to none counts as filtered, since none is not active.
 */
#include "features/students/domain/student_filters.h"

namespace nivora {

bool StudentFilters::isFiltered() const {
    return !m_search.isEmpty() || m_classId.has_value() || m_status != StudentStatus::active;
}

StudentFilters StudentFilters::copyWith(const Changes& changes) const {
    StudentFilters next = *this;
    if (changes.search) {
        next.m_search = *changes.search;
    }
    // A clear flag wins over a value passed with it.
    if (changes.clearClass) {
        next.m_classId.reset();
    } else if (changes.classId) {
        next.m_classId = changes.classId;
    }
    if (changes.clearStatus) {
        next.m_status.reset();
    } else if (changes.status) {
        next.m_status = changes.status;
    }
    return next;
}

}  // namespace nivora
