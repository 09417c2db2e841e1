/*
 * Formats a session's label, lists its billing months and copies the session with changes.
 */
#include "core/academics/session.h"

namespace nivora {

QString Session::label() const {
    return wing.isEmpty() ? name : name + QStringLiteral(" (") + wing + QLatin1Char(')');
}

QList<QDate> Session::billingMonths() const {
    QList<QDate> months;
    if (!startDate.isValid() || !endDate.isValid()) {
        return months;
    }
    // Months are compared by their first day, so the days themselves are ignored: 15 Apr to 10 Jun
    // gives Apr, May and Jun.
    const QDate last(endDate.year(), endDate.month(), 1);
    for (QDate month(startDate.year(), startDate.month(), 1); month <= last;
         month = month.addMonths(1)) {
        months.append(month);
    }
    return months;
}

Session Session::copyWith(const Changes& changes) const {
    Session copy = *this;
    // Only isActive can be changed; every other field is copied as it is.
    copy.isActive = changes.isActive.value_or(isActive);
    return copy;
}

}  // namespace nivora
