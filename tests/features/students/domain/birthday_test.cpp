/*
 * Tests the birthday helpers. birthdayIn places a date of birth in a given year. birthdaysBetween
 * collects, from a list of BirthdaySource records, the birthdays that fall in an inclusive date
 * window and orders them. Birthday::daysFrom counts calendar days from a moment to the birthday.
 */
#include "features/students/domain/birthday.h"

#include <gtest/gtest.h>

#include <QTime>

#include <vector>

namespace nivora {
namespace {

// Every record gets id 1 and the same father, GR number and class, so any ordering seen in these
// tests can only come from the day and the name.
BirthdaySource source(const char* name, QDate dob) {
    return BirthdaySource{.id = 1,
                          .name = QString::fromUtf8(name),
                          .fatherName = QStringLiteral("Father"),
                          .grNo = QStringLiteral("1"),
                          .className = QStringLiteral("Class 1 - A"),
                          .guardianPhone = std::nullopt,
                          .dob = dob};
}

TEST(BirthdayTest, ALeapDayBirthdayFallsOnTheTwentyEighthInOtherYears) {
    struct Case {
        QDate dob;
        int year;
        QDate expected;
    };
    // A 29 February birth lands on the 28th in a non-leap year, such as 2027 or 2100 (divisible by
    // 100 but not by 400). It stays on the 29th in 2028 and 2000.
    const std::vector<Case> cases = {
        {QDate(2016, 2, 29), 2027, QDate(2027, 2, 28)},
        {QDate(2016, 2, 29), 2028, QDate(2028, 2, 29)},
        {QDate(2016, 2, 29), 2100, QDate(2100, 2, 28)},  // not a leap year
        {QDate(2016, 2, 29), 2000, QDate(2000, 2, 29)},  // a leap year
        {QDate(2015, 12, 31), 2026, QDate(2026, 12, 31)},
    };
    for (const Case& item : cases) {
        // Streaming the year into the message tells a failure which case broke.
        EXPECT_EQ(birthdayIn(item.dob, item.year), item.expected) << item.year;
    }
}

TEST(BirthdayTest, AWindowAcrossNewYearFindsBirthdaysInEitherYear) {
    // The window from 28 Dec 2025 to 4 Jan 2026 spans two years, so each birth date is tried in
    // both. 30 Dec lands in 2025 and 2 Jan in 2026, while 5 Jan 2026 lies past the end.
    const QList<Birthday> found = birthdaysBetween(
        {source("January", QDate(2015, 1, 2)), source("December", QDate(2015, 12, 30)),
         source("Outside", QDate(2015, 1, 5))},
        QDate(2025, 12, 28), QDate(2026, 1, 4));
    // Results come back in date order, December before January, not in input order.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name(), QStringLiteral("December"));
    EXPECT_EQ(found[0].on(), QDate(2025, 12, 30));
    EXPECT_EQ(found[1].name(), QStringLiteral("January"));
    EXPECT_EQ(found[1].on(), QDate(2026, 1, 2));
}

TEST(BirthdayTest, TheDayOfBirthIsNotABirthday) {
    const QList<BirthdaySource> baby = {source("Baby", QDate(2026, 3, 10))};
    // A birth on 10 March 2026 yields nothing when the window is that very day. The same day in
    // 2027 yields one entry that still carries the original date of birth.
    EXPECT_TRUE(birthdaysBetween(baby, QDate(2026, 3, 10), QDate(2026, 3, 10)).empty());
    const QList<Birthday> firstBirthday =
        birthdaysBetween(baby, QDate(2027, 3, 10), QDate(2027, 3, 10));
    ASSERT_EQ(firstBirthday.size(), 1u);
    EXPECT_EQ(firstBirthday[0].dob(), QDate(2026, 3, 10));
}

TEST(BirthdayTest, SortsByDayThenByNameInCharacterCodeOrder) {
    const QList<Birthday> found =
        birthdaysBetween({source("later", QDate(2015, 5, 2)), source("ahmed", QDate(2015, 5, 1)),
                          source("Zain", QDate(2015, 5, 1))},
                         QDate(2026, 5, 1), QDate(2026, 5, 7));
    // The two birthdays on 1 May are ordered by character code, so uppercase "Zain" precedes
    // lowercase "ahmed". The 2 May birthday comes last whatever its name.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].name(), QStringLiteral("Zain"));
    EXPECT_EQ(found[1].name(), QStringLiteral("ahmed"));
    EXPECT_EQ(found[2].name(), QStringLiteral("later"));
}

TEST(BirthdayTest, CountsWholeDaysFromTheGivenDay) {
    const Birthday tomorrow(QStringLiteral("Ali"), QStringLiteral("Raza"), QStringLiteral("1"),
                            QStringLiteral("Class 1 - A"), std::nullopt, QDate(2015, 6, 2),
                            QDate(2026, 6, 2));
    // Only the date of the given moment counts: 21:45 the day before gives 1, and 23:59 on the day
    // itself gives 0.
    EXPECT_EQ(tomorrow.daysFrom(QDateTime(QDate(2026, 6, 1), QTime(21, 45))), 1);
    EXPECT_EQ(tomorrow.daysFrom(QDateTime(QDate(2026, 6, 2), QTime(23, 59))), 0);
}

}  // namespace
}  // namespace nivora
