/*
 * Checks ChallanFilters::copyWith: fields left out keep their values, a given value replaces the
 * old one, and a clear flag unsets its field even when a value is given beside it. isFiltered
 * turns true once any field is set, search included.
 */
#include "features/fees/domain/challan_filters.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(ChallanFiltersTest, OnlyTheClearFlagsUnsetAFilter) {
    const ChallanFilters none;
    EXPECT_FALSE(none.isFiltered());

    const ChallanFilters set = none.copyWith({.classId = 3,
                                              .periodYear = 2025,
                                              .periodMonth = 4,
                                              .status = ChallanStatus::overdue,
                                              .search = QStringLiteral("ab")});
    EXPECT_TRUE(set.isFiltered());
    EXPECT_EQ(set.copyWith({}), set);

    // clearYear wins over the periodYear 2026 given with it, and the other fields stay as they
    // were.
    const ChallanFilters yearCleared = set.copyWith({.periodYear = 2026, .clearYear = true});
    EXPECT_FALSE(yearCleared.periodYear().has_value());
    EXPECT_EQ(yearCleared.periodMonth(), 4);
    EXPECT_EQ(yearCleared.classId(), 3);
    EXPECT_EQ(yearCleared.status(), ChallanStatus::overdue);
    EXPECT_EQ(yearCleared.search(), QStringLiteral("ab"));

    // An empty search together with every clear flag gives back the unfiltered default.
    const ChallanFilters cleared = set.copyWith({.search = QString(),
                                                 .clearClass = true,
                                                 .clearYear = true,
                                                 .clearMonth = true,
                                                 .clearStatus = true});
    EXPECT_EQ(cleared, none);
    // Blanks are a search as typed, though the list ignores them.
    EXPECT_TRUE(none.copyWith({.search = QStringLiteral("  ")}).isFiltered());
    EXPECT_TRUE(none.copyWith({.status = ChallanStatus::paid}).isFiltered());
}

}  // namespace
}  // namespace nivora
