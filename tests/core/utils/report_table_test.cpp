/*
 * Tests rowTone, which maps a status text to a RowTone, and the plain ReportTable data.
 * ReportTable holds headers, rows, an optional groupColumn and toneColumn, and a title. groups(),
 * toneOf(), cell() and fileStem() are derived from those fields each time they are called.
 */
#include "core/utils/report_table.h"

#include "core/utils/row_tone.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

// Text is trimmed and case is ignored ("  OVER 90 DAYS " is owing). Order decides overlaps: "Paid
// but overdue once" and "Not paid" are owing although both contain "paid".
TEST(RowTone, TheFirstRuleThatMatchesDecides) {
    struct Case {
        const char* text;
        RowTone tone;
    };
    const Case cases[] = {
        {"", RowTone::plain},
        {"   ", RowTone::plain},
        {"  OVER 90 DAYS ", RowTone::owing},
        {"61-90 days", RowTone::owing},
        {"31-60 days", RowTone::partWay},
        {"1-30 days", RowTone::plain},
        {"Not yet due", RowTone::plain},
        {"Surplus", RowTone::settled},
        {"Deficit", RowTone::owing},
        {"Overdue", RowTone::owing},
        {"Paid but overdue once", RowTone::owing},
        {"Not paid", RowTone::owing},
        {"Part paid", RowTone::partWay},
        {"Paid", RowTone::settled},
        {"Unpaid", RowTone::owing},
        {"Level", RowTone::plain},
        {"Not charged", RowTone::plain},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(rowTone(QString::fromUtf8(test.text)), test.tone) << test.text;
    }
}

TEST(ReportTable, RowsFormABandForEachRunOfTheGroupColumn) {
    ReportTable table;
    table.headers = {"Class", "Student", "Status"};
    // Without a group column, even an empty table gives one unlabelled group. With one, no rows
    // give no groups.
    EXPECT_EQ(table.groups(), QList<ReportGroup>{ReportGroup{}});
    table.groupColumn = 0;
    EXPECT_EQ(table.groups(), QList<ReportGroup>());

    // "One" forms two bands because bands follow runs of equal values, not distinct values. The
    // empty row, lacking column 0, gets the label "".
    table.rows = {{"One", "Ali", "Paid"}, {"One", "Sara"}, {"Two", "Bilal"}, {"One", "Zara"}, {}};
    EXPECT_EQ(table.groups(), (QList<ReportGroup>{
                                  {"One", {{"One", "Ali", "Paid"}, {"One", "Sara"}}},
                                  {"Two", {{"Two", "Bilal"}}},
                                  {"One", {{"One", "Zara"}}},
                                  {"", {{}}},
                              }));
    table.groupColumn.reset();
    ASSERT_EQ(table.groups().size(), 1);
    EXPECT_EQ(table.groups().constFirst().label, QString());
    EXPECT_EQ(table.groups().constFirst().rows, table.rows);
    EXPECT_FALSE(table.isEmpty());
    EXPECT_TRUE(ReportTable().isEmpty());
}

TEST(ReportTable, ARowTakesItsToneFromTheToneColumn) {
    ReportTable table;
    const QStringList row{"Ali", "Part paid"};
    // With no toneColumn set, every row is plain.
    EXPECT_EQ(table.toneOf(row), RowTone::plain);
    table.toneColumn = 1;
    EXPECT_EQ(table.toneOf(row), RowTone::partWay);
    // A row too short for the tone column is plain. cell() returns an empty QString for any index
    // out of range, negative included.
    EXPECT_EQ(table.toneOf({"Sara"}), RowTone::plain);
    EXPECT_EQ(ReportTable::cell({"Sara"}, 1), QString());
    EXPECT_EQ(ReportTable::cell({"Sara"}, -1), QString());
}

TEST(ReportTable, TheExportFileIsNamedAfterTheTitleAndTheDay) {
    struct Case {
        const char* title;
        const char* stem;
    };
    // Spaces and separators become single hyphens, characters such as "é" and "/" are dropped, and
    // the date is added as yyyy-MM-dd.
    const Case cases[] = {
        {"Cancellations, Write-offs and Refunds",
         "Cancellations-Write-offs-and-Refunds-2025-03-05"},
        {"Expenses vs Collection", "Expenses-vs-Collection-2025-03-05"},
        {"Fee Defaulter List", "Fee-Defaulter-List-2025-03-05"},
        {"Café / 2025", "Caf-2025-2025-03-05"},
    };
    for (const Case& test : cases) {
        ReportTable table;
        table.title = QString::fromUtf8(test.title);
        EXPECT_EQ(table.fileStem(QDate(2025, 3, 5)), QString::fromUtf8(test.stem)) << test.title;
    }
}

}  // namespace
}  // namespace nivora
