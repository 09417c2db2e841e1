/*
 * Turns the wizard's session fields into dates and a stored Session. The start month is clamped to
 * 1 to 12 before any date is built, the end date is worked out from the same clamped month, and
 * copyWith builds a changed copy field by field.
 */
#include "features/setup/domain/session_form.h"

#include <QtGlobal>

namespace nivora {

QDate SessionForm::startDate() const {
    return QDate(startYear, qBound(1, startMonth, 12), 1);
}

QDate SessionForm::endDate() const {
    // Both dates clamp the month the same way, so they stay one matched year even when startMonth
    // is out of range: a startMonth of 14 is read as 12.
    return QDate(startYear + 1, qBound(1, startMonth, 12), 1).addDays(-1);
}

QString SessionForm::label() const {
    return session().label();
}

Session SessionForm::session() const {
    Session session;
    session.id = id;
    session.name = name;
    session.wing = wing;
    session.startDate = startDate();
    session.endDate = endDate();
    session.isActive = true;
    return session;
}

SessionForm SessionForm::copyWith(const Changes& changes) const {
    SessionForm copy = *this;
    // An id can be set here but never cleared: a Changes with no id leaves the form's id as it is.
    if (changes.id) {
        copy.id = changes.id;
    }
    copy.name = changes.name.value_or(name);
    copy.wing = changes.wing.value_or(wing);
    copy.startMonth = changes.startMonth.value_or(startMonth);
    copy.startYear = changes.startYear.value_or(startYear);
    return copy;
}

}  // namespace nivora
