/*
 * Tests how the session editor suggests, names, validates and saves academic sessions. New
 * sessions can copy classes and fees from another session with a percentage rise, and edits go
 * through the same editor. The fixture school supplies the database, folder and clock. Each test
 * builds editors on a `CoreProviders` made from them, calls `save()`, and checks both the returned
 * message or `AppException` text and the rows left in the database.
 */
#include "features/settings/data/session_editor.h"

#include "core/academics/academics_exception.h"
#include "core/core_providers.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::rupees;

class SessionEditorTest : public ::testing::Test {
protected:
    // `school` is declared before `core`, so it is built first and its database, folder and clock
    // already exist when `core` is made from them; swapping the two fields would pass unbuilt
    // objects.
    SessionEditorTest() : core(school.database(), school.folder(), school.clock()) {}

    // A create-mode editor (no session given) whose start year is what `suggestedStartYear` picks
    // from the sessions already stored.
    SessionEditor newSession() {
        return SessionEditor(core, std::nullopt,
                             SessionEditor::suggestedStartYear(school.academics().sessions()));
    }
    // Looks a session up by name only, so it assumes one match; the tests that use it create names
    // that are not repeated.
    qint64 sessionNamed(const QString& name) {
        return school.database().scalar(QStringLiteral("SELECT id FROM sessions WHERE name = ?;"),
                                        name);
    }
    // The table name is pasted into the SQL, so only fixed table names from these tests belong
    // here.
    qint64 count(const QString& table) {
        return school.database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    }
    // The fee of `head` in the class called `name` of the session.
    Money feeIn(qint64 sessionId, const QString& name, qint64 head) {
        return Money(school.database().scalar(
            QStringLiteral("SELECT f.amount FROM class_fees f JOIN classes c ON c.id = f.class_id"
                           " WHERE c.session_id = ? AND c.name = ? AND f.fee_head_id = ?;"),
            sessionId, name, head));
    }

    testing::FixtureSchool school;
    CoreProviders core;
};

// The suggestion follows the latest stored session, or else takes the school year holding today.
// Sessions starting in 2024 and 2025 give 2026-27. With none stored, 10 Feb 2026 falls before
// April and gives 2025-26, while 1 Apr 2026 gives 2026-27.
TEST_F(SessionEditorTest, ANewSessionFollowsTheLatestOrStartsThisSchoolYear) {
    struct Case {
        QList<int> startYears;
        QDate today;
        QString name;
        QString runs;
    };
    const Case cases[] = {
        {{2024, 2025},
         QDate(2025, 5, 15),
         QStringLiteral("2026-27"),
         QStringLiteral("Runs 01/04/2026 to 31/03/2027.")},
        {{},
         QDate(2026, 2, 10),
         QStringLiteral("2025-26"),
         QStringLiteral("Runs 01/04/2025 to 31/03/2026.")},
        {{},
         QDate(2026, 4, 1),
         QStringLiteral("2026-27"),
         QStringLiteral("Runs 01/04/2026 to 31/03/2027.")},
    };
    for (const Case& test : cases) {
        QList<Session> sessions;
        for (const int year : test.startYears) {
            // Only the start year matters to the suggestion, so the other fields are left empty
            // and every session shares the id 1.
            sessions.append(Session{1, {}, {}, QDate(year, 4, 1), QDate(year + 1, 3, 31)});
        }
        // The clock is set before the editor is built, because the editor reads today at
        // construction.
        core.clock().setNow(QDateTime(test.today, QTime(9, 0)));
        SessionEditor editor(core, std::nullopt, SessionEditor::suggestedStartYear(sessions));
        EXPECT_EQ(editor.form().name, test.name);
        EXPECT_EQ(editor.runText(), test.runs);
        EXPECT_EQ(editor.title(), QStringLiteral("New session"));
        EXPECT_EQ(editor.saveLabel(), QStringLiteral("Create session"));
    }
}

