/*
 * Tests drive the setup wizard's controller step by step against a freshly opened database, and
 * check both what each Next writes to the tables and what hydrateFromDatabase reads back when the
 * wizard opens again. The fixture builds an AppScope over the test database with a clock fixed at
 * 15 March 2026 10:00. Its helpers move the controller forward, reopen it, and read tables back as
 * joined strings, so that whole tables compare as string lists. The tests cover class rows keeping
 * their ids through renames, removals and wing moves, older sessions left untouched, and failed
 * steps leaving no partial rows. They also cover settings saved elsewhere surviving the wizard's
 * writes, and a second fixture in which a two-wing school is already written.
 */
#include "features/setup/data/setup_controller.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/generate_dialog_model.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/data/terms_editor.h"
#include "features/students/data/student_providers.h"
#include "features/students/data/student_repository.h"
#include "support/fee_snapshot.h"
#include "support/open_database.h"
#include "support/setup_class_key.h"
#include "support/two_wing_school.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

// What the wizard writes step by step and reads back when it opens again, on a fresh
// database, checked against the tables themselves.
class SetupCommitTest : public ::testing::Test {
protected:
    // Every helper and test reaches the controller through this one provider, so each call acts on
    // the same wizard state.
    SetupController& controller() { return scope.setup().setupControllerProvider; }
    // Tests copy this into a local (as `before`) whenever they need to compare it with the state
    // after later calls.
    const SetupState& state() { return controller().state(); }

    // The wizard opened again, as the wizard page opens it.
    void reopen() {
        // Invalidation comes before hydration, so the state that follows is read from the tables
        // and not carried over from the running wizard.
        controller().invalidate();
        controller().hydrateFromDatabase();
    }

    // Looked up by the class's current name on each call. A key already held in a local stays
    // usable after its class is renamed, and the trade-names tests rely on that.
    QString keyOf(const QString& name) { return testing::setupClassKey(state(), name); }

    // Next pressed from step 0 until `step` is shown, with the school named on the way.
    void nextUntil(int step) {
        // Does nothing when the wizard is already at or past `step`; it only moves forward.
        while (state().step < step) {
            // The profile step is the only one where the loop types something: the school name, so
            // that Next can pass it.
            if (state().step == 1) {
                controller().setProfile(
                    state().profile.copyWith({.name = QStringLiteral("Iqra School")}));
            }
            // A fatal gtest assertion inside a helper returns from the helper only. The loop
            // stops, the calling test goes on, and the wizard's error text is printed with the
            // failure.
            ASSERT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
        }
    }

    // Every class row as "name/section/session/sort", with its id when asked.
    QStringList classRows(bool withIds = false) {
        // With ids each row reads like "5:Class 1/A/1/3" instead of "Class 1/A/1/3". Comparing the
        // id form proves a row was kept, not deleted and written again with the same values.
        const QString columns = withIds ? QStringLiteral("id || ':' || ") : QString();
        return db.column(QStringLiteral("SELECT ") + columns +
                         QStringLiteral("name || '/' || section || '/' || session_id || '/' ||"
                                        " sort_order FROM classes ORDER BY id;"));
    }

    // The tests treat 0 from this as "no such row", as in the idOf checks below.
    qint64 scalar(const QString& sql) { return db.database().scalar(sql); }

    // An older session, closed or not, with a class, a student and a fee, written as another
    // screen would have written them.
    qint64 addOtherSession(bool active) {
        // The rows are written straight to the tables, bypassing the wizard, so that its reopen
        // has to find and ignore them by itself.
        Database& database = db.database();
        // The bool `active` is bound to is_active, so one helper serves both a closed and an
        // active older session.
        database.execute(QStringLiteral("INSERT INTO sessions (name, wing, start_date, end_date,"
                                        " is_active) VALUES ('2024-25', '', '2024-04-01',"
                                        " '2025-03-31', ?);"),
                         active);
        const qint64 session = database.lastInsertRowId();
        // 'Class 1' shares its name with a class of the current session, so a lookup by name alone
        // would collide. 'Old Class' appears only here.
        database.execute(QStringLiteral("INSERT INTO classes (name, section, session_id,"
                                        " sort_order) VALUES ('Class 1', 'A', ?, 7),"
                                        " ('Old Class', 'A', ?, 0);"),
                         session, session);
        // Only the row inserted just above carries this name, so the scalar finds its id.
        const qint64 oldClass =
            scalar(QStringLiteral("SELECT id FROM classes WHERE name = 'Old Class';"));
        database.execute(
            QStringLiteral("INSERT INTO fee_heads (name, kind) VALUES"
                           " ('Old Fee', 'tuition');"));
        // The cross join is filtered to this session's classes and the one head, which gives one
        // fee row of 99900 for each of the two classes.
        database.execute(QStringLiteral("INSERT INTO class_fees (class_id, fee_head_id, amount)"
                                        " SELECT c.id, h.id, 99900 FROM classes c, fee_heads h"
                                        " WHERE c.session_id = ? AND h.name = 'Old Fee';"),
                         session);
        // A student in the old class, so that the older session also holds a row other data refers
        // to.
        addStudent(oldClass, QStringLiteral("900"));
        return session;
    }

    void addStudent(qint64 classId, const QString& grNo) {
        db.database().execute(QStringLiteral("INSERT INTO students (gr_no, full_name, father_name,"
                                             " class_id, admission_date) VALUES (?, 'Ali', 'Raza',"
                                             " ?, '2025-04-01');"),
                              grNo, classId);
    }

    // Shared body of the two older-session tests, which differ only in that session's is_active.
    void checkOtherSessionLeftAlone(bool otherActive);

    // Yields the session's "name/is_active" line followed by one line per class that has a fee,
    // e.g. "2024-25/1" and then id, name and sort_order run together with "/99900". Both ?1
    // placeholders bind the same session id. Because the class id is part of each line, a moved or
    // recreated row shows up as a difference.
    QStringList otherSessionRows(qint64 session) {
        return db.column(QStringLiteral("SELECT name || '/' || is_active FROM sessions WHERE"
                                        " id = ?1 UNION ALL SELECT c.id || c.name || c.sort_order"
                                        " || '/' || f.amount FROM classes c JOIN class_fees f ON"
                                        " f.class_id = c.id WHERE c.session_id = ?1;"),
                         session);
    }

    // Members are built in declaration order, so the database exists before the scope that is
    // handed its handle and folder.
    testing::OpenDatabase db;
    // On 15 March 2026 the session that is running is April 2025 to March 2026, which is why the
    // first run produces "2025-26".
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))};
};

