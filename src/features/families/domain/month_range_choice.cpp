/*
 * Holds a dialog's month range with both ends moved to the first of their month, both on
 * construction and on every set, so canPrint compares whole months.
 */
#include "features/families/domain/month_range_choice.h"

namespace nivora {

MonthRangeChoice::MonthRangeChoice(const QDate& first, const QDate& last)
    : m_first(firstOfMonth(first)), m_last(firstOfMonth(last)) {}

void MonthRangeChoice::setFirst(const QDate& day) {
    m_first = firstOfMonth(day);
}

void MonthRangeChoice::setLast(const QDate& day) {
    m_last = firstOfMonth(day);
}

std::optional<QString> MonthRangeChoice::problem() const {
    if (canPrint()) {
        return std::nullopt;
    }
    // This is the only reason a range fails; equal months pass.
    return QStringLiteral("The last month is before the first.");
}

std::optional<std::pair<QDate, QDate>> MonthRangeChoice::result() const {
    if (!canPrint()) {
        return std::nullopt;
    }
    return std::pair{m_first, m_last};
}

}  // namespace nivora
