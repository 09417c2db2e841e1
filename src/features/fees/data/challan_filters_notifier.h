#pragma once

#include "core/state/notifier_provider.h"
#include "features/fees/domain/challan_filters.h"
#include "features/fees/domain/challan_status.h"

#include <QString>

#include <optional>

namespace nivora {

// The fee screen's filter as app-wide state, starting afresh with the program: each change
// replaces the filter with a new value, keeping the other filters, and the challan list loads
// again.
class ChallanFiltersNotifier : public NotifierProvider<ChallanFilters> {
public:
    explicit ChallanFiltersNotifier(QObject* parent = nullptr)
        : NotifierProvider<ChallanFilters>([] { return ChallanFilters(); }, parent) {}

    // None shows every year.
    void setYear(std::optional<int> year) {
        set(read().copyWith({.periodYear = year, .clearYear = !year.has_value()}));
    }
    // None shows every month.
    void setMonth(std::optional<int> month) {
        set(read().copyWith({.periodMonth = month, .clearMonth = !month.has_value()}));
    }
    // None shows every status.
    void setStatus(std::optional<ChallanStatus> status) {
        set(read().copyWith({.status = status, .clearStatus = !status.has_value()}));
    }
    // None shows every class.
    void setClass(std::optional<qint64> classId) {
        set(read().copyWith({.classId = classId, .clearClass = !classId.has_value()}));
    }
    // The text as typed; the list query trims it.
    void setSearch(const QString& text) { set(read().copyWith({.search = text})); }
    // Nothing set and an empty search.
    void clear() { set(ChallanFilters()); }
};

}  // namespace nivora