TEST_F(SetupCommitTest, TheFirstStepsAreWrittenAndReadBack) {
    // nextUntil(1) stops on the profile step before it types a name, so the full profile below is
    // the first one set.
    nextUntil(1);
    SchoolProfile profile = state().profile.copyWith(
        {.name = QStringLiteral("Iqra School"),
         .address = QStringLiteral("12 Mall Road, Lahore"),
         .phones = QList<SchoolPhone>{{QStringLiteral("Office"), QStringLiteral("0300-1234567")},
                                      {QString(), QStringLiteral(" ")}},
         .principalName = QStringLiteral("Saima Khan")});
    // The second phone has no label and only a space for its number. The checks below expect
    // school_phones to hold the Office row alone.
    controller().setProfile(profile);
    ASSERT_TRUE(controller().next());
    // Next on the sessions step takes the default session unchanged, which leaves the wizard on
    // the classes step.
    ASSERT_TRUE(controller().next());
    const QString classOne = keyOf(QStringLiteral("Class 1"));
    controller().addClassSection(classOne, QStringLiteral("B"));
    ASSERT_TRUE(controller().next());
    EXPECT_EQ(state().step, 4);

    EXPECT_EQ(db.column(QStringLiteral("SELECT name || '|' || address || '|' || principal_name"
                                       " FROM school_profile;")),
              QStringList({"Iqra School|12 Mall Road, Lahore|Saima Khan"}));
    EXPECT_EQ(db.column(QStringLiteral("SELECT label || ':' || phone FROM school_phones;")),
              QStringList({"Office:0300-1234567"}));
    // One session with an empty wing, running 2025-04-01 to 2026-03-31 and active, as derived from
    // the fixed clock.
    EXPECT_EQ(db.column(QStringLiteral("SELECT name || '|' || wing || '|' || start_date || '|' ||"
                                       " end_date || '|' || is_active FROM sessions;")),
              QStringList({"2025-26||2025-04-01|2026-03-31|1"}));
    // The session step writes the row's id back into the form, so the wizard and the table agree
    // on it.
    const qint64 session = scalar(QStringLiteral("SELECT id FROM sessions;"));
    EXPECT_EQ(state().sessions.front().id, session);
    // The thirteen ticked presets, in list order, Class 1 with two sections.
    const QStringList rows = classRows();
    // Thirteen ticked presets plus Class 1's extra section B give fourteen rows.
    ASSERT_EQ(rows.size(), 14);
    EXPECT_EQ(rows.front(), QStringLiteral("Play Group/A/%1/0").arg(session));
    // Section B shares its class's sort_order of 3; sort_order follows the class's list position
    // and not the row count.
    EXPECT_TRUE(rows.contains(QStringLiteral("Class 1/B/%1/3").arg(session)));
    EXPECT_EQ(rows.back(), QStringLiteral("Class 10/A/%1/12").arg(session));
    // The reached step is also stored in the settings, which is what lets a later open resume
    // there.
    EXPECT_EQ(scope.core().settingsRepositoryProvider.read()->load().setupStep(), 4);

    // Opened again (after a restart, or from Settings): the same state, from the database.
    const SetupState before = state();
    reopen();
    EXPECT_EQ(state().step, 4);
    EXPECT_EQ(state().profile.name, QStringLiteral("Iqra School"));
    EXPECT_EQ(state().sessions, before.sessions);
    EXPECT_FALSE(state().multipleWings);
    // Fifteen forms come back: the thirteen ticked presets and two unticked ones, all in their
    // original order.
    ASSERT_EQ(state().classes.size(), 15);
    for (qsizetype index = 0; index < 15; ++index) {
        const ClassForm& was = before.classes.at(index);
        const ClassForm& now = state().classes.at(index);
        EXPECT_EQ(now.name, was.name);
        EXPECT_EQ(now.selected, was.selected) << now.name.toStdString();
        EXPECT_EQ(now.sections, was.sections) << now.name.toStdString();
        // Only forms backed by a stored row carry a storedName, so it is present exactly for the
        // ticked ones.
        EXPECT_EQ(now.storedName.has_value(), was.selected) << now.name.toStdString();
    }
    // Nothing changed, so Next on the classes step writes nothing.
    const QStringList withIds = classRows(true);
    // The comparison with ids below shows that an unchanged classes step neither deletes nor
    // rewrites rows.
    controller().goTo(3);
    ASSERT_TRUE(controller().next());
    EXPECT_EQ(classRows(true), withIds);
}

TEST_F(SetupCommitTest, ClassesKeepTheirRowsThroughRenamesAndRemovals) {
    nextUntil(3);
    // A class that is not a preset is added after the fifteen presets.
    controller().addClass(QStringLiteral("Montessori"));
    ASSERT_TRUE(controller().next());
    const qint64 session = *state().sessions.front().id;
    // Returns 0 when no row matches, which the later checks use to tell that a row was deleted.
    const auto idOf = [&](const char* name, const char* section = "A") {
        return scalar(QStringLiteral("SELECT id FROM classes WHERE name = '%1' AND section = '%2';")
                          .arg(QLatin1String(name), QLatin1String(section)));
    };
    const qint64 classOne = idOf("Class 1");
    const qint64 classNine = idOf("Class 9");
    const qint64 classTen = idOf("Class 10");
    // A student now refers to Class 10, so unticking it must not delete its row.
    addStudent(classTen, QStringLiteral("1"));

    // A preset renamed after it was written keeps its row; so does one renamed again later.
    controller().goTo(3);
    // The rename happens after the row was written. Section B is then added under the new name,
    // through a key looked up again by that name.
    controller().renameClass(keyOf(QStringLiteral("Class 1")), QStringLiteral("Grade 1"));
    controller().addClassSection(keyOf(QStringLiteral("Grade 1")), QStringLiteral("B"));
    controller().toggleClass(keyOf(QStringLiteral("Class 9")), false);
    controller().toggleClass(keyOf(QStringLiteral("Class 10")), false);
    ASSERT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
    // The renamed class is expected to keep its original row id.
    EXPECT_EQ(idOf("Grade 1"), classOne);
    EXPECT_NE(idOf("Grade 1", "B"), 0);
    EXPECT_EQ(idOf("Class 9"), 0) << "an unticked class nobody refers to is deleted";
    EXPECT_NE(classNine, 0);
    // Unticking does not remove a row that students still refer to.
    EXPECT_EQ(idOf("Class 10"), classTen) << "a class with a student stays";
    // The fifteen presets fill sort positions 0 to 14, so the added class takes 15.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sort_order FROM classes WHERE name = 'Montessori';")),
              15);

    controller().goTo(3);
    controller().renameClass(keyOf(QStringLiteral("Grade 1")), QStringLiteral("Grade One"));
    // Removing section B is expected to delete that row, which leaves one "Grade%" row.
    controller().removeClassSection(keyOf(QStringLiteral("Grade One")), QStringLiteral("B"));
    ASSERT_TRUE(controller().next());
    EXPECT_EQ(idOf("Grade One"), classOne);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM classes WHERE name LIKE 'Grade%';")), 1);
    // Every write lands in the wizard's own session; no class is written to any other session.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM classes WHERE session_id <> %1;").arg(session)),
        0);

    // Reopened, the list shows the presets first and the school's own classes after them.
    reopen();
    // The preset list is rebuilt on reopen: "Class 1" shows as an unticked preset at its usual
    // place, because its row now carries another name.
    EXPECT_EQ(state().classes.at(3).name, QStringLiteral("Class 1"));
    EXPECT_FALSE(state().classes.at(3).selected);
    EXPECT_EQ(state().classes.at(12).name, QStringLiteral("Class 10"));
    // Class 10 stays ticked because its row still exists, with the student in it.
    EXPECT_TRUE(state().classes.at(12).selected) << "its row could not be removed";
    // Index 15 is the first entry after the fifteen presets, so the school's own classes follow
    // them, with Montessori last.
    EXPECT_EQ(state().classes.at(15).name, QStringLiteral("Grade One"));
    EXPECT_EQ(state().classes.back().name, QStringLiteral("Montessori"));
}

