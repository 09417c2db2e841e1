/*
 * Builds the dashboard's birthday wording from Birthday values: the age, the relative day, today's
 * banner and the card's detail line. Every function is static and reads only its arguments, so the
 * same list and day always give the same text.
 */
#include "features/dashboard/domain/birthday_texts.h"

#include "core/fmt.h"

#include <QStringList>

namespace nivora {

int BirthdayTexts::age(const Birthday& birthday) {
    // Subtracts the years only: a dob in 2015 with on() in 2025 gives 10.
    return birthday.on().year() - birthday.dob().year();
}

QString BirthdayTexts::when(qint64 days, const QDate& on) {
    if (days == 0) {
        return QStringLiteral("Today");
    }
    // Day and month: the first five characters of "dd/MM/yyyy".
    const QString dayAndMonth = Fmt::date(on).left(5);
    if (days == 1) {
        return QStringLiteral("Tomorrow, ") + dayAndMonth;
    }
    return QStringLiteral("In %1 days, %2").arg(days).arg(dayAndMonth);
}

std::optional<BirthdayTexts::TodayBanner> BirthdayTexts::today(const QList<Birthday>& birthdays,
                                                               const QDate& day) {
    QStringList names;
    for (const Birthday& birthday : birthdays) {
        // Only birthdays zero days from day are named; the rest of the week's list is skipped.
        if (birthday.daysFrom(day) == 0) {
            names.append(QStringLiteral("%1 (%2, turns %3)")
                             .arg(birthday.name(), birthday.className())
                             .arg(age(birthday)));
        }
    }
    if (names.isEmpty()) {
        return std::nullopt;
    }
    const QString title = names.size() == 1
                              ? QStringLiteral("Birthday today")
                              : QStringLiteral("%1 birthdays today").arg(names.size());
    // Two names give the title "2 birthdays today" with the short layout; three or more set
    // longLayout.
    return TodayBanner{title, names.join(QStringLiteral(", ")), names.size() >= 3};
}

QString BirthdayTexts::detail(const Birthday& birthday) {
    QStringList parts = {birthday.className(), QStringLiteral("GR ") + birthday.grNo(),
                         QStringLiteral("s/o ") + birthday.fatherName()};
    // A missing or blank phone adds no part, so no trailing separator appears.
    if (birthday.guardianPhone() && !birthday.guardianPhone()->trimmed().isEmpty()) {
        parts.append(Fmt::phone(*birthday.guardianPhone()));
    }
    return parts.join(QStringLiteral(" · "));
}

}  // namespace nivora
