/*
 * Tests Money, an amount held as a signed 64-bit count of paisa, across its text forms, its
 * parsing and conversion from rupees, its checked arithmetic, its percentage shares and its
 * splitting of a total by weights. Most tests run a table of cases through one member and compare
 * the result with a Money built straight from paisa. Failures therefore print through PrintTo.
 * Overflow in any tested path is expected to throw MoneyException rather than wrap. The helpers
 * paisaOf and moneyOf convert between lists of Money and raw paisa so spread results can be
 * compared as plain vectors.
 */
#include "core/money.h"

#include "core/money_exception.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace nivora {

// Lets gtest print a failing Money as its raw paisa count. It sits in namespace nivora so
// argument-dependent lookup finds it for Money.
void PrintTo(Money money, std::ostream* out) {
    *out << money.paisa() << " paisa";
}

namespace {

// The edges of the paisa count: maxPaisa is 92,233,720,368,547,758.07 rupees, the limit that the
// parse, fromRupees and arithmetic cases press against.
constexpr qint64 maxPaisa = std::numeric_limits<qint64>::max();
constexpr qint64 minPaisa = std::numeric_limits<qint64>::min();

struct TextCase {
    qint64 paisa;
    const char* expected;
};

// Grouping is in threes, not lakh style, and decimals are dropped when the paisa part is zero. The
// minPaisa case checks that the one value whose negation has no qint64 form still formats.
// formatNumber is the same text without the currency prefix and the trailing "/-".
TEST(MoneyTest, FormatGroupsInThreesWithDecimalsOnlyForPaisa) {
    const std::vector<TextCase> cases{
        {123'450, "Rs. 1,234.50/-"},        {100'000, "Rs. 1,000/-"},
        {-2'500'000, "-Rs. 25,000/-"},      {0, "Rs. 0/-"},
        {5, "Rs. 0.05/-"},                  {-50, "-Rs. 0.50/-"},
        {1'234'567'800, "Rs. 12,345,678/-"}, {99, "Rs. 0.99/-"},
        {1'000'000'000, "Rs. 10,000,000/-"}, {minPaisa, "-Rs. 92,233,720,368,547,758.08/-"},
    };
    for (const TextCase& each : cases) {
        EXPECT_EQ(Money(each.paisa).format(), QString::fromUtf8(each.expected)) << each.paisa;
        EXPECT_EQ(Money(each.paisa).toString(), Money(each.paisa).format());
    }
    EXPECT_EQ(Money(-150'050).formatNumber(), QStringLiteral("-1,500.50"));
    EXPECT_EQ(Money(150'000).formatNumber(), QStringLiteral("1,500"));
}

// plainNumber has no grouping and no prefix, and each case must come back through parse unchanged,
// e.g. 125,005 paisa to "1250.05" and back to 125,005.
TEST(MoneyTest, PlainNumberIsWhatABoxShowsAndParseReadsBack) {
    const std::vector<TextCase> cases{{150'000, "1500"},
                                      {125'005, "1250.05"},
                                      {0, "0"},
                                      {-50, "-0.50"},
                                      {123'456'789'00, "123456789"}};
    for (const TextCase& each : cases) {
        EXPECT_EQ(Money(each.paisa).plainNumber(), QString::fromUtf8(each.expected));
        EXPECT_EQ(Money::parse(Money(each.paisa).plainNumber()), Money(each.paisa));
    }
}

// The scale is chosen from the unrounded amount and only then rounded to two decimals, with
// trailing zeros dropped. For example 9,999,900 paisa is 99,999 rupees, below one Lac, so K is
// chosen; 99.999K then rounds to 100K rather than moving up to 1 Lac. Below a thousand rupees no
// suffix is used (950 stays "Rs. 950").
TEST(MoneyTest, FormatCompactPicksScaleThenRoundsHalfAwayFromZero) {
    const std::vector<TextCase> cases{
        {125'000'000, "Rs. 12.5 Lac"},
        {95'000, "Rs. 950"},
        {123'456, "Rs. 1.23K"},
        {100'000, "Rs. 1K"},
        {30'000'000'000, "Rs. 30 Cr"},
        {12'345'678'900'000, "Rs. 12,345.68 Cr"},
        {-150'000, "-Rs. 1.5K"},
        {0, "Rs. 0"},
        {9'999'900, "Rs. 100K"},       // 99,999 rupees: rounded after the scale is chosen
        {99'999'950, "Rs. 10 Lac"},    // 999,999.50 rupees
        {123'500, "Rs. 1.24K"},        // exactly half: away from zero
        {-123'500, "-Rs. 1.24K"},
        {123'449, "Rs. 1.23K"},
        {99'950, "Rs. 999.5"},
        {1, "Rs. 0.01"},
        {-1, "-Rs. 0.01"},
    };
    for (const TextCase& each : cases) {
        EXPECT_EQ(Money(each.paisa).formatCompact(), QString::fromUtf8(each.expected))
            << each.paisa;
    }
}

// Paisa are dropped before spelling, so 150 paisa reads "One" and -50 paisa reads "Minus Rupees
// Zero", keeping the sign even though nothing is left. Amounts are split into crore, lakh,
// thousand and hundreds.
TEST(MoneyTest, InWordsUsesCroreLakhThousandWithoutPaisa) {
    const std::vector<TextCase> cases{
        {150, "Rupees One Only"},
        {123'456'700, "Rupees Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven Only"},
        {1'000'000'000, "Rupees One Crore Only"},
        {10'010'000, "Rupees One Lakh One Hundred Only"},
        {2'112'100, "Rupees Twenty One Thousand One Hundred Twenty One Only"},
        {-250'000, "Minus Rupees Two Thousand Five Hundred Only"},
        {120'000'000'000, "Rupees One Hundred Twenty Crore Only"},
        {-50, "Minus Rupees Zero Only"},
        {0, "Rupees Zero Only"},
        {10'000'000, "Rupees One Lakh Only"},
        {10'000'000'000, "Rupees Ten Crore Only"},
        {1'900, "Rupees Nineteen Only"},
        {9'000, "Rupees Ninety Only"},
        {99'999'999'900, "Rupees Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine "
                         "Hundred Ninety Nine Only"},
        // Beyond 999 crore the count of crores is spelled in the same system.
        {1'000'000'000'000, "Rupees One Thousand Crore Only"},
        {12'345'000'000'000, "Rupees Twelve Thousand Three Hundred Forty Five Crore Only"},
    };
    for (const TextCase& each : cases) {
        EXPECT_EQ(Money(each.paisa).inWords(), QString::fromUtf8(each.expected)) << each.paisa;
    }
}

TEST(MoneyTest, FromRupeesRoundsTheWrittenDecimalHalfAwayFromZero) {
    struct Case {
        double rupees;
        qint64 paisa;
    };
    const std::vector<Case> cases{
        {0.125, 13}, {-0.125, -13}, {12.5, 1'250}, {1.005, 101}, {-1.005, -101},
        {2.675, 268}, {1'234.56, 123'456}, {0.004, 0}, {0.0049999, 0}, {-0.005, -1}, {0, 0},
        {1e15, 100'000'000'000'000'000},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Money::fromRupees(each.rupees), Money(each.paisa)) << each.rupees;
    }
    EXPECT_EQ(Money::fromRupees(15), Money(1'500));
    EXPECT_EQ(Money::fromRupees(-7LL), Money(-700));
    EXPECT_EQ(Money::fromRupees(12.5), Money(1'250));
    EXPECT_THROW(Money::fromRupees(std::numeric_limits<double>::infinity()), MoneyException);
    EXPECT_THROW(Money::fromRupees(std::numeric_limits<double>::quiet_NaN()), MoneyException);
    EXPECT_THROW(Money::fromRupees(1e17), MoneyException);
    EXPECT_THROW(Money::fromRupees(maxPaisa), MoneyException);
    EXPECT_THROW(Money::fromRupees(std::numeric_limits<quint64>::max()), MoneyException);
}

// Accepted forms are an optional single sign, comma grouping, outer spaces and a point with digits
// on either side. More than two decimals round half away from zero, so "-0.001" becomes zero
// paisa. Exponents, hex, inner spaces, non-ASCII digits and anything past maxPaisa after rounding
// give no value.
TEST(MoneyTest, ParseReadsTypedDecimalsExactlyAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        std::optional<qint64> paisa;
    };
    const std::vector<Case> cases{
        {"1,250.50", 125'050},
        {"  0 ", 0},
        {"1.005", 101},  // as typed, not as the nearest binary fraction
        {"1.004999", 100},
        {"2.675", 268},
        {"-5", -500},
        {"+5", 500},
        {".5", 50},
        {"5.", 500},
        {"-0.001", 0},
        {"0012", 1'200},
        {"92233720368547758.07", maxPaisa},
        {"92233720368547758.075", std::nullopt},  // rounds past the largest amount
        {"92233720368547758.08", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"12abc", std::nullopt},
        {"1e5", std::nullopt},
        {"1E5", std::nullopt},
        {"inf", std::nullopt},
        {"Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"--5", std::nullopt},
        {"\xd9\xa5", std::nullopt},  // ARABIC-INDIC DIGIT FIVE
    };
    for (const Case& each : cases) {
        const std::optional<Money> money = Money::parse(QString::fromUtf8(each.text));
        // ASSERT stops the test on a presence mismatch, so the dereference below never reads an
        // empty optional.
        ASSERT_EQ(money.has_value(), each.paisa.has_value()) << each.text;
        if (money) {
            EXPECT_EQ(money->paisa(), *each.paisa) << each.text;
        }
    }
}

// Every digit in the text is kept and everything else dropped, so "Rs 12.50" reads as 1250 rupees
// and "-300" as a positive 300. No digits reads as zero. A rupee count whose paisa pass qint64
// also reads as zero: 92233720368547758 rupees times 100 fits, while ...759 does not.
TEST(MoneyTest, WholeRupeesInKeepsOnlyDigitsAndReadsTooLongAsZero) {
    struct Case {
        const char* text;
        qint64 paisa;
    };
    const std::vector<Case> cases{
        {"1,500", 150'000}, {"Rs 12.50", 125'000}, {"", 0}, {"abc", 0}, {"-300", 30'000},
        {"92233720368547758", 9'223'372'036'854'775'800}, {"92233720368547759", 0},
        {"99999999999999999999999", 0},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Money::wholeRupeesIn(QString::fromUtf8(each.text)), Money(each.paisa))
            << each.text;
    }
}

// Each operator works on exact paisa and throws instead of wrapping. Negating minPaisa throws
// because its positive has no qint64 value. qHash must agree for equal amounts however they were
// built.
TEST(MoneyTest, ArithmeticIsExactAndRefusesToWrapRound) {
    EXPECT_EQ(Money(1'250) + Money(-250), Money(1'000));
    EXPECT_EQ(Money(100) - Money(250), Money(-150));
    EXPECT_EQ(Money(333) * 3, Money(999));
    EXPECT_EQ(-Money(5), Money(-5));
    EXPECT_TRUE(Money(-1).isNegative());
    EXPECT_FALSE(Money(0).isNegative());
    EXPECT_LT(Money(1), Money(2));
    EXPECT_EQ(Money(1).compareTo(Money(2)), -1);
    EXPECT_EQ(Money(2).compareTo(Money(2)), 0);
    EXPECT_EQ(Money(3).compareTo(Money(2)), 1);
    EXPECT_EQ(qHash(Money::fromRupees(12.5)), qHash(Money(1'250)));

    EXPECT_THROW(Money(maxPaisa) + Money(1), MoneyException);
    EXPECT_THROW(Money(minPaisa) - Money(1), MoneyException);
    EXPECT_THROW(-Money(minPaisa), MoneyException);
    // maxPaisa is odd, so (maxPaisa / 2 + 1) * 2 is maxPaisa + 1, one past the range.
    EXPECT_THROW(Money(maxPaisa / 2 + 1) * 2, MoneyException);
}

// The sum of an empty collection is zero, and an overflow part way through throws. The overloads
// apply a pointer to a member, a const member function or a callable to each element before
// adding.
TEST(MoneyTest, SumOfACollection) {
    EXPECT_EQ(Money::sum(QList<Money>{}), Money(0));
    EXPECT_EQ(Money::sum(std::vector<Money>{Money(100), Money(-30), Money(5)}), Money(75));
    EXPECT_THROW(Money::sum(QList<Money>{Money(maxPaisa), Money(1)}), MoneyException);

    // One amount of each item: a member, a getter, a function.
    struct Line {
        Money amount;
        Money paid;
        // due can be negative: 300 - 400 gives -100, so the second sum is 300 + (-100) = 200.
        Money due() const { return amount - paid; }
    };
    const QList<Line> lines{{Money(500), Money(200)}, {Money(300), Money(400)}};
    EXPECT_EQ(Money::sum(lines, &Line::amount), Money(800));
    EXPECT_EQ(Money::sum(lines, &Line::due), Money(200));
    EXPECT_EQ(Money::sum(lines, [](const Line& line) { return line.paid * 2; }), Money(1200));
    EXPECT_EQ(Money::sum(QList<Line>(), &Line::amount), Money(0));
    EXPECT_THROW(
        Money::sum(QList<Line>{{Money(maxPaisa), Money()}, {Money(1), Money()}}, &Line::amount),
        MoneyException);
}

// Shares round half away from zero on both signs. For example, 335 at 10% is 33.5, giving 34; -335
// gives -34; 150 at 33.33% is 49.995, giving 50; 100 at 33.33% is 33.33, giving 33.
TEST(MoneyTest, PercentageRoundsToTheNearestPaisaHalvesAwayFromZero) {
    struct Case {
        qint64 paisa;
        double percent;
        qint64 share;
    };
    const std::vector<Case> cases{
        {1'000'000, 12.5, 125'000}, {333, 10, 33},  {335, 10, 34},      {-335, 10, -34},
        {-333, 10, -33},            {100, 33.33, 33}, {150, 33.33, 50}, {0, 50, 0},
        {100, 100, 100},
        {1'000, 0.005, 0},  // 0.005% rounds to 1 hundredth of a percent: 0.1 paisa
    };
    for (const Case& each : cases) {
        EXPECT_EQ(Money(each.paisa).percentage(each.percent), Money(each.share))
            << each.paisa << " at " << each.percent;
    }
    // A stored percentage in hundredths comes back unchanged through percent = stored / 100.
    for (const qint64 stored : {1L, 1'250L, 3'333L, 10'000L, 6'667L}) {
        EXPECT_EQ(Money(123'456'789).percentage(static_cast<double>(stored) / 100),
                  Money(123'456'789).percentageInHundredths(stored))
            << stored;
    }
}

// The first two cases overflow the product of paisa and hundredths of a percent: (maxPaisa / 100)
// times 10,000 hundredths, and minPaisa times 2. A NaN percent also throws.
TEST(MoneyTest, PercentageRefusesProductsBeyondSixtyFourBits) {
    EXPECT_THROW(Money(maxPaisa / 100).percentage(100), MoneyException);
    EXPECT_THROW(Money(minPaisa).percentageInHundredths(2), MoneyException);
    EXPECT_THROW(Money(100).percentage(std::numeric_limits<double>::quiet_NaN()),
                 MoneyException);
    // The largest product that fits still gives the exact share.
    EXPECT_EQ(Money(maxPaisa / 10'000).percentageInHundredths(10'000),
              Money(maxPaisa / 10'000));
}

// Unwraps amounts to raw paisa so spread results compare as plain vectors with readable failure
// output.
std::vector<qint64> paisaOf(const QList<Money>& amounts) {
    std::vector<qint64> paisa;
    for (const Money amount : amounts) {
        paisa.push_back(amount.paisa());
    }
    return paisa;
}

// Builds the weights list for spread from raw paisa.
QList<Money> moneyOf(const std::vector<qint64>& paisa) {
    QList<Money> amounts;
    for (const qint64 each : paisa) {
        amounts.append(Money(each));
    }
    return amounts;
}

// Shares are floored and the leftover paisa go one each to the largest remainders, with ties going
// to the earlier weight. For example, 333 over 500, 300 and 200 gives exact shares 166.5, 99.9 and
// 66.6; the floors sum to 331, and the two leftovers go to 0.9 and 0.6, giving 166, 100 and 67.
// All-zero weights give all-zero shares, and no weights give no shares.
TEST(MoneyTest, SpreadGivesLeftoverPaisaToTheLargestRemainders) {
    struct Case {
        qint64 total;
        std::vector<qint64> weights;
        std::vector<qint64> shares;
    };
    const std::vector<Case> cases{
        {100, {1, 1, 1}, {34, 33, 33}},
        {7, {3, 3, 3, 3}, {2, 2, 2, 1}},
        {333, {500, 300, 200}, {166, 100, 67}},
        {50, {0, 100}, {0, 50}},
        {10, {0, 0}, {0, 0}},
        {1'234, {5'000}, {1'234}},
        {0, {10, 20}, {0, 0}},
        {5, {}, {}},
        {1, {1, 1, 1}, {1, 0, 0}},
        // A negative total mirrors the positive one, so the shares still add up to it.
        {-100, {1, 1, 1}, {-34, -33, -33}},
        // Products of two large amounts pass the 64-bit range and are still exact: Rs. 30
        // million off lines of Rs. 30 and 70 million, and nearly Rs. 1,000 million off three
        // lines of as much as an amount box takes.
        {3'000'000'000, {3'000'000'000, 7'000'000'000}, {900'000'000, 2'100'000'000}},
        {99'999'999'999,
         {100'000'000'000, 100'000'000'000, 100'000'000'001},
         {33'333'333'333, 33'333'333'333, 33'333'333'333}},
    };
    for (const Case& each : cases) {
        const QList<Money> shares = Money::spread(Money(each.total), moneyOf(each.weights));
        EXPECT_EQ(paisaOf(shares), each.shares) << each.total;
    }
}

// For every weight set, including negative weights, the shares must add back to the total exactly.
TEST(MoneyTest, SpreadAlwaysAddsUpAndRefusesASharePastTheRange) {
    const std::vector<std::vector<qint64>> weightSets{{7, 13, 29, 1, 0, 50},
                                                      {1'000'000, 1, 1},
                                                      {3, 3, 3},
                                                      {5, -2, 4},
                                                      {1, -1, 1},
                                                      {100'000'000'000, 99'999'999'999, 7}};
    for (const std::vector<qint64>& weights : weightSets) {
        // The totals mix zero, a single paisa, a negative amount and values large enough that
        // weight times total passes 64 bits.
        for (const qint64 total : std::initializer_list<qint64>{
                 0, 1, 2, 99, 1'000, 123'457, -77, 100'000'000'000, maxPaisa / 2}) {
            EXPECT_EQ(Money::sum(Money::spread(Money(total), moneyOf(weights))), Money(total))
                << total;
        }
    }
    // Only a negative weight can ask for a share larger than the total.
    EXPECT_THROW(Money::spread(Money(maxPaisa / 2), moneyOf({4, -3})), MoneyException);
}

}  // namespace
}  // namespace nivora