// One editor is reused, and each case sets month then year and reads the run text fresh. A March
// 2027 start ends on 29/02/2028 because 2028 is a leap year. A January start ends on 31 December
// of the same year.
TEST_F(SessionEditorTest, TheEndIsTheDayBeforeTheSameDateAYearOnByTheCalendar) {
    SessionEditor editor = newSession();
    const std::pair<std::pair<int, int>, QString> cases[] = {
        {{8, 2026}, QStringLiteral("Runs 01/08/2026 to 31/07/2027.")},
        {{3, 2027}, QStringLiteral("Runs 01/03/2027 to 29/02/2028.")},
        {{1, 2026}, QStringLiteral("Runs 01/01/2026 to 31/12/2026.")},
    };
    for (const auto& [start, runs] : cases) {
        editor.setStartMonth(start.first);
        editor.setStartYear(start.second);
        EXPECT_EQ(editor.runText(), runs);
    }
}

// Class Three's tuition is set to Rs 1234, which at 10% becomes 1357.4 and rounds to Rs 1357. The
// other figures come from the fixture's own fees raised by the same 10%.
TEST_F(SessionEditorTest, ACopyRaisesEveryFeeToTheNearestRupee) {
    school.academics().saveFeeGrid({{school.classThree, {{school.tuition, rupees(1234)}}}});
    SessionEditor editor = newSession();
    editor.setSource(*school.session.id);
    editor.setPercentage(10);
    EXPECT_EQ(editor.save(),
              QStringLiteral("Created 2026-27 with 3 classes copied over, fees up 10%."));

    const qint64 next = sessionNamed(QStringLiteral("2026-27"));
    EXPECT_EQ(feeIn(next, QStringLiteral("One"), school.tuition), rupees(2200));
    EXPECT_EQ(feeIn(next, QStringLiteral("Two"), school.tuition), rupees(2750));
    EXPECT_EQ(feeIn(next, QStringLiteral("Three"), school.tuition), rupees(1357));
    EXPECT_EQ(feeIn(next, QStringLiteral("Two"), school.admission), rupees(5500));
    // The first listed session is the newly created one, as its 2026 dates show, and it is stored
    // active.
    const Session stored = school.academics().sessions().constFirst();
    EXPECT_EQ(stored.startDate, QDate(2026, 4, 1));
    EXPECT_EQ(stored.endDate, QDate(2027, 3, 31));
    EXPECT_TRUE(stored.isActive);
}

// Money(123456) is used raw rather than through `rupees`, so a copy at 0% must carry the amount
// across unchanged, without any rounding. With no percentage set, the message leaves out the "fees
// up" part.
TEST_F(SessionEditorTest, ACopyAtNothingKeepsEveryPaisaAndNoSourceStartsEmpty) {
    school.academics().saveFeeGrid({{school.classOne, {{school.tuition, Money(123456)}}}});
    SessionEditor copied = newSession();
    copied.setSource(*school.session.id);
    EXPECT_EQ(copied.save(), QStringLiteral("Created 2026-27 with 3 classes copied over."));
    EXPECT_EQ(feeIn(sessionNamed(QStringLiteral("2026-27")), QStringLiteral("One"), school.tuition),
              Money(123456));

    SessionEditor empty = newSession();
    // The padded name is trimmed before it is saved and reported. The wing then shows in brackets
    // in the message.
    empty.setName(QStringLiteral(" 2027-28 "));
    empty.setWing(QStringLiteral("Girls"));
    EXPECT_EQ(empty.save(), QStringLiteral("Created 2027-28 (Girls)."));
    EXPECT_EQ(school.academics().classes(sessionNamed(QStringLiteral("2027-28"))).size(), 0);
}

