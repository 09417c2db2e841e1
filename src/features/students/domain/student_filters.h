#pragma once

#include "features/students/domain/student_status.h"

#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// The roster's filter. The default shows the active students of every class, unsearched.
class StudentFilters {
public:
    // What copyWith changes; an absent field keeps the current value, and the clear flags
    // set the class or the status to none.
    struct Changes {
        std::optional<QString> search{};
        std::optional<qint64> classId{};
        bool clearClass = false;
        std::optional<StudentStatus> status{};
        bool clearStatus = false;
    };

    StudentFilters() = default;
    StudentFilters(QString search, std::optional<qint64> classId,
                   std::optional<StudentStatus> status)
        : m_search(std::move(search)), m_classId(classId), m_status(status) {}

    // The text as typed; the roster query trims it.
    const QString& search() const { return m_search; }
    const std::optional<qint64>& classId() const { return m_classId; }
    // None means every status.
    const std::optional<StudentStatus>& status() const { return m_status; }

    // True whenever the roster shows anything but the default's students.
    bool isFiltered() const;

    StudentFilters copyWith(const Changes& changes) const;

    bool operator==(const StudentFilters&) const = default;

private:
    QString m_search{};
    std::optional<qint64> m_classId{};
    std::optional<StudentStatus> m_status = StudentStatus::active;
};

}  // namespace nivora