// Class 1 and Class 2 trade names: every name is still taken once, so the step is written, and
// each class keeps its row and its fees. A name that an unticked class with a student keeps
// cannot be taken, in any case of its letters: the step says why and writes nothing.
TEST_F(SetupCommitTest, ClassesTradeNamesButNoneTakesTheNameOfOneThatStays) {
    // Step 5 is where the grid amounts are typed; the Next below writes them.
    nextUntil(5);
    const QString one = keyOf(QStringLiteral("Class 1"));
    const QString two = keyOf(QStringLiteral("Class 2"));
    // Money::fromRupees(1000) is stored as 100000 in class_fees, as the tuition checks further
    // down show.
    controller().setGridAmount(one, QStringLiteral("Tuition Fee"), Money::fromRupees(1000));
    controller().setGridAmount(two, QStringLiteral("Tuition Fee"), Money::fromRupees(2000));
    ASSERT_TRUE(controller().next());
    const auto idOf = [this](const QString& name) {
        return db.database().scalar(QStringLiteral("SELECT id FROM classes WHERE name = ?;"), name);
    };
    const qint64 classOne = idOf(QStringLiteral("Class 1"));
    const qint64 classTwo = idOf(QStringLiteral("Class 2"));
    const auto tuitionOf = [this](qint64 classId) {
        return db.database().scalar(QStringLiteral("SELECT f.amount FROM class_fees f JOIN"
                                                   " fee_heads h ON h.id = f.fee_head_id"
                                                   " WHERE f.class_id = ? AND h.name = ?;"),
                                    classId, QStringLiteral("Tuition Fee"));
    };

    controller().goTo(3);
    // Between the two renames both classes are called "Class 2"; the name check runs only on Next,
    // so the swap can be done in two calls.
    controller().renameClass(one, QStringLiteral("Class 2"));
    controller().renameClass(two, QStringLiteral("Class 1"));
    // Walking from step 3 to 6 writes the classes step and then the fees steps again.
    nextUntil(6);
    EXPECT_EQ(idOf(QStringLiteral("Class 2")), classOne);
    EXPECT_EQ(idOf(QStringLiteral("Class 1")), classTwo);
    // Each class kept its own row, and so its own tuition, under the swapped names.
    EXPECT_EQ(tuitionOf(classOne), 100000);
    EXPECT_EQ(tuitionOf(classTwo), 200000);

    const qint64 classTen = idOf(QStringLiteral("Class 10"));
    // The student makes Class 10 a class whose row cannot go when it is unticked.
    addStudent(classTen, QStringLiteral("1"));
    controller().goTo(3);
    controller().toggleClass(keyOf(QStringLiteral("Class 10")), false);
    const QString nine = keyOf(QStringLiteral("Class 9"));
    const QStringList before = classRows(true);
    // The second spelling shows that the taken-name check ignores the case of the letters.
    for (const char* taken : {"Class 10", "class 10"}) {
        controller().renameClass(nine, QString::fromLatin1(taken));
        // A refused Next keeps the wizard on step 3 with the error set, and the id comparison
        // shows that no row changed.
        EXPECT_FALSE(controller().next()) << taken;
        EXPECT_EQ(state().step, 3);
        EXPECT_EQ(state().error, QStringLiteral("Class 10 - A still has students, so it keeps its "
                                                "name and no other class can take it."));
        EXPECT_EQ(classRows(true), before);
    }
    // A name no kept class holds lets the step through, and Class 10 keeps its row and its name.
    controller().renameClass(nine, QStringLiteral("Grade 9"));
    ASSERT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
    EXPECT_EQ(idOf(QStringLiteral("Class 10")), classTen);
    EXPECT_NE(idOf(QStringLiteral("Grade 9")), 0);
}

// A first run wrote this year's structure; an older session with a class of the same name,
// a student and fees is in the database too. The reopened wizard reads and writes only this
// year's session.
void SetupCommitTest::checkOtherSessionLeftAlone(bool otherActive) {
    // First run up to the fees step, with one tuition amount set for Class 1.
    nextUntil(5);
    controller().setGridAmount(keyOf(QStringLiteral("Class 1")), QStringLiteral("Tuition Fee"),
                               Money::fromRupees(2500));
    ASSERT_TRUE(controller().next());
    const qint64 current = *state().sessions.front().id;
    // The older session is added only after the first run, as another screen would add it.
    const qint64 other = addOtherSession(otherActive);
    const QStringList otherBefore = otherSessionRows(other);
    // One session line plus one line for each of its two classes with their fee.
    ASSERT_EQ(otherBefore.size(), 3);

    reopen();
    // Only the current session is read back, whether the older one is active or closed.
    ASSERT_EQ(state().sessions.size(), 1);
    EXPECT_EQ(state().sessions.front().id, current);
    EXPECT_FALSE(state().multipleWings);
    for (const ClassForm& form : state().classes) {
        EXPECT_NE(form.name, QStringLiteral("Old Class"));
    }
    // The grid holds only the class that was given an amount; the older session's Class 1 fee is
    // not read in.
    EXPECT_EQ(state().grid.keys(), QStringList({keyOf(QStringLiteral("Class 1"))}));
    // The key is built from the session id and the stored name, so the two sessions' "Class 1"
    // rows cannot share a key.
    EXPECT_EQ(keyOf(QStringLiteral("Class 1")), ClassForm::storedKey(current, "Class 1"));
    EXPECT_EQ(state().amountFor(keyOf(QStringLiteral("Class 1")), QStringLiteral("Tuition Fee")),
              Money::fromRupees(2500));

    // The rename is made while the wizard is on the sessions step; nextUntil(6) then writes it
    // through the classes step.
    controller().goTo(2);
    controller().renameClass(keyOf(QStringLiteral("Class 1")), QStringLiteral("Grade 1"));
    nextUntil(6);
    // Session, class ids, sort orders and fee amounts of the older session are all unchanged.
    EXPECT_EQ(otherSessionRows(other), otherBefore);
    // The rename is written to the current session's row and to no other session's.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM classes WHERE name = 'Grade 1'"
                                    " AND session_id = %1;")
                         .arg(current)),
              1);
}

TEST_F(SetupCommitTest, ReopenedWizardLeavesAClosedOlderSessionAlone) {
    // The closed case: an older session with is_active 0.
    checkOtherSessionLeftAlone(false);
}

