/*
 * Checks the text helpers reports use: whole percentages, stored dates and entry stamps shown day
 * first, a totals row sized to the headings, and counts with a singular or plural noun. Dates and
 * stamps that do not read are expected back exactly as stored rather than blank.
 */
#include "features/reports/domain/report_texts.h"

#include "core/fmt.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(ReportTexts, PercentagesRoundHalvesAwayFromZero) {
    struct Case {
        qint64 part;
        qint64 whole;
        const char* expected;
    };
    // Worked cases: 2 of 3 is 66.7 and shows 67%; 1 of 8 is 12.5 and rounds away from zero to 13%,
    // as -1 of 8 does to -13%; 650 of 1425 is about 45.6 and shows 46%; a whole of 0 gives 0% with
    // no division, and 4 of 3 may pass 100%.
    const QList<Case> cases = {
        {2, 3, "67%"},      {1, 8, "13%"},   {1, 200, "1%"}, {0, 300000, "0%"}, {3, 3, "100%"},
        {650, 1425, "46%"}, {-1, 8, "-13%"}, {1, 0, "0%"},   {0, 0, "0%"},      {4, 3, "133%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportTexts::percent(c.part, c.whole), QString::fromLatin1(c.expected))
            << c.part << " of " << c.whole;
    }
}

TEST(ReportTexts, StoredDatesAndStampsThatDoNotReadAreShownAsStored) {
    // storedDate reorders a year-month-day text to day/month/year and drops any time that follows
    // it.
    EXPECT_EQ(ReportTexts::storedDate(QStringLiteral("2025-03-05")), QStringLiteral("05/03/2025"));
    EXPECT_EQ(ReportTexts::storedDate(QStringLiteral("2025-03-05T14:07:09")),
              QStringLiteral("05/03/2025"));
    EXPECT_EQ(ReportTexts::storedDate(QStringLiteral("5th March")), QStringLiteral("5th March"));
    EXPECT_EQ(ReportTexts::storedDate(QString()), QString());

    // entered shows a 12-hour clock with AM or PM and drops seconds and their fraction; a date
    // alone reads as midnight, 12:00 AM.
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("2025-03-05T14:07:09.123")),
              QStringLiteral("05/03/2025 2:07 PM"));
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("2025-03-25")),
              QStringLiteral("25/03/2025 12:00 AM"));
    EXPECT_EQ(ReportTexts::entered(std::nullopt), QString());
    // The hours 0 and 12 both show as 12: 00:30 is 12:30 AM and 12:05 is 12:05 PM.
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("2025-03-05T00:30:00")),
              QStringLiteral("05/03/2025 12:30 AM"));
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("2025-03-05T12:05")),
              QStringLiteral("05/03/2025 12:05 PM"));
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("yesterday")), QStringLiteral("yesterday"));
    // A month of 13 does not read, so the stamp is returned as stored; the same holds for a year
    // with a letter in it.
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("2025-13-05T10:00:00")),
              QStringLiteral("2025-13-05T10:00:00"));
    EXPECT_EQ(ReportTexts::storedDate(QStringLiteral("x025-03-05")), QStringLiteral("x025-03-05"));
    // A stamp with a zone is turned into local time, as everywhere else.
    EXPECT_EQ(ReportTexts::entered(QStringLiteral("2025-03-05T14:07:09Z")),
              Fmt::entered(QStringLiteral("2025-03-05T14:07:09Z")));
}

TEST(ReportTexts, ATotalsRowHasACellPerHeading) {
    // totals puts "Total" in cell 0 and each text at its column, filling the rest with empty
    // cells, so five headings give five cells; a text whose column is past the headings, as 7 of
    // 2, is dropped.
    EXPECT_EQ(
        ReportTexts::totals(5, {{3, QStringLiteral("2 entries")}, {4, QStringLiteral("Rs. 5/-")}}),
        (QStringList{"Total", "", "", "2 entries", "Rs. 5/-"}));
    EXPECT_EQ(ReportTexts::totals(2, {{7, QStringLiteral("lost")}}), (QStringList{"Total", ""}));
    // count takes the singular only for exactly 1; 0 takes the plural.
    EXPECT_EQ(ReportTexts::count(1, QStringLiteral("entry"), QStringLiteral("entries")),
              QStringLiteral("1 entry"));
    EXPECT_EQ(ReportTexts::count(0, QStringLiteral("entry"), QStringLiteral("entries")),
              QStringLiteral("0 entries"));
}

}  // namespace
}  // namespace nivora
