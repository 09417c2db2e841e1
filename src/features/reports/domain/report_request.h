#pragma once

#include "core/utils/date_range.h"
#include "features/reports/domain/group_by.h"
#include "features/reports/domain/report_kind.h"
#include "features/reports/domain/status_filter.h"

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

// Which report to run and with what: one value for the whole catalogue. A request keeps the
// inputs its kind does not ask for, so switching to another report and back finds them again;
// each report reads only the inputs it asks for.
struct ReportRequest {
    ReportKind kind = ReportKind::dailyCollection;
    // First and last day of the range, both included.
    QDate from{};
    QDate to{};
    std::optional<qint64> studentId{};
    // A charge description.
    std::optional<QString> charge{};
    // Nothing means every class.
    std::optional<qint64> classId{};
    StatusFilter status = StatusFilter::any;
    // Kept even where the kind does not offer it; build() then runs the report ungrouped.
    GroupBy groupBy = GroupBy::none;
    bool includeUnbilled = false;

    // What copyWith changes: an absent field keeps its value; a clear flag empties the class
    // or the student whatever the id says.
    struct Changes {
        std::optional<ReportKind> kind{};
        std::optional<QDate> from{};
        std::optional<QDate> to{};
        std::optional<qint64> studentId{};
        bool clearStudent = false;
        std::optional<QString> charge{};
        std::optional<qint64> classId{};
        bool clearClass = false;
        std::optional<StatusFilter> status{};
        std::optional<GroupBy> groupBy{};
        std::optional<bool> includeUnbilled{};
    };

    // The first request: the Daily Fee Collection Report from the first of today's month to
    // today, any status, ungrouped, with no student, charge or class.
    static ReportRequest first(const QDate& today);

    ReportRequest copyWith(const Changes& changes) const;
    DateRange range() const { return {from, to}; }

    bool operator==(const ReportRequest& other) const;
};

}  // namespace nivora
