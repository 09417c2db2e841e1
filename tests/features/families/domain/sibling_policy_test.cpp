/*
 * Checks the sibling discount domain: the signature of a rule and the basis of a family, the place
 * and tier each active child takes, when a held discount differs from the rule, when a family
 * needs review, and the ordinal and amount texts used around them. The helpers fill every field a
 * case does not test with fixed values. Values are in hundredths: a percent of 1250 reads 12.5%,
 * and a fixed value of 50000 reads Rs. 500.
 */
#include "features/families/domain/sibling_policy.h"
#include "features/families/domain/ordinal.h"
#include "features/families/domain/sibling_amount.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

Student child(qint64 id, StudentStatus status = StudentStatus::active) {
    return Student({.id = id,
                    .fullName = QStringLiteral("Child %1").arg(id),
                    .fatherName = QStringLiteral("Father"),
                    .status = status});
}

SiblingTier percent(int position, qint64 value) {
    return SiblingTier{.position = position, .kind = ConcessionKind::percent, .value = value};
}

SiblingTier fixed(int position, qint64 value) {
    return SiblingTier{.position = position, .kind = ConcessionKind::fixed, .value = value};
}

// A discount held by one student, marked as coming from the sibling rule, over the given fee
// heads.
Concession sibling(qint64 studentId, ConcessionKind kind, qint64 value, std::set<qint64> heads) {
    return Concession{.studentId = studentId,
                      .kind = kind,
                      .value = value,
                      .headIds = std::move(heads),
                      .source = ConcessionSource::sibling,
                      .activeFrom = QDate(2025, 4, 1)};
}

TEST(SiblingPolicyTest, SignatureAndBasisChangeWithTheRuleAndTheActiveChildren) {
    // Tiers are spelled position:kind:value in the order given and joined by semicolons, then h
    // and the heads in ascending order, so heads {3, 1} end as h1,3; an empty rule is just h.
    const SiblingRule rule{.tiers = {percent(2, 500), fixed(3, 700)}, .headIds = {3, 1}};
    EXPECT_EQ(rule.signature(), QStringLiteral("2:percent:500;3:fixed:700;h1,3"));
    EXPECT_EQ(SiblingRule().signature(), QStringLiteral("h"));

    // Only active children count: 15 is inactive and 4 has left, so 12 and 9 stay in list order
    // before the bar, with the signature after it.
    const QList<Student> members = {child(12), child(15, StudentStatus::inactive), child(9),
                                    child(4, StudentStatus::left)};
    EXPECT_EQ(SiblingPolicy::basis(members, rule),
              QStringLiteral("12,9|2:percent:500;3:fixed:700;h1,3"));
    EXPECT_EQ(SiblingPolicy::basis({child(4, StudentStatus::left)}, SiblingRule()),
              QStringLiteral("|h"));
    // The order of the active children is part of it.
    EXPECT_NE(SiblingPolicy::basis({child(9), child(12)}, rule),
              SiblingPolicy::basis({child(12), child(9)}, rule));
}

