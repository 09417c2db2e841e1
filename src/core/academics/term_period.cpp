/*
 * Gives a term period's end month as a date, its display label, and a copy with some of its six
 * fields replaced.
 */
#include "core/academics/term_period.h"

#include <QStringList>

#include <algorithm>

namespace nivora {

namespace {

// "Apr 2025", with English month names whatever the locale; a month below 1 is written as
// January and one above 12 as December.
QString _shortMonth(int year, int month) {
    static const QStringList names = {
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    // Only the month is clamped; the year is written as given, 0 included.
    return names.at(std::clamp(month, 1, 12) - 1) + QLatin1Char(' ') + QString::number(year);
}

}  // namespace

QDate TermPeriod::end() const {
    // With the default endYear of 0 this date is invalid, since QDate has no year 0.
    return QDate(endYear, endMonth, 1);
}

QString TermPeriod::label() const {
    const QString start = _shortMonth(startYear, startMonth);
    const QString finish = _shortMonth(endYear, endMonth);
    // Compares the written texts, so months that clamp to the same name also collapse: months 0
    // and 1 of one year give a single month.
    return start == finish ? start : start + QStringLiteral(" to ") + finish;
}

TermPeriod TermPeriod::copyWith(const Changes& changes) const {
    return TermPeriod{
        changes.startYear.value_or(startYear),     changes.startMonth.value_or(startMonth),
        changes.endYear.value_or(endYear),         changes.endMonth.value_or(endMonth),
        changes.billingYear.value_or(billingYear), changes.billingMonth.value_or(billingMonth)};
}

}  // namespace nivora