// A trigger makes every insert into class_fees fail partway through the copy. The session and
// class rows written before that point must be rolled back, and no transaction may be left open,
// so the same editor can save again once the trigger is dropped.
TEST_F(SessionEditorTest, ACopyThatFailsLeavesNoSessionSoTheSameOneCanBeTriedAgain) {
    const qint64 sessionsBefore = count(QStringLiteral("sessions"));
    const qint64 classesBefore = count(QStringLiteral("classes"));
    school.database().execute(
        QStringLiteral("CREATE TRIGGER refuse_fees BEFORE INSERT ON class_fees"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    SessionEditor editor = newSession();
    editor.setSource(*school.session.id);
    editor.setPercentage(5);
    EXPECT_EQ(testing::refusalOf<AppException>([&] { editor.save(); }),
              QStringLiteral("Could not copy the classes and fees: disk I/O error"));
    EXPECT_EQ(count(QStringLiteral("sessions")), sessionsBefore);
    EXPECT_EQ(count(QStringLiteral("classes")), classesBefore);
    EXPECT_FALSE(school.database().inTransaction());

    school.database().execute(QStringLiteral("DROP TRIGGER refuse_fees;"));
    EXPECT_EQ(editor.save(),
              QStringLiteral("Created 2026-27 with 3 classes copied over, fees up 5%."));
    EXPECT_EQ(count(QStringLiteral("sessions")), sessionsBefore + 1);
}

// A name of only spaces counts as blank. The cases save one after another, so their order matters:
// "2025-26" with no wing clashes with the fixture's session, 2030-31 is taken once for Boys and
// once for Girls, and a second Boys save is refused.
TEST_F(SessionEditorTest, NamesAreNeededAndAPairOfNameAndWingIsUsedOnce) {
    SessionEditor blank = newSession();
    blank.setName(QStringLiteral("  "));
    EXPECT_EQ(testing::refusalOf<AppException>([&] { blank.save(); }),
              QStringLiteral("Give the session a name."));

    const struct {
        QString name;
        QString wing;
        QString refusal;
    } cases[] = {
        {QStringLiteral("2025-26"), QString(),
         QStringLiteral("A session named \"2025-26\" already exists. Use a different name or "
                        "year.")},
        {QStringLiteral("2030-31"), QStringLiteral("Boys"), QString()},
        {QStringLiteral("2030-31"), QStringLiteral("Girls"), QString()},
        {QStringLiteral("2030-31"), QStringLiteral("Boys"),
         QStringLiteral("A session named \"2030-31\" already exists for the Boys wing. Use a "
                        "different name or year.")},
    };
    for (const auto& test : cases) {
        SessionEditor editor = newSession();
        editor.setName(test.name);
        editor.setWing(test.wing);
        if (test.refusal.isEmpty()) {
            EXPECT_NO_THROW(editor.save());
        } else {
            EXPECT_EQ(testing::refusalOf<AppException>([&] { editor.save(); }), test.refusal);
        }
    }
}

// Built with an existing session, the editor takes the form's start year from that session (2025),
// not from the 2026 passed in. It also ignores `setSource`, so an edit never copies classes.
// Moving the start to August gives an end of 31/07/2026, and the inactive flag survives the save.
TEST_F(SessionEditorTest, EditingKeepsTheFlagAndNeverCopies) {
    Session closed = school.session;
    closed.isActive = false;
    school.academics().upsertSession(closed);
    SessionEditor editor(core, closed, 2026);
    EXPECT_EQ(editor.title(), QStringLiteral("Edit session"));
    EXPECT_EQ(editor.form().startYear, 2025);
    editor.setSource(*school.session.id);
    EXPECT_FALSE(editor.source());
    editor.setName(QStringLiteral("2025-26 "));
    editor.setStartMonth(8);
    EXPECT_EQ(editor.save(), QStringLiteral("Updated 2025-26."));
    const Session stored = school.academics().sessions().constFirst();
    EXPECT_FALSE(stored.isActive);
    EXPECT_EQ(stored.endDate, QDate(2026, 7, 31));
    EXPECT_EQ(school.academics().classes().size(), 3);

    // `setActive` is static and changes only the flag of the session it is given, outside any
    // editor.
    SessionEditor::setActive(core, stored, true);
    EXPECT_TRUE(school.academics().sessions().constFirst().isActive);
}

}  // namespace
}  // namespace nivora