TEST_F(SetupCommitTest, ReopenedWizardLeavesAnActiveOlderSessionAlone) {
    // The active case shows that being active alone does not bring the older session into the
    // wizard.
    checkOtherSessionLeftAlone(true);
}

TEST(SetupCurrentSessionsTest, EachWingGivesTheSessionRunningToday) {
    // Builds a one-year session: a start of April 2025 gives 2025-04-01 to 2026-03-31, since the
    // end is a day before the same date a year on.
    const auto session = [](qint64 id, const char* wing, int startYear, int startMonth,
                            bool active) {
        Session value;
        value.id = id;
        value.name = QString::number(startYear);
        value.wing = QString::fromLatin1(wing);
        value.startDate = QDate(startYear, startMonth, 1);
        value.endDate = value.startDate.addYears(1).addDays(-1);
        value.isActive = active;
        return value;
    };
    // Newest start first, as the repository lists them.
    struct Case {
        const char* name;
        QList<Session> sessions;
        QList<qint64> chosen;
    };
    // The same date as the fixture's clock.
    const QDate today(2026, 3, 15);
    // Traced cases: the 2026-04 start lies after today, so the running 2025 session is chosen.
    // When neither session runs today, the newest is chosen. An inactive session is passed over
    // even though it covers today. When all are inactive the newest comes back. With two wings,
    // one session per wing is chosen, each covering today.
    const QList<Case> cases = {
        {"next year already added",
         {session(2, "", 2026, 4, true), session(1, "", 2025, 4, true)},
         {1}},
        {"none running today", {session(2, "", 2023, 4, true), session(1, "", 2022, 4, true)}, {2}},
        {"the newest closed", {session(2, "", 2025, 4, false), session(1, "", 2024, 4, true)}, {1}},
        {"every session closed",
         {session(2, "", 2024, 4, false), session(1, "", 2023, 4, false)},
         {2}},
        {"two wings",
         {session(4, "Cambridge", 2025, 8, true), session(3, "Matric", 2025, 4, true),
          session(2, "Cambridge", 2024, 8, true), session(1, "Matric", 2024, 4, true)},
         {4, 3}},
    };
    for (const Case& c : cases) {
        QList<qint64> chosen;
        // currentSessions is static, so it is tested here without a controller or database.
        for (const Session& value : SetupController::currentSessions(c.sessions, today)) {
            chosen.append(*value.id);
        }
        EXPECT_EQ(chosen, c.chosen) << c.name;
    }
}

// A failure half-way through a step's writes (the database refusing one row) leaves none of
// the step's rows behind, and pressing Next again writes each row once.
TEST_F(SetupCommitTest, AFailedStepWritesNothingAndItsRetryNoRowTwice) {
    nextUntil(2);
    // Turning on multiple wings gives the sessions step two sessions, as the count of 2 after the
    // retry shows.
    controller().setMultipleWings(true);
    Database& database = db.database();
    // A temporary trigger on a main table makes any matching insert abort with "disk said no". Its
    // fixed name means only one can exist at a time, so each refuse needs an allow before the
    // next.
    const auto refuse = [&](const QString& table, const QString& when) {
        database.execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.") +
                         table + QStringLiteral(" WHEN ") + when +
                         QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'disk said no'); END;"));
    };
    const auto allow = [&] { database.execute(QStringLiteral("DROP TRIGGER temp.refuse;")); };

    refuse(QStringLiteral("sessions"), QStringLiteral("NEW.wing = 'Cambridge'"));
    // The refused insert fails the whole step: the wizard stays on step 2, stops being busy and
    // shows the message.
    EXPECT_FALSE(controller().next());
    EXPECT_EQ(state().step, 2);
    EXPECT_FALSE(state().busy);
    EXPECT_EQ(state().error, QStringLiteral("Could not save this session: disk said no"));
    // No session row remains, not even the session that was not refused, so the step's writes are
    // undone together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sessions;")), 0);
    // The form does not receive an id from an insert that was undone.
    EXPECT_FALSE(state().sessions.front().id.has_value());
    allow();
    ASSERT_TRUE(controller().next());
    // The retry writes each session once: two rows, not three.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sessions;")), 2);

    // Cambridge gets the two senior classes; Class 5 is refused on the first try.
    controller().setClassSession(keyOf(QStringLiteral("Class 9")), 1);
    controller().setClassSession(keyOf(QStringLiteral("Class 10")), 1);
    refuse(QStringLiteral("classes"), QStringLiteral("NEW.name = 'Class 5'"));
    EXPECT_FALSE(controller().next());
    EXPECT_EQ(state().error, QStringLiteral("Could not save this class: disk said no"));
    // One refused class leaves no class row at all.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM classes;")), 0);
    allow();
    ASSERT_TRUE(controller().next());
    // Thirteen classes in all, two of them in the second session, each written once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM classes;")), 13);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM classes WHERE session_id = %1;")
                         .arg(*state().sessions.at(1).id)),
              2);

    refuse(QStringLiteral("fee_heads"), QStringLiteral("NEW.name = 'Van Fee'"));
    EXPECT_FALSE(controller().next());
    // The same all-or-nothing rule holds for fee heads, and no head form keeps an id from the
    // failed attempt.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fee_heads;")), 0);
    for (const FeeHeadForm& head : state().feeHeads) {
        EXPECT_FALSE(head.id.has_value());
    }
    allow();
    ASSERT_TRUE(controller().next());
    // Nine head rows after the retry, including heads that are not ticked (Van Fee is stored with
    // is_active 0 in the next test).
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM fee_heads;")), 9);

    // A failure while the progress is stored keeps the step; the retry writes it again.
    database.execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.app_settings"
                       " BEGIN SELECT RAISE(ABORT, 'disk said no'); END;"));
    // Money(150000) is given in the stored unit of class_fees, not in rupees.
    controller().setGridAmount(keyOf(QStringLiteral("Class 1")), QStringLiteral("Tuition Fee"),
                               Money(150000));
    EXPECT_FALSE(controller().next());
    EXPECT_EQ(state().error, QStringLiteral("Could not save the settings: disk said no"));
    // A failure while the progress is stored keeps the wizard on the fees step, even though the
    // fee itself was a separate write.
    EXPECT_EQ(state().step, 5);
    allow();
    ASSERT_TRUE(controller().next());
    // After the retry the single fee exists once and was not doubled.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM class_fees;")), 1);
}

