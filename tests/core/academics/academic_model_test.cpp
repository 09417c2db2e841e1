/*
 * Checks the academic value types on their own, with no database: fee codes made from names,
 * session labels and billing months, term periods and their labels, twelve-bit month masks, the
 * stored texts of fee head kinds, and the preset April-to-March session. Each test builds values
 * directly and compares what their functions return.
 */
#include "core/academics/fee_code.h"
#include "core/academics/fee_head.h"
#include "core/academics/fee_head_kind.h"
#include "core/academics/months.h"
#include "core/academics/presets.h"
#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/academics/term.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

// The cases show the rules. A given short code wins once trimmed and upper-cased. Otherwise two
// words give their initials ("Tuition Fee" gives "TF") and one word gives its first two characters
// ("Computer" gives "CO"). Punctuation is dropped ("A/C" gives "AC"), runs of spaces make no empty
// words, and a name with no letter or digit gives "-".
TEST(FeeCodeTest, ShortCodeFirstElseInitialsOrFirstLetters) {
    struct Case {
        const char* name;
        const char* shortCode;
        const char* expected;
    };
    const Case cases[] = {
        {"Van Fee", "  vf ", "VF"},
        {"Tuition Fee", "", "TF"},
        {"Tuition Fee", "   ", "TF"},
        {"Computer", "", "CO"},
        {"A/C", "", "AC"},
        {"Fee 2", "", "F2"},
        {"IT", "", "IT"},
        {"x", "", "X"},
        {"---", "", "-"},
        {"", "", "-"},
        {"annual  charges", "", "AC"},
    };
    for (const Case& c : cases) {
        // Streaming the name labels which case failed.
        EXPECT_EQ(feeCodeFor(QString::fromUtf8(c.name), QString::fromUtf8(c.shortCode)),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
    // With no short code passed, a one-word name falls back to its first two letters.
    EXPECT_EQ(feeCodeFor(QStringLiteral("Sports")), QStringLiteral("SP"));
}

TEST(SessionTest, LabelAndBillingMonths) {
    Session session;
    session.name = QStringLiteral("2025-26");
    session.wing = QStringLiteral("Boys");
    // The wing is added in brackets only when it is not empty.
    EXPECT_EQ(session.label(), QStringLiteral("2025-26 (Boys)"));
    session.wing = QString();
    EXPECT_EQ(session.label(), QStringLiteral("2025-26"));

    session.startDate = QDate(2025, 4, 1);
    session.endDate = QDate(2026, 3, 31);
    // Billing months are the first day of each month from the start month through the end month
    // inclusive, so April 2025 to March 2026 gives 12.
    const QList<QDate> months = session.billingMonths();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), QDate(2025, 4, 1));
    EXPECT_EQ(months.last(), QDate(2026, 3, 1));

    // Part months count at both ends: 15 April to 2 May gives April and May.
    session.startDate = QDate(2025, 4, 15);
    session.endDate = QDate(2025, 5, 2);
    EXPECT_EQ(session.billingMonths(), (QList<QDate>{QDate(2025, 4, 1), QDate(2025, 5, 1)}));
    // An end before the start gives no months.
    session.endDate = QDate(2025, 3, 31);
    EXPECT_TRUE(session.billingMonths().isEmpty());

    // copyWith changes only the field it names and keeps the rest, here the name.
    EXPECT_FALSE(session.copyWith({.isActive = false}).isActive);
    EXPECT_EQ(session.copyWith({.isActive = false}).name, session.name);
}

