/*
 * Formats a discount's label and answers month-range questions by comparing monthIndex values, so
 * the day of the month never affects them.
 */
#include "features/fees/domain/concession.h"

#include "core/utils/number_text.h"

namespace nivora {

QString Concession::label() const {
    if (kind == ConcessionKind::percent) {
        // The value is hundredths of a percent: 1250 / 100.0 gives 12.5, shown as "12.5%".
        return NumberText::trimmed(static_cast<double>(value) / 100.0) + QLatin1Char('%');
    }
    return fixedAmount().format();
}

bool Concession::endedBefore(const QDate& month) const {
    // An open-ended discount has no activeTo and so has never ended.
    return activeTo && monthIndex(*activeTo) < monthIndex(month);
}

bool Concession::isActiveIn(const QDate& month) const {
    return monthIndex(month) >= monthIndex(activeFrom) && !endedBefore(month);
}

Concession Concession::copyWith(std::optional<qint64> newId) const {
    Concession copy = *this;
    if (newId) {
        copy.id = newId;
    }
    return copy;
}

}  // namespace nivora