TEST_F(SetupCommitTest, FeeHeadsAndAmountsAreWrittenForEverySectionAndReadBack) {
    nextUntil(3);
    // Section B is added here so that the grid below has to reach both sections of Class 1.
    controller().addClassSection(keyOf(QStringLiteral("Class 1")), QStringLiteral("B"));
    ASSERT_TRUE(controller().next());
    // Sports Fee becomes seasonal, ticked, with one month chosen and a short code; the Next below
    // stores all four fields.
    controller().setFeeHeadKind(QStringLiteral("Sports Fee"), FeeHeadKind::seasonal);
    controller().toggleFeeHead(QStringLiteral("Sports Fee"), true);
    controller().toggleFeeHeadMonth(QStringLiteral("Sports Fee"), 6);
    controller().setFeeHeadCode(QStringLiteral("Sports Fee"), QStringLiteral("SP"));
    ASSERT_TRUE(controller().next());
    // Rows ordered by sort_order: Van Fee is stored although unticked (is_active 0), and COALESCE
    // shows '-' where no short code is set.
    EXPECT_EQ(db.column(QStringLiteral("SELECT name || '/' || kind || '/' || is_active || '/' ||"
                                       " sort_order || '/' || active_months || '/' ||"
                                       " COALESCE(short_code, '-') FROM fee_heads"
                                       " WHERE name IN ('Tuition Fee', 'Van Fee', 'Sports Fee')"
                                       " ORDER BY sort_order;")),
              QStringList({"Tuition Fee/tuition/1/0/0/-", "Van Fee/recurring/0/5/0/-",
                           "Sports Fee/seasonal/1/7/32/SP"}));
    for (const FeeHeadForm& head : state().feeHeads) {
        EXPECT_TRUE(head.id.has_value());
    }
    // The app-wide fee head list reads all nine heads, so it sees the wizard's write.
    EXPECT_EQ(scope.core().feeHeadListProvider.read().size(), 9);

    // Class 2 is renamed on its way through Class 1's name; each keeps its own amounts.
    const QString classOne = keyOf(QStringLiteral("Class 1"));
    const QString classTwo = keyOf(QStringLiteral("Class 2"));
    controller().setGridAmount(classOne, QStringLiteral("Tuition Fee"), Money::fromRupees(2000));
    // A zero set on purpose is stored as a 0 row, unlike a head left unset, which gets no row.
    controller().setGridAmount(classOne, QStringLiteral("Sports Fee"), Money());
    controller().setGridAmount(classTwo, QStringLiteral("Tuition Fee"), Money::fromRupees(2500));
    controller().goTo(3);
    // The class is typed letter by letter, passing through "Class 1", which would collide with
    // another class; only the last name, "Class 1A", reaches Next.
    for (const char* typed : {"Class ", "Class 1", "Class 1A"}) {
        controller().renameClass(classTwo, QString::fromLatin1(typed));
    }
    nextUntil(6);
    // Both sections of Class 1 carry the same amounts. Class 1A has only the tuition it was given:
    // 2500 rupees stored as 250000.
    EXPECT_EQ(
        db.column(QStringLiteral("SELECT c.name || '/' || c.section || '/' || h.name || '/' ||"
                                 " f.amount FROM class_fees f"
                                 " JOIN classes c ON c.id = f.class_id"
                                 " JOIN fee_heads h ON h.id = f.fee_head_id"
                                 " ORDER BY c.sort_order, c.section, h.sort_order;")),
        QStringList({"Class 1/A/Tuition Fee/200000", "Class 1/A/Sports Fee/0",
                     "Class 1/B/Tuition Fee/200000", "Class 1/B/Sports Fee/0",
                     "Class 1A/A/Tuition Fee/250000"}));

    // Reopened, the amounts come back to the same classes.
    reopen();
    // Amounts come back under the keys of the renamed classes.
    EXPECT_EQ(state().amountFor(keyOf(QStringLiteral("Class 1")), QStringLiteral("Tuition Fee")),
              Money::fromRupees(2000));
    EXPECT_EQ(state().amountFor(keyOf(QStringLiteral("Class 1A")), QStringLiteral("Tuition Fee")),
              Money::fromRupees(2500));
    const SetupState before = state();
    // Hydrating twice in a row gives the same heads and grid.
    reopen();
    EXPECT_EQ(state().feeHeads, before.feeHeads);
    EXPECT_EQ(state().grid, before.grid);
}

TEST_F(SetupCommitTest, SettingsWritesKeepWhatWasChangedElsewhere) {
    nextUntil(2);
    // While the wizard is open (from Settings, say) a backup runs and the printing changes.
    SettingsRepository& repository = *scope.core().settingsRepositoryProvider.read();
    repository.save(
        repository.load().copyWith({.challanShowLogo = false,
                                    .challanCopies = 3,
                                    .backupDirectory = QStringLiteral("/mnt/usb"),
                                    .lastBackupAt = QStringLiteral("2026-03-15T09:59:00.000")}));

    // The wizard moves on after the outside save, so its next settings write happens after it.
    ASSERT_TRUE(controller().next());
    controller().setSettings(state().settings.copyWith(
        {.challanDueDay = 12, .fineEnabled = true, .fineAmount = Money::fromRupees(100)}));
    // Stepping back and walking to step 8 makes the wizard store its settings on several steps,
    // each time after the outside save.
    controller().goTo(2);
    nextUntil(8);
    controller().finish();
    EXPECT_FALSE(state().error.has_value());

    const AppSettings stored = repository.load();
    EXPECT_TRUE(stored.setupCompleted());
    EXPECT_EQ(stored.setupStep(), 8);
    EXPECT_EQ(stored.challanDueDay(), 12);
    EXPECT_EQ(stored.fineAmount(), Money::fromRupees(100));
    // The fields saved elsewhere survive every wizard write, beside the wizard's own due day and
    // fine.
    EXPECT_FALSE(stored.challanShowLogo());
    EXPECT_EQ(stored.challanCopies(), 3);
    EXPECT_EQ(stored.backupDirectory(), QStringLiteral("/mnt/usb"));
    EXPECT_EQ(stored.lastBackupAt(), QStringLiteral("2026-03-15T09:59:00.000"));
    // The app-wide settings provider and the wizard's own copy both match what is stored.
    EXPECT_EQ(scope.core().appSettingsProvider.read(), stored);
    EXPECT_EQ(state().settings, stored);
}