TEST(TermPeriodTest, LabelsAndCopies) {
    // The first four numbers are the start year and month and the end year and month. The last
    // number is the billing month.
    const TermPeriod april{2025, 4, 2025, 4, 2025, 4};
    EXPECT_EQ(april.label(), QStringLiteral("Apr 2025"));
    // Only endMonth changes, so the billing month stays April.
    const TermPeriod spring = april.copyWith({.endMonth = 6});
    EXPECT_EQ(spring.label(), QStringLiteral("Apr 2025 to Jun 2025"));
    EXPECT_EQ(spring.end(), QDate(2025, 6, 1));
    EXPECT_EQ(spring.billingMonth, 4);
    // Out-of-range months are clamped: month 0 reads as January and 13 as December.
    EXPECT_EQ((TermPeriod{2025, 0, 2025, 13, 2025, 1}).label(),
              QStringLiteral("Jan 2025 to Dec 2025"));

    // The asserts below show the field order: id, session id, name, period and sort order.
    const Term term{7, 3, QStringLiteral("First term"), april, 2};
    const Term renamed = term.copyWith({.name = QStringLiteral("Term 1"), .period = spring});
    EXPECT_EQ(renamed.id, 7);
    EXPECT_EQ(renamed.sessionId, 3);
    EXPECT_EQ(renamed.sortOrder, 2);
    EXPECT_EQ(renamed.period, spring);
}

TEST(MonthsTest, MasksAndSets) {
    EXPECT_TRUE(Months::of(0).empty());
    // Month n is bit n-1, so 4095, with all twelve bits set, is every month.
    EXPECT_EQ(Months::of(4095), (MonthSet{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // {3, 11} gives 4 + 1024 = 1028.
    EXPECT_EQ(Months::mask({3, 11}), 1028);
    EXPECT_EQ(Months::of(1028), (MonthSet{3, 11}));
    EXPECT_EQ(Months::mask({}), 0);
    // Months 0 and 13 are dropped, leaving only January's bit, 1.
    EXPECT_EQ(Months::mask({0, 13, 1}), 1);
}

TEST(FeeHeadKindTest, StoredTextsAndLabels) {
    EXPECT_EQ(FeeHeadKinds::fromDb(QStringLiteral("seasonal")), FeeHeadKind::seasonal);
    EXPECT_EQ(FeeHeadKinds::fromDb(QStringLiteral("one_time")), FeeHeadKind::oneTime);
    // Any text that is not a known kind, "monthly" included, reads as oneTime.
    EXPECT_EQ(FeeHeadKinds::fromDb(QStringLiteral("monthly")), FeeHeadKind::oneTime);
    EXPECT_EQ(FeeHeadKinds::fromDb(QStringLiteral("Tuition")), FeeHeadKind::oneTime);
    // Every kind must survive being written and read back.
    for (const FeeHeadKind kind : FeeHeadKinds::all()) {
        EXPECT_EQ(FeeHeadKinds::fromDb(FeeHeadKinds::dbValue(kind)), kind);
    }
    EXPECT_EQ(FeeHeadKinds::label(FeeHeadKind::term), QStringLiteral("Before each term"));
    EXPECT_EQ(FeeHeadKinds::dbValue(FeeHeadKind::oneTime), QStringLiteral("one_time"));

    FeeHead head;
    // A default head has no months, so it has no season. One active month is enough to give it
    // one.
    EXPECT_FALSE(head.hasSeason());
    head.activeMonths = {12};
    EXPECT_TRUE(head.hasSeason());
    EXPECT_EQ((SchoolClass{1, QStringLiteral("Class 1"), QStringLiteral("A"), 1, 0}).label(),
              QStringLiteral("Class 1 - A"));
}

TEST(PresetsTest, ASessionRunsFromAprilToMarch) {
    // The year names the April start. The name's second part is the last two digits of the next
    // year, zero-padded: 2099 gives "2099-00" and 2008 gives "2008-09".
    const Session session = Presets::sessionFor(2024);
    EXPECT_EQ(session.name, QStringLiteral("2024-25"));
    EXPECT_EQ(session.startDate, QDate(2024, 4, 1));
    EXPECT_EQ(session.endDate, QDate(2025, 3, 31));
    EXPECT_EQ(session.wing, QString());
    EXPECT_TRUE(session.isActive);
    EXPECT_EQ(session.id, std::nullopt);
    EXPECT_EQ(Presets::sessionFor(2099).name, QStringLiteral("2099-00"));
    EXPECT_EQ(Presets::sessionFor(2008).name, QStringLiteral("2008-09"));
}

}  // namespace
}  // namespace nivora
