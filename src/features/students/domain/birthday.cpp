/*
 * Finds the birthdays inside a window of days: birthdayIn places a date of birth in a given year,
 * and birthdaysBetween tries every year the window touches for each source, keeps the days that
 * fall inside it, and sorts them.
 */
#include "features/students/domain/birthday.h"

#include <algorithm>

namespace nivora {

QDate birthdayIn(const QDate& dob, int year) {
    // A 29 February birth lands on 28 February in 2023.
    if (dob.month() == 2 && dob.day() == 29 && !QDate::isLeapYear(year)) {
        return QDate(year, 2, 28);
    }
    return QDate(year, dob.month(), dob.day());
}

QList<Birthday> birthdaysBetween(const QList<BirthdaySource>& sources, const QDate& first,
                                 const QDate& last) {
    QList<Birthday> found;
    // An invalid bound gives no birthdays at all.
    if (!first.isValid() || !last.isValid()) {
        return found;
    }
    for (const BirthdaySource& source : sources) {
        if (!source.dob.isValid()) {
            continue;
        }
        for (int year = first.year(); year <= last.year(); ++year) {
            const QDate on = birthdayIn(source.dob, year);
            // year > dob.year() keeps the day of birth itself out; a window from 30 December 2024
            // to 5 January 2025 tries both years.
            if (year > source.dob.year() && on >= first && on <= last) {
                found.emplace_back(source.name, source.fatherName, source.grNo, source.className,
                                   source.guardianPhone, source.dob, on);
            }
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Birthday& a, const Birthday& b) {
        if (a.on() != b.on()) {
            return a.on() < b.on();
        }
        return a.name() < b.name();
    });
    return found;
}

}  // namespace nivora
