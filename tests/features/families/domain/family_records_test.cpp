/*
 * Tests the family matching and dues records. matchKey keeps only the ASCII digits of a phone or
 * CNIC text and gives a key only when there are seven or more. FamilyDues adds up its children's
 * ChildDues, leaving the advance out of the total. A FamilyCandidate takes its name from its
 * family or its first father, and each MatchReason has a label.
 */
#include "features/families/domain/family_candidate.h"
#include "features/families/domain/family_dues.h"
#include "features/families/domain/match_key.h"
#include "features/families/domain/match_reason.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

Student student(qint64 id, const QString& fatherName) {
    return Student({.id = id, .fullName = QStringLiteral("Child"), .fatherName = fatherName});
}

TEST(MatchKeyTest, KeepsTheAsciiDigitsOfSevenOrMore) {
    struct Case {
        std::optional<QString> text;
        std::optional<QString> key;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("no digits"), std::nullopt},
        {QStringLiteral("12-34-56"), std::nullopt},
        {QStringLiteral("a1b2c3d4e5f6g7h"), QStringLiteral("1234567")},
        {QStringLiteral("0300-1234567"), QStringLiteral("03001234567")},
        {QStringLiteral(" 03001234567 "), QStringLiteral("03001234567")},
        {QStringLiteral("35201-1234567-1"), QStringLiteral("3520112345671")},
        // A country code stays, so it gives another key than the leading zero.
        {QStringLiteral("+92 300 1234567"), QStringLiteral("923001234567")},
        // Digits of another script are not digits here: the Arabic-Indic and the extended
        // forms of 0300-1234567, and full-width digits, give no key.
        {QString::fromUtf8("٠٣٠٠-١٢٣٤٥٦٧"), std::nullopt},
        {QString::fromUtf8("۰۳۰۰-۱۲۳۴۵۶۷"), std::nullopt},
        {QString::fromUtf8("０３００１２３４５６７"), std::nullopt},
        // Mixed with ASCII digits, only the ASCII ones count.
        {QString::fromUtf8("0300١٢٣4567"), QStringLiteral("03004567")},
        {QString::fromUtf8("0300١٢٣"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchKey(c.text), c.key)
            << c.text.value_or(QStringLiteral("(nothing)")).toStdString();
    }
}

TEST(FamilyRecordsTest, DuesAddUpTheChildrenAndLeaveTheAdvanceOut) {
    const FamilyDues none{.family = Family{.name = QStringLiteral("Empty")}};
    for (const Money figure :
         {none.thisMonth(), none.earlier(), none.ahead(), none.advance(), none.total()}) {
        EXPECT_EQ(figure, Money());
    }

    const ChildDues advanceOnly{.student = student(1, QStringLiteral("A")), .advance = Money(5000)};
    // An advance alone owes nothing.
    EXPECT_EQ(advanceOnly.total(), Money());
    const ChildDues owing{.student = student(2, QStringLiteral("A")),
                          .thisMonth = Money(100),
                          .earlier = Money(20),
                          .ahead = Money(3),
                          .advance = Money(7)};
    // Total is 100 + 20 + 3; the advance of 7 is not subtracted or added.
    EXPECT_EQ(owing.total(), Money(123));
    const FamilyDues dues{.family = Family{.name = QStringLiteral("A")},
                          .children = {advanceOnly, owing}};
    EXPECT_EQ(dues.thisMonth(), Money(100));
    EXPECT_EQ(dues.earlier(), Money(20));
    EXPECT_EQ(dues.ahead(), Money(3));
    // Advances are summed separately, 5000 + 7, while the total stays at 123.
    EXPECT_EQ(dues.advance(), Money(5007));
    EXPECT_EQ(dues.total(), Money(123));
}

TEST(FamilyRecordsTest, CandidateNameComesFromItsFamilyOrTheFirstFather) {
    FamilyCandidate candidate{
        .students = {student(1, QStringLiteral("Raza Khan")), student(2, QStringLiteral("Other"))},
        .reason = MatchReason::phone};
    // With no family, the first student's father name plus " family" is used; the second student's
    // father is ignored.
    EXPECT_EQ(candidate.suggestedName(), QStringLiteral("Raza Khan family"));
    candidate.family = Family{.id = 4, .name = QStringLiteral("The Ahmeds")};
    // Once a family is set, its own name is used as it stands.
    EXPECT_EQ(candidate.suggestedName(), QStringLiteral("The Ahmeds"));

    EXPECT_EQ(MatchReason(MatchReason::cnic).label(), QStringLiteral("Same father's CNIC"));
    EXPECT_EQ(MatchReason(MatchReason::phone).label(), QStringLiteral("Same guardian phone"));
}

}  // namespace
}  // namespace nivora