TEST(SiblingPolicyTest, EachActiveChildTakesThePlaceAndTheTierCoveringIt) {
    // Tiers only from the 3rd place: the first two get none, the 3rd and later the same.
    const SiblingRule fromThird{.tiers = {percent(3, 2500)}, .headIds = {1}};
    // Only the active children 1, 3, 5 and 6 take places 1 to 4; the inactive and struck-off ones
    // are skipped, not counted.
    const QList<Student> members = {child(1), child(2, StudentStatus::inactive),
                                    child(3), child(4, StudentStatus::struckOff),
                                    child(5), child(6)};
    // The last argument maps a student id to the discount that student holds; only 6 has one, so
    // only the 4th suggestion has it as current.
    const QList<SiblingSuggestion> suggestions = SiblingPolicy::suggest(
        members, fromThird, {{6, sibling(6, ConcessionKind::percent, 2500, {1})}});
    ASSERT_EQ(suggestions.size(), 4);
    const QList<qint64> ids = {1, 3, 5, 6};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(suggestions.at(index).student.id(), ids.at(index));
        EXPECT_EQ(suggestions.at(index).order, index + 1);
        EXPECT_EQ(suggestions.at(index).headIds, std::set<qint64>{1});
    }
    // Places 1 and 2 lie below the only tier, which starts at 3, so they get none.
    EXPECT_FALSE(suggestions.at(0).tier);
    EXPECT_FALSE(suggestions.at(1).tier);
    EXPECT_EQ(suggestions.at(2).tier, percent(3, 2500));
    EXPECT_EQ(suggestions.at(3).tier, percent(3, 2500));
    EXPECT_FALSE(suggestions.at(2).current);
    EXPECT_TRUE(suggestions.at(3).current);

    // A later tier takes over from its place on.
    const SiblingRule twoTiers{.tiers = {percent(2, 1000), fixed(4, 50000)}, .headIds = {1}};
    // Each place takes the tier with the highest position not above it: places 2 and 3 take the
    // 2nd-place tier, 4 and 5 the 4th-place one, place 1 none.
    const QList<SiblingSuggestion> family =
        SiblingPolicy::suggest({child(1), child(2), child(3), child(4), child(5)}, twoTiers, {});
    EXPECT_EQ(family.at(1).tier, percent(2, 1000));
    EXPECT_EQ(family.at(2).tier, percent(2, 1000));
    EXPECT_EQ(family.at(3).tier, fixed(4, 50000));
    EXPECT_EQ(family.at(4).tier, fixed(4, 50000));
}

TEST(SiblingPolicyTest, ADiscountDiffersUnlessItIsExactlyWhatTheRuleGives) {
    // The heads here are {2, 1} and in the held discount {1, 2}, so the first case shows that head
    // order plays no part.
    const SiblingSuggestion tenPercent{
        .student = child(1), .order = 2, .tier = percent(2, 1000), .headIds = {2, 1}};
    Concession covering = sibling(1, ConcessionKind::percent, 1000, {1, 2});
    Concession extra = covering;
    // The same value over the same heads, but with coversExtra set, which is enough to differ.
    extra.coversExtra = true;
    struct Case {
        const char* name;
        SiblingSuggestion suggestion;
        std::optional<Concession> current;
        bool differs;
    };
    const SiblingSuggestion none{.student = child(1), .order = 1};
    // A tier of 0 gives nothing, so below it behaves like no tier: only a held discount makes it
    // differ.
    const SiblingSuggestion zeroTier{
        .student = child(1), .order = 2, .tier = percent(2, 0), .headIds = {1}};
    const Case cases[] = {
        {"same value over the same heads, in any order", tenPercent, covering, false},
        {"no discount held", tenPercent, std::nullopt, true},
        {"another value", tenPercent, sibling(1, ConcessionKind::percent, 1500, {1, 2}), true},
        {"another kind", tenPercent, sibling(1, ConcessionKind::fixed, 1000, {1, 2}), true},
        {"fewer heads", tenPercent, sibling(1, ConcessionKind::percent, 1000, {1}), true},
        {"also charges without a head", tenPercent, extra, true},
        {"no tier, nothing held", none, std::nullopt, false},
        {"no tier, something held", none, covering, true},
        {"a tier of 0, nothing held", zeroTier, std::nullopt, false},
        {"a tier of 0, something held", zeroTier, covering, true},
    };
    for (Case c : cases) {
        c.suggestion.current = c.current;
        EXPECT_EQ(c.suggestion.differs(), c.differs) << c.name;
    }
    EXPECT_FALSE(zeroTier.suggestsAny());
    EXPECT_TRUE(tenPercent.suggestsAny());
}