// The challan rules and alerts are stored as chosen: a format without "{seq}" is refused on its
// own step and never blocks an earlier one; a warning at or past critical is only pointed out.
// "Finish setup" shows a failure, and a second press writes nothing.
TEST_F(SetupCommitTest, ChallanRulesAlertsAndFinishAreStoredOnce) {
    SettingsRepository& repository = *scope.core().settingsRepositoryProvider.read();
    nextUntil(7);
    // A format without {seq} is refused on the challan step.
    controller().setSettings(
        state().settings.copyWith({.challanNoFormat = QStringLiteral("CH-{yy}{mm}")}));
    EXPECT_FALSE(controller().next());
    EXPECT_EQ(state().error, QStringLiteral("The challan number format must contain {seq}, where "
                                            "the running number goes."));
    controller().goTo(2);
    // An earlier step can still be written while the challan step holds a refused value.
    ASSERT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
    // Stepping back did not store the refused format: the stored one is still the default, and the
    // progress is step 3.
    EXPECT_EQ(repository.load().challanNoFormat(), AppSettings::defaultChallanNoFormat());
    EXPECT_EQ(repository.load().setupStep(), 3);
    EXPECT_EQ(state().settings.challanNoFormat(), QStringLiteral("CH-{yy}{mm}"))
        << "what was typed stays in the wizard";

    nextUntil(7);
    controller().setSettings(
        state().settings.copyWith({.challanDueDay = 28,
                                   .challanNoFormat = QStringLiteral("CH-{yy}{mm}-{seq}"),
                                   .fineEnabled = true,
                                   .arrearsCarryForward = false}));
    // Typed as text in rupees; "150" is stored as Money::fromRupees(150).
    controller().enterFineAmount(QStringLiteral("150"));
    ASSERT_TRUE(controller().next());
    controller().setSettings(
        state().settings.copyWith({.alertWarningDays = 120, .alertCriticalDays = 90}));
    // Warning at 120 days and critical at 90 gives no error; such a pair is only pointed out.
    EXPECT_EQ(controller().validate(8), std::nullopt);
    ASSERT_TRUE(controller().next());
    const AppSettings stored = repository.load();
    EXPECT_EQ(stored.challanNoFormat(), QStringLiteral("CH-{yy}{mm}-{seq}"));
    EXPECT_EQ(stored.challanDueDay(), 28);
    EXPECT_EQ(stored.fineAmount(), Money::fromRupees(150));
    EXPECT_TRUE(stored.fineEnabled());
    EXPECT_FALSE(stored.arrearsCarryForward());
    EXPECT_EQ(stored.alertWarningDays(), 120);
    EXPECT_EQ(stored.alertCriticalDays(), 90);
    // Writing the last step does not mark setup complete; only finish does.
    EXPECT_FALSE(stored.setupCompleted());

    // Finish: a failed write is shown and can be tried again; a second press writes nothing.
    Database& database = db.database();
    const QString refuse = QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.app_settings"
        " BEGIN SELECT RAISE(ABORT, 'disk said no'); END;");
    database.execute(refuse);
    // With the settings update refused, finish shows the message, is no longer busy and does not
    // count as finished.
    EXPECT_FALSE(controller().finish());
    EXPECT_EQ(state().error, QStringLiteral("Could not save the settings: disk said no"));
    EXPECT_FALSE(state().busy);
    EXPECT_FALSE(state().finished);
    EXPECT_FALSE(repository.load().setupCompleted());
    database.execute(QStringLiteral("DROP TRIGGER temp.refuse;"));
    // Once the trigger is gone, the retry completes setup.
    EXPECT_TRUE(controller().finish());
    EXPECT_TRUE(state().finished);
    EXPECT_TRUE(repository.load().setupCompleted());
    // The refusing trigger is back. The missing error after the second press shows that this press
    // did not try to write at all.
    database.execute(refuse);
    EXPECT_FALSE(controller().finish()) << "pressed again";
    EXPECT_FALSE(state().error.has_value()) << "the second press wrote nothing";
}

