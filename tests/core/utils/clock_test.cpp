/*
 * Checks both modes of Clock: a fixed clock returns the set time, in local time, until advance or
 * setNow moves it, and a default clock reads the system time; followSystem turns a fixed clock
 * back into one that follows the system.
 */
#include "core/utils/clock.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(ClockTest, AFixedClockStandsStillUntilMovedOn) {
    const QDateTime start(QDate(2025, 12, 31), QTime(23, 30));
    Clock clock = Clock::fixedAt(start);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(clock.now().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(clock.today(), QDate(2025, 12, 31));

    // Forty-five minutes past half past eleven at night crosses midnight and the year, so today()
    // must move along with now().
    clock.advance(std::chrono::minutes(45));
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 1, 1), QTime(0, 15)));
    clock.setNow(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    EXPECT_EQ(clock.today(), QDate(2024, 2, 29));
}

TEST(ClockTest, TheDefaultClockFollowsTheSystem) {
    Clock clock;
    EXPECT_FALSE(clock.isFixed());
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock.now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTime());

    clock.setNow(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    clock.followSystem();
    EXPECT_FALSE(clock.isFixed());
    EXPECT_GE(clock.today(), before.date());
}

}  // namespace
}  // namespace nivora