TEST(SiblingPolicyTest, AFamilyNeedsReviewOnlyWhenItsBasisMovedAndADiscountDiffers) {
    const SiblingSuggestion matching{.student = child(1),
                                     .order = 2,
                                     .tier = percent(2, 1000),
                                     .headIds = {1},
                                     .current = sibling(1, ConcessionKind::percent, 1000, {1})};
    SiblingSuggestion missing = matching;
    missing.current.reset();
    const QString basis = QStringLiteral("1,2|2:percent:1000;h1");
    // Set from this very basis: settled, whatever the discounts.
    EXPECT_FALSE(SiblingPolicy::needsReview(basis, basis, {missing}));
    // Never set, or set from an older basis: only a differing discount asks.
    EXPECT_FALSE(SiblingPolicy::needsReview(basis, std::nullopt, {matching}));
    // One differing suggestion among matching ones is enough to ask for review.
    EXPECT_TRUE(SiblingPolicy::needsReview(basis, std::nullopt, {matching, missing}));
    EXPECT_FALSE(SiblingPolicy::needsReview(basis, QStringLiteral("1|h1"), {matching}));
    EXPECT_TRUE(SiblingPolicy::needsReview(basis, QStringLiteral("1|h1"), {missing}));
}

TEST(SiblingPolicyTest, OrdinalsTakeTheirEnglishSuffixes) {
    // Endings 11 to 13 always take th, so 111 and 112 do too, while 21 and 101 take st; 0 and
    // negative numbers take th.
    const std::pair<qint64, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},   {4, "4th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"}, {22, "22nd"}, {101, "101st"},
        {111, "111th"}, {112, "112th"}, {0, "0th"},   {-1, "-1th"}, {-21, "-21th"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(ordinal(number), QString::fromLatin1(text)) << number;
    }
}

TEST(SiblingPolicyTest, TypedAmountsAreReadOnWholeDigitsWithoutTheLocale) {
    struct Case {
        const char* text;
        std::optional<qint64> hundredths;
    };
    // Text becomes hundredths, rounded half up at the third decimal: 12.345 gives 1235, 0.005
    // gives 1, 0.004 gives 0; blank text is 0. Commas drop out wherever they stand, so 1,000 is
    // 100000 and 12,5. is 125 with a trailing dot, giving 12500.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"10", 1000},
        {" 12.5 ", 1250},
        {"12.345", 1235},
        {"0.005", 1},
        {"0.004", 0},
        // The binary nearest to 0.285 lies below it; the digits as typed round up.
        {"0.285", 29},
        {"7.5", 750},
        {"500", 50000},
        {"1,000", 100000},
        {"-0", 0},
        {"-5", std::nullopt},
        {"-0.001", std::nullopt},
        {"abc", std::nullopt},
        {"12,5.", 12500},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // A minus sign on any non-zero amount, an exponent, inf, nan or a number too large all give no
    // value.
    for (const Case& c : cases) {
        EXPECT_EQ(siblingAmount(QString::fromUtf8(c.text)), c.hundredths) << c.text;
    }
    // Another script's digits are no number.
    EXPECT_EQ(siblingAmount(QString::fromUtf8("١٠")), std::nullopt);
}

// A box starts from a stored value as the office would type it, and reads back the same
// value, a fixed amount to the paisa.
TEST(SiblingAmountTest, AStoredValueIsShownAsItWouldBeTyped) {
    struct Case {
        ConcessionKind kind;
        qint64 value;
        const char* text;
    };
    // Percents are written at their shortest, 1250 as 12.5; fixed amounts keep two decimals unless
    // whole, 750 as 7.50 but 50000 as 500.
    const Case cases[] = {
        {ConcessionKind::percent, 1000, "10"}, {ConcessionKind::percent, 1250, "12.5"},
        {ConcessionKind::percent, 1, "0.01"},  {ConcessionKind::percent, 0, "0"},
        {ConcessionKind::fixed, 50000, "500"}, {ConcessionKind::fixed, 50099, "500.99"},
        {ConcessionKind::fixed, 750, "7.50"},  {ConcessionKind::fixed, 5, "0.05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(siblingAmountText(c.kind, c.value), QString::fromUtf8(c.text)) << c.value;
        // Reading the written text back gives the same hundredths, so opening a box and accepting
        // it changes nothing.
        EXPECT_EQ(siblingAmount(siblingAmountText(c.kind, c.value)), c.value) << c.value;
    }
}

}  // namespace
}  // namespace nivora