TEST_F(SetupCommitTest, ARefusedWriteShowsItsSentence) {
    nextUntil(2);
    // An older Boys-wing session named 2024-25 already exists in the table.
    db.database().execute(
        QStringLiteral("INSERT INTO sessions (name, wing, start_date, end_date,"
                       " is_active) VALUES ('2024-25', 'Boys', '2024-04-01',"
                       " '2025-03-31', 0);"));
    controller().setMultipleWings(true);
    // The first form is given the same name and wing as the existing row, which the database
    // refuses.
    controller().updateSession(
        0, state().sessions.at(0).copyWith(
               {.name = QStringLiteral("2024-25"), .wing = QStringLiteral("Boys")}));
    EXPECT_FALSE(controller().next());
    // The refusal is shown as a sentence naming the session and its wing, and no row is added.
    EXPECT_EQ(state().error, QStringLiteral("A session named \"2024-25\" already exists for the "
                                            "Boys wing. Use a different name or year."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sessions;")), 1);

    // A free name lets the sessions step through, and the walk continues to the challan step.
    controller().updateSession(
        0, state().sessions.at(0).copyWith({.name = QStringLiteral("2025-26")}));
    nextUntil(7);
    // "CH" lacks {seq}, so the challan step refuses it and stays on step 7.
    controller().setSettings(state().settings.copyWith({.challanNoFormat = QStringLiteral("CH")}));
    EXPECT_FALSE(controller().next());
    EXPECT_EQ(state().step, 7);
    EXPECT_EQ(state().error, QStringLiteral("The challan number format must contain {seq}, where "
                                            "the running number goes."));
}

// A school whose two wings run classes of the same names, the Girls' copied from the Boys' at
// +50%, with boys in the Boys' Class 1 only. The wizard is opened again from Settings and
// walked through from its first step to "Finish setup": each wing's classes, sections and fees
// are read and written as that wing's own, and nothing else changes.
class SetupTwoWingsTest : public SetupCommitTest {
protected:
    // Back to "Welcome" on the rail, then Next on every step and "Finish setup"; `onClasses`
    // runs on the classes step.
    void walkThrough(const std::function<void()>& onClasses = {}) {
        // The school fixture leaves setup completed, so a reopen lands on the last step, as a
        // reopen from Settings would.
        reopen();
        ASSERT_EQ(state().step, SetupState::lastStep);
        controller().goTo(0);
        // Every step is written once in order. The hook runs only when the loop is on step 3, just
        // before that step's Next.
        while (state().step < SetupState::lastStep) {
            if (state().step == 3 && onClasses) {
                onClasses();
            }
            // A failing Next returns from walkThrough only, with the step number and error
            // printed.
            ASSERT_TRUE(controller().next())
                << state().step << ": " << state().error.value_or(QString()).toStdString();
        }
        ASSERT_TRUE(controller().finish()) << state().error.value_or(QString()).toStdString();
    }

    // The wizard's form of the class called `name` in the wing `wing`, or null.
    const ClassForm* formIn(const QString& wing, const QString& name) {
        // Returns a pointer into the wizard's class list. Tests copy the key out before calling
        // the controller again.
        for (const ClassForm& form : state().classes) {
            // The index is checked against the session list before that session's wing is read.
            if (form.name == name && form.sessionIndex < state().sessions.size() &&
                state().sessions.at(form.sessionIndex).wing == wing) {
                return &form;
            }
        }
        return nullptr;
    }

    QStringList feesOf(qint64 classId) {
        // One "head=amount" per stored fee, in the heads' sort order.
        return db.column(QStringLiteral("SELECT h.name || '=' || f.amount FROM class_fees f"
                                        " JOIN fee_heads h ON h.id = f.fee_head_id"
                                        " WHERE f.class_id = ? ORDER BY h.sort_order;"),
                         classId);
    }

    // Declared after scope, so it is built once the scope it writes through exists.
    testing::TwoWingSchool school{scope};
};

TEST_F(SetupTwoWingsTest, EachWingsClassesAndFeesAreReadAsItsOwn) {
    const QString boysOne = QStringLiteral("Class 1");
    // The Girls' Admission and Sports amounts are the Boys' at +50%, e.g. 500000 to 750000.
    EXPECT_EQ(feesOf(school.classId(school.boys(), boysOne)),
              QStringList({"Tuition Fee=100000", "Admission Fee=500000", "Sports Fee=30000"}));
    EXPECT_EQ(feesOf(school.classId(school.girls(), QStringLiteral("Class 3"))),
              QStringList({"Tuition Fee=150200", "Admission Fee=750000", "Sports Fee=45000"}));

    reopen();
    ASSERT_EQ(state().sessions.size(), 2);
    EXPECT_TRUE(state().multipleWings);
    // Thirteen classes for each of the two wings.
    EXPECT_EQ(state().selectedClasses().size(), 26);
    const ClassForm* boys = formIn(QStringLiteral("Boys"), boysOne);
    const ClassForm* girls = formIn(QStringLiteral("Girls"), boysOne);
    ASSERT_NE(boys, nullptr);
    ASSERT_NE(girls, nullptr);
    // Same name, different session, different key.
    EXPECT_NE(boys->key, girls->key);
    EXPECT_EQ(girls->sections, QStringList({"A"}));
    EXPECT_EQ(state().amountFor(boys->key, QStringLiteral("Tuition Fee")), Money::fromRupees(1000));
    EXPECT_EQ(state().amountFor(girls->key, QStringLiteral("Tuition Fee")),
              Money::fromRupees(1500));
    EXPECT_EQ(state().classLabel(*girls), QStringLiteral("Class 1 \u00b7 2025-26 (Girls)"));
    // The duplicate-name rule applies within a wing only.
    EXPECT_EQ(controller().validate(3), std::nullopt) << "two wings may each run a Class 1";

    // A refused amount names the wing as well as the class.
    const QString girlsKey = girls->key;
    // "-5" is refused and the error names the wing as well as the class.
    controller().enterGridAmount(girlsKey, QStringLiteral("Tuition Fee"), QStringLiteral("-5"));
    EXPECT_EQ(
        state().error,
        QStringLiteral("Tuition Fee for Class 1 \u00b7 2025-26 (Girls) cannot be below zero."));
}

TEST_F(SetupTwoWingsTest, AClassOnlyTheOtherWingRunsCanBeAddedToTheFirst) {
    reopen();
    const ClassForm* girlsTen = formIn(QStringLiteral("Girls"), QStringLiteral("Class 10"));
    ASSERT_NE(girlsTen, nullptr);
    // After the rename, "O Level" is held only by a Girls class.
    controller().renameClass(girlsTen->key, QStringLiteral("O Level"));
    const qsizetype before = state().classes.size();
    // The lowercase name is still accepted and lands in the Boys wing, the first one.
    controller().addClass(QStringLiteral("o level"));
    ASSERT_EQ(state().classes.size(), before + 1);
    EXPECT_NE(formIn(QStringLiteral("Boys"), QStringLiteral("o level")), nullptr);
    // Within the first wing a name is still taken once.
    controller().addClass(QStringLiteral("Class 1"));
    EXPECT_EQ(state().classes.size(), before + 1);
}

TEST_F(SetupTwoWingsTest, AWalkThroughWithoutChangesLeavesEveryTableAsItWas) {
    const QStringList before = school.everyRow();
    walkThrough();
    // The walk with no edits writes no differing row in any table.
    EXPECT_EQ(testing::FeeSnapshot::differences(before, school.everyRow()), QStringList());
}

TEST_F(SetupTwoWingsTest, ASectionAddedToOneWingsClassChangesNothingElse) {
    const QStringList before = school.everyRow();
    walkThrough([this] {
        const ClassForm* girlsTwo = formIn(QStringLiteral("Girls"), QStringLiteral("Class 2"));
        ASSERT_NE(girlsTwo, nullptr);
        // The only edit of this walk.
        controller().addClassSection(girlsTwo->key, QStringLiteral("B"));
    });

    // The one new row and its fees, priced as the class's first section; every other row of
    // both wings is as it was.
    const qint64 added =
        school.classId(school.girls(), QStringLiteral("Class 2"), QStringLiteral("B"));
    ASSERT_NE(added, 0);
    EXPECT_EQ(feesOf(added), feesOf(school.classId(school.girls(), QStringLiteral("Class 2"))));
    // The new section copies section A's fees, including its 180000 tuition.
    EXPECT_EQ(feesOf(added),
              QStringList({"Tuition Fee=180000", "Admission Fee=750000", "Sports Fee=45000"}));
    // It shares sort_order 4 with its class's other section.
    EXPECT_EQ(db.column(QStringLiteral("SELECT sort_order FROM classes WHERE id = ?;"), added),
              QStringList({"4"}));
    EXPECT_EQ(school.changesBesides(before, added), QStringList());
    // 26 classes before, plus the one new section.
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM classes;")), QStringList({"27"}));
}

// Edits of one wing's classes write that wing's rows only: a class renamed keeps its row, one
// unticked with nobody in it goes with its fees, and one moved to the other wing (refused while
// that wing has a class of its name) takes its own row along. Nothing else changes.
TEST_F(SetupTwoWingsTest, EditsOfOneWingsClassesTouchTheirOwnRowsOnly) {
    const qint64 girlsThree = school.classId(school.girls(), QStringLiteral("Class 3"));
    const qint64 girlsFour = school.classId(school.girls(), QStringLiteral("Class 4"));
    const qint64 girlsTen = school.classId(school.girls(), QStringLiteral("Class 10"));
    const QStringList before = school.everyRow();
    walkThrough([this] {
        // Yields an empty key when no such class is found.
        const auto keyIn = [this](const char* wing, const char* name) {
            const ClassForm* form = formIn(QString::fromLatin1(wing), QString::fromLatin1(name));
            return form != nullptr ? form->key : QString();
        };
        const QString ten = keyIn("Girls", "Class 10");
        controller().renameClass(keyIn("Girls", "Class 3"), QStringLiteral("Grade 3"));
        controller().toggleClass(keyIn("Girls", "Class 4"), false);
        // Index 0 is the Boys session, which already runs a Class 10, so the move is refused until
        // the rename below.
        controller().setClassSession(ten, 0);
        EXPECT_EQ(controller().validate(3),
                  QStringLiteral("Two classes cannot share the same name."));
        controller().renameClass(ten, QStringLiteral("O Level"));
    });

    // The renamed class kept its row.
    EXPECT_EQ(school.classId(school.girls(), QStringLiteral("Grade 3")), girlsThree);
    // Unticked with nobody in it, Class 4 is gone along with its fees.
    EXPECT_EQ(school.classId(school.girls(), QStringLiteral("Class 4")), 0);
    // The moved class's row now sits in the Boys session, with the Girls' fees it already had.
    EXPECT_EQ(school.classId(school.boys(), QStringLiteral("O Level")), girlsTen);
    EXPECT_EQ(feesOf(girlsTen),
              QStringList({"Tuition Fee=150000", "Admission Fee=750000", "Sports Fee=45000"}));
    for (const QString& line : testing::FeeSnapshot::differences(before, school.everyRow())) {
        bool ownRow = false;
        for (const qint64 id : {girlsThree, girlsFour, girlsTen}) {
            // Every changed line must be one of the three classes' own rows or one of their fees,
            // as the snapshot lines are matched here.
            ownRow = ownRow || line.contains(QStringLiteral(" classes#%1: ").arg(id)) ||
                     line.contains(QStringLiteral(", class_id=%1, ").arg(id));
        }
        EXPECT_TRUE(ownRow) << line.toStdString();
    }
}

// The Girls' Class 1, charged Rs. 1,200 by the Girls' term and given its own dates for it
// (charged in April, when the Boys' term is charged too), moves to the Boys' wing as Grade 1,
// whose term then charges it Rs. 800. (It cannot go as Class 1: the Boys' Class 1, unticked,
// keeps its name while its boys are in it.) No class keeps a row of another wing's term, and a
// pupil of Grade 1 billed for April pays the examination fee once, at the Boys' amount.
TEST_F(SetupTwoWingsTest, AClassMovedToTheOtherWingLeavesItsOldWingsTermsBehind) {
    const qint64 moved = school.classId(school.girls(), QStringLiteral("Class 1"));
    // Adds a test failure and returns a default Term when the session has no term.
    const auto termOf = [this](qint64 session) {
        for (const Term& term : scope.setup().termListProvider.read()) {
            if (term.sessionId == session) {
                return term;
            }
        }
        ADD_FAILURE() << "no term of session " << session;
        return Term();
    };
    TermsEditor terms(scope.core(), scope.setup());
    // The Girls' term gives this class a period of its own, which must not follow the class into
    // the Boys wing.
    terms.setClassPeriod(termOf(school.girls()), moved, TermPeriod{2025, 4, 2025, 6, 2025, 4});

    walkThrough([this] {
        const ClassForm* girlsOne = formIn(QStringLiteral("Girls"), QStringLiteral("Class 1"));
        ASSERT_NE(girlsOne, nullptr);
        const QString key = girlsOne->key;
        const QString boysKey = formIn(QStringLiteral("Boys"), QStringLiteral("Class 1"))->key;
        controller().setClassSession(key, 0);
        // The Boys' Class 1 has students, so unticking it does not free its name.
        controller().toggleClass(boysKey, false);
        // Refused inside the hook; the wizard stays on step 3, and walkThrough's own Next runs
        // after the re-tick and rename below.
        EXPECT_FALSE(controller().next());
        EXPECT_EQ(state().error,
                  QStringLiteral("Class 1 - A \u00b7 2025-26 (Boys) still has students, so it "
                                 "keeps its name and no other class can take it."));
        controller().toggleClass(boysKey, true);
        controller().renameClass(key, QStringLiteral("Grade 1"));
    });
    ASSERT_EQ(school.classId(school.boys(), QStringLiteral("Grade 1")), moved);
    // No charge or period row may join a class to a term of another session.
    EXPECT_EQ(db.column(QStringLiteral(
                  "SELECT 'charge ' || r.id FROM term_charges r JOIN terms t ON t.id = r.term_id"
                  " JOIN classes c ON c.id = r.class_id WHERE t.session_id <> c.session_id"
                  " UNION ALL SELECT 'dates ' || r.id FROM term_class_periods r"
                  " JOIN terms t ON t.id = r.term_id JOIN classes c ON c.id = r.class_id"
                  " WHERE t.session_id <> c.session_id;")),
              QStringList());

    const qint64 examinationFee = db.database().scalar(
        QStringLiteral("SELECT id FROM fee_heads WHERE name = 'Examination Fee';"));
    // "800" is taken as rupees, so the Boys' exam charge is stored as 80000.
    ASSERT_EQ(terms.setCharge(termOf(school.boys()), moved, examinationFee, QStringLiteral("800")),
              std::nullopt);
    const qint64 pupil = scope.students().studentRepositoryProvider.read()->save(
        Student({.grNo = QStringLiteral("201"),
                 .fullName = QStringLiteral("Usman Ali"),
                 .fatherName = QStringLiteral("Ali Khan"),
                 .classId = moved,
                 .admissionDate = QDate(2025, 4, 1)}));
    GenerateDialogModel generate(scope.core(), scope.students(), scope.fees());
    // April 2025 billing for the Boys session, with only the moved class ticked.
    generate.setSession(school.boys());
    generate.setYear(2025);
    generate.setMonth(4);
    generate.setTicked(moved, true);
    ASSERT_TRUE(generate.buildPreview()) << generate.error().toStdString();
    // One challan is expected: one pupil in the ticked class.
    ASSERT_EQ(generate.commit(), 1) << generate.error().toStdString();
    // Tuition and admission keep the Girls' amounts, and the exam fee appears once, at the Boys'
    // 80000.
    EXPECT_EQ(
        db.column(QStringLiteral("SELECT i.description || ' ' || i.amount FROM challan_items i"
                                 " JOIN challans c ON c.id = i.challan_id"
                                 " WHERE c.student_id = ? ORDER BY i.id;"),
                  pupil),
        QStringList({"Tuition Fee 150000", "Admission Fee 750000", "Examination Fee 80000"}));
}

// The two wings trade their names on the sessions step, and the two Class 10s their wings on
// the classes step: every name is still taken once, so both steps are written, and every row
// keeps its id.
TEST_F(SetupTwoWingsTest, WingsAndClassesTradePlacesInOneStep) {
    const qint64 boysTen = school.classId(school.boys(), QStringLiteral("Class 10"));
    const qint64 girlsTen = school.classId(school.girls(), QStringLiteral("Class 10"));
    reopen();
    controller().goTo(2);
    ASSERT_EQ(state().sessions.size(), 2);
    // Both forms have their wings swapped before Next, so for a moment both carry the same wing.
    for (const int index : {0, 1}) {
        const SessionForm& form = state().sessions.at(index);
        controller().updateSession(index, form.copyWith({.wing = form.wing == QStringLiteral("Boys")
                                                                     ? QStringLiteral("Girls")
                                                                     : QStringLiteral("Boys")}));
    }
    // The step is written with each session keeping its id and only its wing changing.
    ASSERT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
    EXPECT_EQ(db.column(QStringLiteral("SELECT wing FROM sessions WHERE id = ?;"), school.boys()),
              QStringList({"Girls"}));
    EXPECT_EQ(db.column(QStringLiteral("SELECT wing FROM sessions WHERE id = ?;"), school.girls()),
              QStringList({"Boys"}));

    // The loop runs over a copy because setClassSession changes the class list being read.
    for (const ClassForm& form : QList<ClassForm>(state().classes)) {
        if (form.name == QStringLiteral("Class 10")) {
            // With two sessions, 1 - index sends each Class 10 to the other one.
            controller().setClassSession(form.key, 1 - form.sessionIndex);
        }
    }
    ASSERT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
    // Each Class 10 kept its own row and only changed wings.
    EXPECT_EQ(school.classId(school.girls(), QStringLiteral("Class 10")), boysTen);
    EXPECT_EQ(school.classId(school.boys(), QStringLiteral("Class 10")), girlsTen);
}

}  // namespace
}  // namespace nivora
