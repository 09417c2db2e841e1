/*
 * Tests Concession's own rules: its label for each kind, the months it counts as active by month
 * index, how copyWith handles the id, and how kind and source parse their stored texts.
 */
#include "features/fees/domain/concession.h"

#include "core/format_exception.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

Concession percent(qint64 value) {
    return Concession{.kind = ConcessionKind::percent, .value = value};
}

TEST(ConcessionTest, LabelWritesThePercentageAtItsShortestOrTheAmount) {
    // A percent value is in hundredths of a percent, written with trailing zeros dropped: 1250 is
    // 12.5% and 5 is 0.05%. A fixed value is in paisa, so 50000 prints as Rs. 500/-.
    EXPECT_EQ(percent(1000).label(), QStringLiteral("10%"));
    EXPECT_EQ(percent(1250).label(), QStringLiteral("12.5%"));
    EXPECT_EQ(percent(3333).label(), QStringLiteral("33.33%"));
    EXPECT_EQ(percent(10000).label(), QStringLiteral("100%"));
    EXPECT_EQ(percent(5).label(), QStringLiteral("0.05%"));
    EXPECT_EQ((Concession{.kind = ConcessionKind::fixed, .value = 50000}).label(),
              QStringLiteral("Rs. 500/-"));
    EXPECT_EQ((Concession{.kind = ConcessionKind::fixed, .value = 50000}).fixedAmount(),
              Money(50000));
}

TEST(ConcessionTest, ActiveMonthsRunFromTheStartMonthThroughTheEndMonth) {
    // Dates compare by month, so a start on 31 March makes all of March active. Without an end
    // date, the concession is not ended even in 2099.
    Concession open{.activeFrom = QDate(2025, 3, 31)};
    EXPECT_FALSE(open.endedBefore(QDate(2099, 1, 1)));
    EXPECT_TRUE(open.isActiveIn(QDate(2025, 3, 1)));
    EXPECT_FALSE(open.isActiveIn(QDate(2025, 2, 28)));

    Concession endsInMarch{.activeFrom = QDate(2025, 1, 15), .activeTo = QDate(2025, 3, 1)};
    // An end on 1 March keeps the concession active through March 31, and it counts as ended only
    // from April.
    EXPECT_FALSE(endsInMarch.endedBefore(QDate(2025, 3, 31)));
    EXPECT_TRUE(endsInMarch.endedBefore(QDate(2025, 4, 1)));
    EXPECT_TRUE(endsInMarch.isActiveIn(QDate(2025, 1, 1)));
    EXPECT_TRUE(endsInMarch.isActiveIn(QDate(2025, 3, 20)));
    EXPECT_FALSE(endsInMarch.isActiveIn(QDate(2025, 4, 1)));
    // monthIndex is year × 12 + month, with the day ignored.
    EXPECT_EQ(Concession::monthIndex(QDate(2025, 3, 9)), 2025 * 12 + 3);
}

TEST(ConcessionTest, CopyWithKeepsEverythingButTheId) {
    const Concession stored{.id = 4, .studentId = 9, .value = 700, .headIds = {1, 2}};
    // With no argument the id is kept; a given id replaces only the id.
    EXPECT_EQ(stored.copyWith(), stored);
    const Concession moved = stored.copyWith(11);
    EXPECT_EQ(moved.id, 11);
    EXPECT_EQ(moved.copyWith(4), stored);
}

TEST(ConcessionTest, KindsAndSourcesReadTheirStoredTexts) {
    EXPECT_EQ(ConcessionKind::fromDb(QStringLiteral("fixed")), ConcessionKind::fixed);
    EXPECT_EQ(ConcessionKind::fromDb(QStringLiteral("percent")), ConcessionKind::percent);
    // Kind parsing is exact and throws on an unknown text, while an unknown source falls back to
    // manual.
    EXPECT_THROW(ConcessionKind::fromDb(QStringLiteral("Percent")), FormatException);
    EXPECT_EQ(ConcessionSource::fromDb(QStringLiteral("sibling")), ConcessionSource::sibling);
    EXPECT_EQ(ConcessionSource::fromDb(QStringLiteral("rule")), ConcessionSource::manual);
    EXPECT_EQ(ConcessionSource(ConcessionSource::sibling).label(),
              QStringLiteral("Sibling discount"));
    EXPECT_EQ(ConcessionKind(ConcessionKind::fixed).label(), QStringLiteral("Fixed amount"));
}

}  // namespace
}  // namespace nivora
