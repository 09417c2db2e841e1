/*
 * Tests the dashboard's derived figures and its birthday wording without a database.
 * DashboardStats works out rates, month-over-month changes and the average fee from its plain
 * fields. DashboardTile::rowsFor turns one stats value into three rows of labelled tiles, and
 * BirthdayTexts words the banner, the card line and the relative day for a list of Birthday
 * values. Each test builds its values by hand, with a focus on the cases that would otherwise
 * divide by zero.
 */
#include "features/dashboard/domain/dashboard_stats.h"

#include "features/dashboard/domain/birthday_texts.h"
#include "features/dashboard/domain/dashboard_tile.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(DashboardStatsTest, RatesAndChangesAreAbsentWhereTheyWouldDivideByZero) {
    DashboardStats stats;
    stats.billed = Money(100000);
    // Money counts paisa, so 100000 is Rs. 1,000; nothing collected against it gives a present
    // rate of 0, not an absent one.
    EXPECT_EQ(stats.collectionRate(), 0.0);  // billing without collection
    // billedLastMonth is still zero, so there is no base for a change.
    EXPECT_FALSE(stats.billedDelta());       // nothing billed last month

    stats.billed = Money();
    stats.collected = Money(5000);
    // The rate is absent only when nothing was billed, whatever was collected.
    EXPECT_FALSE(stats.collectionRate());  // collection without billing: no rate, not infinity

    stats.billed = Money(200000);
    stats.billedLastMonth = Money(160000);
    stats.collected = Money(160000);
    stats.collectedLastMonth = Money(120000);
    stats.defaulters = 3;
    stats.defaultersLastMonth = 4;
    stats.admissions = 2;
    // 160000 / 200000 = 0.8 and 120000 / 160000 = 0.75; the billed change is (200000 - 160000) /
    // 160000 = 0.25 and the defaulter change (3 - 4) / 4 = -0.25; admissions had no last month, so
    // no change.
    EXPECT_DOUBLE_EQ(*stats.collectionRate(), 0.8);
    EXPECT_DOUBLE_EQ(*stats.collectionRateLastMonth(), 0.75);
    EXPECT_DOUBLE_EQ(*stats.billedDelta(), 0.25);
    EXPECT_DOUBLE_EQ(*stats.defaulterDelta(), -0.25);
    EXPECT_FALSE(stats.admissionsDelta());

    // The rate's change is a difference of fractions: 0.80 against 0.75 rises 5%.
    const QList<QList<DashboardTile>> rows = DashboardTile::rowsFor(stats);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).size(), 4);
    EXPECT_EQ(rows.at(1).size(), 4);
    EXPECT_EQ(rows.at(2).size(), 2);
    // The third tile of the first row is the rate; its change is 0.80 - 0.75, not the relative
    // 0.05 / 0.75.
    const DashboardTile& rate = rows.at(0).at(2);
    EXPECT_EQ(rate.label, QStringLiteral("Collection rate"));
    EXPECT_EQ(rate.value, QStringLiteral("80%"));
    EXPECT_NEAR(*rate.change, 0.05, 1e-12);
    // The third tile of the second row counts defaulters, so a rise is shown as bad.
    EXPECT_FALSE(rows.at(1).at(2).riseIsGood);  // more defaulters is bad
    EXPECT_EQ(rows.at(1).at(2).value, QStringLiteral("3"));
    EXPECT_EQ(rows.at(0).at(0).value, Money(160000).formatCompact());
}

// Rounded to a whole percentage (84.7 becomes 85) and not capped at 100.
TEST(DashboardStatsTest, TheRateShowsAsAWholePercentageOrADash) {
    EXPECT_EQ(DashboardTile::rateText(0.847), QStringLiteral("85%"));
    EXPECT_EQ(DashboardTile::rateText(1.2), QStringLiteral("120%"));
    EXPECT_EQ(DashboardTile::rateText(std::nullopt), QStringLiteral("—"));
    DashboardStats stats;
    stats.collected = Money(100);
    // With nothing billed the rate is absent, so its tile carries no change either.
    EXPECT_FALSE(DashboardTile::rowsFor(stats).at(0).at(2).change);
}

