#pragma once

#include "features/fees/domain/challan_status.h"

#include <QString>

#include <optional>

namespace nivora {

// The filter of the fee screen's challan list. The default filters nothing.
class ChallanFilters {
public:
    // What copyWith changes: a value given replaces the current one, an absent one keeps it,
    // and only the clear flags unset a filter (a clear flag wins over a value given with it).
    struct Changes {
        std::optional<qint64> classId{};
        std::optional<int> periodYear{};
        std::optional<int> periodMonth{};
        std::optional<ChallanStatus> status{};
        std::optional<QString> search{};
        bool clearClass = false;
        bool clearYear = false;
        bool clearMonth = false;
        bool clearStatus = false;
    };

    ChallanFilters() = default;

    // Only challans of students whose current class is this one.
    const std::optional<qint64>& classId() const { return m_classId; }
    const std::optional<int>& periodYear() const { return m_periodYear; }
    // 1 to 12.
    const std::optional<int>& periodMonth() const { return m_periodMonth; }
    // Only challans whose status today is this one.
    const std::optional<ChallanStatus>& status() const { return m_status; }
    // As typed; the list query trims it. Matches the student's name, GR number or the
    // challan number.
    const QString& search() const { return m_search; }

    // True when anything is set or the search is not empty, blanks included.
    bool isFiltered() const;

    ChallanFilters copyWith(const Changes& changes) const;

    bool operator==(const ChallanFilters&) const = default;

private:
    std::optional<qint64> m_classId;
    std::optional<int> m_periodYear;
    std::optional<int> m_periodMonth;
    std::optional<ChallanStatus> m_status;
    QString m_search;
};

}  // namespace nivora
