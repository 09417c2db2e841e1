#pragma once

#include "core/state/notifier_provider.h"
#include "core/utils/clock.h"
#include "features/reports/domain/report_request.h"

#include <optional>

namespace nivora {

// The reports page's request as app-wide state: it lives as long as the program, so leaving
// the page and coming back finds the same report. Each setter replaces one field, keeps every
// other, tells the watchers and returns the new request.
class ReportRequestNotifier : public NotifierProvider<ReportRequest> {
public:
    // `clock` gives the first request its dates and must outlive the notifier.
    explicit ReportRequestNotifier(const Clock& clock, QObject* parent = nullptr)
        : NotifierProvider<ReportRequest>([&clock] { return ReportRequest::first(clock.today()); },
                                          parent) {}

    ReportRequest setKind(ReportKind kind) { return change({.kind = kind}); }
    ReportRequest setFrom(const QDate& from) { return change({.from = from}); }
    ReportRequest setTo(const QDate& to) { return change({.to = to}); }
    ReportRequest setCharge(const QString& charge) { return change({.charge = charge}); }
    ReportRequest setStatus(StatusFilter status) { return change({.status = status}); }
    ReportRequest setGroupBy(GroupBy groupBy) { return change({.groupBy = groupBy}); }
    ReportRequest setIncludeUnbilled(bool include) { return change({.includeUnbilled = include}); }
    // Nothing means every class.
    ReportRequest setClass(std::optional<qint64> classId) {
        return change({.classId = classId, .clearClass = !classId.has_value()});
    }
    // Nothing clears the student.
    ReportRequest setStudent(std::optional<qint64> studentId) {
        return change({.studentId = studentId, .clearStudent = !studentId.has_value()});
    }

private:
    ReportRequest change(const ReportRequest::Changes& changes) {
        ReportRequest next = read().copyWith(changes);
        set(next);
        return next;
    }
};

}  // namespace nivora
