/*
 * Builds the default session for an April-to-March year.
 */
#include "core/academics/presets.h"

namespace nivora {

Session Presets::sessionFor(int year) {
    Session session;
    session.name = QString::number(year) + QLatin1Char('-') +
                   QStringLiteral("%1").arg((year + 1) % 100, 2, 10, QLatin1Char('0'));
    session.wing = QStringLiteral("");
    session.startDate = QDate(year, 4, 1);
    // The day before the next 1 April, which is 31 March.
    session.endDate = QDate(year + 1, 4, 1).addDays(-1);
    session.isActive = true;
    return session;
}

}  // namespace nivora
