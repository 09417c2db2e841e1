#pragma once

#include "core/state/notifier_provider.h"
#include "features/students/domain/student_filters.h"

#include <QString>

#include <optional>

namespace nivora {

// The roster's filter as app-wide state: each change replaces the filter with a new value
// and tells the roster list to load again.
class StudentFiltersNotifier : public NotifierProvider<StudentFilters> {
public:
    explicit StudentFiltersNotifier(QObject* parent = nullptr)
        : NotifierProvider<StudentFilters>([] { return StudentFilters(); }, parent) {}

    // The text as typed; the roster query trims it.
    void setSearch(const QString& text) { set(read().copyWith({.search = text})); }
    // None shows every class.
    void setClass(std::optional<qint64> classId) {
        set(read().copyWith({.classId = classId, .clearClass = !classId.has_value()}));
    }
    // None shows every status.
    void setStatus(std::optional<StudentStatus> status) {
        set(read().copyWith({.status = status, .clearStatus = !status.has_value()}));
    }
    // Back to the active students of every class, unsearched.
    void clear() { set(StudentFilters()); }
};

}  // namespace nivora
