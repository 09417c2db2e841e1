/*
 * Turns a set of months into a short phrase telling when a head is charged.
 */
#include "features/setup/domain/months_summary.h"

#include "core/fmt.h"

#include <QStringList>

namespace nivora {

QString monthsSummary(const MonthSet& months) {
    if (months.empty()) {
        return QStringLiteral("no months set, charges nobody");
    }
    if (months.size() == 12) {
        return QStringLiteral("charged every month");
    }
    // From five to eleven months only the count is given (six months give "charged in 6 months");
    // up to four are named by the first three letters of each name.
    if (months.size() > 4) {
        return QStringLiteral("charged in ") + QString::number(months.size()) +
               QStringLiteral(" months");
    }
    // A set keeps its months in order.
    QStringList names;
    for (const int month : months) {
        names.append(Fmt::monthName(month).left(3));
    }
    return QStringLiteral("charged in ") + names.join(QStringLiteral(", "));
}

}  // namespace nivora