TEST(DashboardStatsTest, AverageFeeTruncatesAndEmptinessLooksAtTheTrend) {
    DashboardStats stats;
    // studentsBilled of zero yields zero rather than a division.
    EXPECT_EQ(stats.averageFeePerStudent(), Money());
    stats.billed = Money(1000001);
    stats.studentsBilled = 2;
    // 1000001 / 2 = 500000.5, truncated to 500000.
    EXPECT_EQ(stats.averageFeePerStudent(), Money(500000));

    DashboardStats empty;
    empty.trend = {MonthPoint{QDate(2025, 4, 1), Money(), Money()}};
    // A trend of all-zero months counts as empty; one paisa collected in any month does not.
    EXPECT_TRUE(empty.isEmpty());
    empty.trend.append(MonthPoint{QDate(2025, 5, 1), Money(), Money(1)});
    EXPECT_FALSE(empty.isEmpty());
}

TEST(BirthdayTextsTest, WhenTodayAndTheCardLine) {
    // 0 days reads "Today", 1 "Tomorrow" and more "In n days", the later two with the dd/MM date.
    EXPECT_EQ(BirthdayTexts::when(0, QDate(2025, 3, 5)), QStringLiteral("Today"));
    EXPECT_EQ(BirthdayTexts::when(1, QDate(2025, 3, 5)), QStringLiteral("Tomorrow, 05/03"));
    EXPECT_EQ(BirthdayTexts::when(4, QDate(2025, 3, 8)), QStringLiteral("In 4 days, 08/03"));

    const QDate today(2025, 3, 5);
    auto born = [&](const QString& name, const QDate& dob, const QDate& on,
                    std::optional<QString> phone = std::nullopt) {
        // The last argument is the day the birthday falls on this year.
        return Birthday(name, QStringLiteral("Father of ") + name, QStringLiteral("7"),
                        QStringLiteral("One - A"), std::move(phone), dob, on);
    };
    QList<Birthday> week = {born(QStringLiteral("Ali"), QDate(2015, 3, 5), today),
                            born(QStringLiteral("Sara"), QDate(2016, 3, 7), today.addDays(2),
                                 QStringLiteral("03001234567"))};
    std::optional<BirthdayTexts::TodayBanner> banner = BirthdayTexts::today(week, today);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->title, QStringLiteral("Birthday today"));
    // Born 5 March 2015 and falling on 5 March 2025, Ali turns 10.
    EXPECT_EQ(banner->text, QStringLiteral("Ali (One - A, turns 10)"));
    EXPECT_FALSE(banner->longLayout);
    EXPECT_FALSE(BirthdayTexts::today(week, today.addDays(1)));

    week.append(born(QStringLiteral("Omar"), QDate(2014, 3, 5), today));
    week.append(born(QStringLiteral("Zara"), QDate(2013, 3, 5), today));
    banner = BirthdayTexts::today(week, today);
    // Three or more today switch to the long layout; two do not.
    EXPECT_EQ(banner->title, QStringLiteral("3 birthdays today"));
    EXPECT_TRUE(banner->longLayout);
    week.removeLast();
    EXPECT_EQ(BirthdayTexts::today(week, today)->title, QStringLiteral("2 birthdays today"));
    EXPECT_FALSE(BirthdayTexts::today(week, today)->longLayout);

    // The phone is grouped as four and seven digits; without one its part and separator are left
    // out.
    EXPECT_EQ(BirthdayTexts::detail(week.at(1)),
              QStringLiteral("One - A · GR 7 · s/o Father of Sara · 0300-1234567"));
    EXPECT_EQ(BirthdayTexts::detail(week.at(0)),
              QStringLiteral("One - A · GR 7 · s/o Father of Ali"));
    // Born on 29 February, in a year without it the birthday falls on the 28th.
    const Birthday leap = born(QStringLiteral("Hina"), QDate(2016, 2, 29), QDate(2025, 2, 28));
    // Born 29 February 2016 with the birthday on 28 February 2025, the age is still 9.
    EXPECT_EQ(BirthdayTexts::age(leap), 9);
    EXPECT_EQ(BirthdayTexts::when(leap.daysFrom(QDate(2025, 2, 26)), leap.on()),
              QStringLiteral("In 2 days, 28/02"));
}

}  // namespace
}  // namespace nivora
