#pragma once

#include "features/students/domain/birthday.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// What the dashboard says about birthdays: today's banner and the week's card.
class BirthdayTexts {
public:
    BirthdayTexts() = delete;

    // The age the student turns: the birthday's year less the year of birth.
    static int age(const Birthday& birthday);
    // "Today", "Tomorrow, 05/03", "In 3 days, 07/03".
    static QString when(qint64 days, const QDate& on);
    // Today's banner for the birthdays of the week: nothing when none of them is today.
    struct TodayBanner {
        QString title;
        QString text;
        // Three or more names put the text below the title.
        bool longLayout = false;
    };
    static std::optional<TodayBanner> today(const QList<Birthday>& birthdays, const QDate& day);
    // The card's second line: class, GR number, father and phone.
    static QString detail(const Birthday& birthday);
};

}  // namespace nivora
