/*
 * Tests the plain-language summary lines built from a school profile and the app settings, and how
 * a stored challan copy count maps onto the offered choices. `SchoolSummary::lines` is pure: it
 * takes a profile and settings and returns labelled lines, which the tests find by position or by
 * label.
 */
#include "features/settings/domain/school_summary.h"

#include "features/settings/domain/challan_copies.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

// Returns the value of the first line with this label. A missing label is recorded as a test
// failure and gives an empty string, so the test can go on checking the remaining lines.
QString valueOf(const QList<SchoolSummary::Line>& lines, const QString& label) {
    for (const SchoolSummary::Line& line : lines) {
        if (line.label == label) {
            return line.value;
        }
    }
    ADD_FAILURE() << "no line " << label.toStdString();
    return {};
}

// A name of only spaces counts as not set. Two phones switch the label to "Phones" and are joined
// by three spaces. A phone with no label shows just its number, and with no phones at all the line
// reads "Not set" under "Phone".
TEST(SchoolSummaryTest, NamesAndPhonesSayNotSetWhenBlank) {
    struct Case {
        QString name;
        QList<SchoolPhone> phones;
        QString schoolValue;
        QString phoneLabel;
        QString phoneValue;
    };
    const SchoolPhone office{QStringLiteral("Office"), QStringLiteral("042-1234567")};
    const SchoolPhone mobile{QString(), QStringLiteral("0300-1234567")};
    const Case cases[] = {
        {QStringLiteral("Iqra School"),
         {office},
         QStringLiteral("Iqra School"),
         QStringLiteral("Phone"),
         QStringLiteral("Office: 042-1234567")},
        {QStringLiteral("   "),
         {office, mobile},
         QStringLiteral("Not set"),
         QStringLiteral("Phones"),
         QStringLiteral("Office: 042-1234567   0300-1234567")},
        {QString(),
         {},
         QStringLiteral("Not set"),
         QStringLiteral("Phone"),
         QStringLiteral("Not set")},
    };
    for (const Case& test : cases) {
        SchoolProfile profile;
        profile.name = test.name;
        profile.phones = test.phones;
        const QList<SchoolSummary::Line> lines = SchoolSummary::lines(profile, AppSettings());
        EXPECT_EQ(lines[0], (SchoolSummary::Line{QStringLiteral("School"), test.schoolValue}));
        EXPECT_EQ(lines[1], (SchoolSummary::Line{test.phoneLabel, test.phoneValue}));
    }
}

TEST(SchoolSummaryTest, RulesReadAsTheOfficeSaysThem) {
    const QList<SchoolSummary::Line> defaults = SchoolSummary::lines({}, AppSettings());
    EXPECT_EQ(valueOf(defaults, QStringLiteral("Challan numbers")),
              QStringLiteral("QV-{yy}{mm}-{seq}"));
    EXPECT_EQ(valueOf(defaults, QStringLiteral("Due date")),
              QStringLiteral("Day 10 of each month"));
    EXPECT_EQ(valueOf(defaults, QStringLiteral("Late fine")), QStringLiteral("Not charged"));
    EXPECT_EQ(valueOf(defaults, QStringLiteral("Arrears")), QStringLiteral("Carried forward"));
    EXPECT_EQ(valueOf(defaults, QStringLiteral("Defaulter alerts")),
              QStringLiteral("Warning at 31 days, critical at 90 days"));

    const AppSettings changed = AppSettings().copyWith({.challanDueDay = 5,
                                                        .fineEnabled = true,
                                                        .fineAmount = Money::fromRupees(150),
                                                        .arrearsCarryForward = false});
    const QList<SchoolSummary::Line> lines = SchoolSummary::lines({}, changed);
    EXPECT_EQ(valueOf(lines, QStringLiteral("Due date")), QStringLiteral("Day 5 of each month"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Late fine")), QStringLiteral("Rs. 150/-"));
    EXPECT_EQ(valueOf(lines, QStringLiteral("Arrears")), QStringLiteral("Each month separate"));
}

// Stored counts are clamped to the choices from 1 up to `most`: 0 and -2 show as 1, and 7 shows as
// 4. The label list has exactly `most` entries.
TEST(ChallanCopiesTest, AStoredCountOutsideTheChoicesShowsTheNearest) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {3, 3}, {4, 4}, {7, 4}, {-2, 1}};
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(ChallanCopies::shown(stored), shown) << stored;
    }
    EXPECT_EQ(ChallanCopies::labels().size(), ChallanCopies::most);
}

}  // namespace
}  // namespace nivora
