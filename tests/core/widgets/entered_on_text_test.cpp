/*
 * Checks that EnteredOnText turns an entry moment, the date a record is for and an optional edit
 * moment into display text, a flag, a colour, a font weight and a tooltip. It also checks that
 * CellRun::enteredOn gives grid cells the same text, tooltip and colour. One table of cases drives
 * a single loop. A second test checks that days are counted by local date whatever zone the moment
 * is given in.
 */
#include "core/widgets/entered_on_text.h"

#include "core/widgets/cell_run.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

// The record date shared by every case: entries on the 6th are zero days apart and stay unflagged.
const QDate recordedOn(2025, 3, 6);

// Builds a moment on the given day of March 2025 from a date and a time only, so it is in local
// time.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

TEST(EnteredOnTextTest, TextColourAndTooltipByDaysBetweenTheRecordAndItsEntry) {
    struct Case {
        std::optional<QDateTime> enteredAt;
        std::optional<QDate> recordedFor;
        std::optional<QDateTime> editedAt;
        QString text;
        bool flagged;
        QString toolTip;
    };
    // An entry at 00:01 and one at 23:59 on the 6th mark both ends of the same day, and neither is
    // flagged. An entry on the 9th is 3 days after and is flagged. An edit adds " *" to the text
    // and a "Last edited" tooltip line after any flag line. With no record date, nothing is
    // flagged.
    const Case cases[] = {
        {std::nullopt, recordedOn, std::nullopt, "—", false,
         "Recorded before the app kept entry times"},
        {at(6, 0, 1), recordedOn, std::nullopt, "06/03/2025 12:01 AM", false, ""},
        {at(6, 23, 59), recordedOn, std::nullopt, "06/03/2025 11:59 PM", false, ""},
        {at(7, 9, 5), recordedOn, std::nullopt, "07/03/2025 9:05 AM", true,
         "Entered 1 day after the date it is recorded for"},
        {at(9, 14), recordedOn, std::nullopt, "09/03/2025 2:00 PM", true,
         "Entered 3 days after the date it is recorded for"},
        {at(5, 14), recordedOn, std::nullopt, "05/03/2025 2:00 PM", true,
         "Entered 1 day before the date it is recorded for"},
        {at(1, 8), recordedOn, std::nullopt, "01/03/2025 8:00 AM", true,
         "Entered 5 days before the date it is recorded for"},
        {at(6, 10), recordedOn, at(8, 16, 30), "06/03/2025 10:00 AM *", false,
         "Last edited 08/03/2025 4:30 PM"},
        {at(7, 10), recordedOn, at(8, 16, 30), "07/03/2025 10:00 AM *", true,
         "Entered 1 day after the date it is recorded for\nLast edited 08/03/2025 4:30 PM"},
        {at(7, 10), std::nullopt, std::nullopt, "07/03/2025 10:00 AM", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EnteredOnText label(c.enteredAt, c.recordedFor, c.editedAt);
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.isFlagged(), c.flagged);
        // The flag sets the colour and the weight together.
        EXPECT_EQ(label.color(), c.flagged ? ThemeColor::orange : ThemeColor::text);
        EXPECT_EQ(label.textFont().weight(), c.flagged ? QFont::DemiBold : QFont::Normal);
        EXPECT_EQ(label.textStyle(), TextStyle::caption);
        EXPECT_EQ(label.toolTip(), c.toolTip);

        // The grid's cells say the same.
        const CellRun run = CellRun::enteredOn(c.enteredAt, c.recordedFor, c.editedAt);
        // A CellRun built from the same three inputs must agree with the label.
        EXPECT_EQ(run.content, c.text);
        EXPECT_EQ(run.toolTip, c.toolTip);
        EXPECT_EQ(run.color, label.color());
    }
}

TEST(EnteredOnTextTest, AnEntryMomentInAnotherZoneCountsByItsLocalDate) {
    const QDateTime local = at(7, 0, 30);
    // Half past midnight local time on the 7th is still the 6th in UTC for any zone ahead of UTC,
    // so equal counts show that daysApart uses the local date.
    const QDateTime sameMomentUtc = local.toUTC();
    EXPECT_EQ(EnteredOnText::daysApart(sameMomentUtc, recordedOn),
              EnteredOnText::daysApart(local, recordedOn));
}

}  // namespace
}  // namespace nivora
