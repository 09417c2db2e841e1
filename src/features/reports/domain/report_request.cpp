/*
 * Builds the opening request and derives new requests from old ones field by field. A change to
 * one input therefore leaves every other input as it was, even the ones the current kind does not
 * ask for.
 */
#include "features/reports/domain/report_request.h"

namespace nivora {

ReportRequest ReportRequest::first(const QDate& today) {
    ReportRequest request;
    // Day 17 of a month gives a range from day 1 to day 17 of that month.
    request.from = QDate(today.year(), today.month(), 1);
    request.to = today;
    return request;
}

ReportRequest ReportRequest::copyWith(const Changes& changes) const {
    ReportRequest next = *this;
    if (changes.kind) {
        next.kind = *changes.kind;
    }
    if (changes.from) {
        next.from = *changes.from;
    }
    if (changes.to) {
        next.to = *changes.to;
    }
    // A clear flag wins over an id set in the same Changes. Charge has no clear flag, so copyWith
    // can replace a charge but never empty it.
    if (changes.clearStudent) {
        next.studentId.reset();
    } else if (changes.studentId) {
        next.studentId = changes.studentId;
    }
    if (changes.charge) {
        next.charge = changes.charge;
    }
    if (changes.clearClass) {
        next.classId.reset();
    } else if (changes.classId) {
        next.classId = changes.classId;
    }
    if (changes.status) {
        next.status = *changes.status;
    }
    if (changes.groupBy) {
        next.groupBy = *changes.groupBy;
    }
    if (changes.includeUnbilled) {
        next.includeUnbilled = *changes.includeUnbilled;
    }
    return next;
}

bool ReportRequest::operator==(const ReportRequest& other) const {
    return kind == other.kind && from == other.from && to == other.to &&
           studentId == other.studentId && charge == other.charge && classId == other.classId &&
           status == other.status && groupBy == other.groupBy &&
           includeUnbilled == other.includeUnbilled;
}

}  // namespace nivora
