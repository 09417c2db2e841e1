/*
 * Checks how SiblingTier turns numbers into text: _trim for plain decimals and label for what a
 * tier gives.
 */
#include "features/families/domain/sibling_tier.h"

#include <gtest/gtest.h>

#include <limits>

namespace nivora {
namespace {

TEST(SiblingTierTest, TrimWritesWholeNumbersPlainAndOthersAtTheirShortest) {
    struct Case {
        double number;
        const char* text;
    };
    // Whole numbers lose the decimal point, minus zero prints as 0, and 1e20 is written out in
    // full with no exponent.
    const Case cases[] = {
        {10.0, "10"},   {12.5, "12.5"}, {33.33, "33.33"},
        {0.05, "0.05"}, {0.25, "0.25"}, {100.0, "100"},
        {0.0, "0"},     {-0.0, "0"},    {1e20, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SiblingTier::_trim(c.number), QString::fromLatin1(c.text)) << c.number;
    }
    // NaN gives some non-empty text; its exact spelling is left open.
    EXPECT_FALSE(SiblingTier::_trim(std::numeric_limits<double>::quiet_NaN()).isEmpty());
}

TEST(SiblingTierTest, LabelSaysNoneForNothingAndOtherwiseThePercentOrTheAmount) {
    // A value of 0 reads None; otherwise a percent shows its hundredths as a percent and a fixed
    // value as rupees.
    EXPECT_EQ((SiblingTier{.position = 2, .kind = ConcessionKind::percent, .value = 0}).label(),
              QStringLiteral("None"));
    EXPECT_EQ((SiblingTier{.position = 2, .kind = ConcessionKind::percent, .value = 1250}).label(),
              QStringLiteral("12.5%"));
    EXPECT_EQ((SiblingTier{.position = 4, .kind = ConcessionKind::fixed, .value = 50000}).label(),
              QStringLiteral("Rs. 500/-"));
}

}  // namespace
}  // namespace nivora
