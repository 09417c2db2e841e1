/*
 * Drives the student add-and-edit form against a fixture school and reads the results back with
 * SQL. Each form is built over the scope's core, students and families services, opened, filled
 * box by box through edit and chooseClass, then saved. The tests cover the GR and roll numbers the
 * form proposes, the validation messages, refusals that leave the table unchanged, and the sibling
 * search by father's CNIC or guardian phone with the family link it makes on save. A second
 * fixture checks which classes the form offers when several sessions have a class of the same
 * name.
 */
#include "features/students/data/student_form.h"

#include "app/app_scope.h"
#include "core/database/database.h"
#include "features/families/data/family_providers.h"
#include "features/students/data/student_providers.h"
#include "features/students/domain/student_write_exception.h"
#include "support/archived_school.h"
#include "support/fixture_school.h"
#include "support/query_rows.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using Box = StudentForm::Box;

// The two names are required, so tests that care about other boxes fill them this way before
// saving.
void fillNames(StudentForm& form) {
    form.edit(Box::fullName, QStringLiteral("Usman Raza"));
    form.edit(Box::fatherName, QStringLiteral("Raza Khan"));
}

// The fixture school (GR numbers 101 to 106; roll numbers 2 and 10 in One, A3, none and 5 in
// Two, 1 in Three) with the household numbers the sibling search compares: Ali's father's
// CNIC, a phone Ali and Sara share, and the Ahmed family's phone on Bilal.
class StudentFormTest : public ::testing::Test {
protected:
    // Sara's phone holds the same digits as Ali's but without the dash. The sibling tests expect
    // them to match, so the search compares digits, not the text as typed.
    StudentFormTest() {
        sql("UPDATE students SET father_cnic = '35201-1234567-1', guardian_phone = '0300-1111111'"
            " WHERE id = ?;",
            school.ali);
        sql("UPDATE students SET guardian_phone = '03001111111' WHERE id = ?;", school.sara);
        sql("UPDATE students SET guardian_phone = '0321-7654321' WHERE id = ?;", school.bilal);
    }

    // Values are passed as bound parameters, matching the "?" placeholders in each statement.
    template <typename... Args>
    void sql(const char* statement, const Args&... values) {
        school.database().execute(QString::fromUtf8(statement), values...);
    }
    // Each row comes back as one string with columns joined by "|" and a null shown as NULL.
    QStringList column(const char* query) {
        return testing::queryRows(school.database(), QString::fromUtf8(query));
    }

    // No student means a new student; the optional class is what the form starts on.
    StudentForm newForm(std::optional<qint64> classId = std::nullopt) {
        StudentForm form(scope.core(), scope.students(), scope.families(), std::nullopt, classId);
        form.open();
        return form;
    }
    StudentForm editForm(qint64 studentId) {
        StudentForm form(scope.core(), scope.students(), scope.families(),
                         school.student(studentId));
        form.open();
        return form;
    }
    testing::FixtureSchool school;
    // Declared after school so that the school's database exists when the scope is built over it.
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(StudentFormTest, ANewStudentGetsTheNextNumbersUntilTheUserTypesTheirOwn) {
    StudentForm form = newForm(school.classOne);
    EXPECT_EQ(form.title(), QStringLiteral("New student"));
    EXPECT_EQ(form.saveLabel(), QStringLiteral("Add student"));
    // The fixture's GR numbers run from 101 to 106, so 107 is proposed; class One's highest roll
    // number is 10, so 11 is proposed.
    EXPECT_EQ(form.text(Box::grNo), QStringLiteral("107"));
    EXPECT_EQ(form.text(Box::rollNo), QStringLiteral("11"));
    // The admission date defaults to the fixture clock's day.
    EXPECT_EQ(form.admission, QDate(2025, 5, 15));
    EXPECT_EQ(form.status, StudentStatus::active);
    EXPECT_FALSE(form.dob.has_value());
    // Another class before the roll number is typed: that class's next number ("A3" is no
    // number, so Two goes on from Omar's 5).
    form.chooseClass(school.classTwo);
    EXPECT_EQ(form.text(Box::rollNo), QStringLiteral("6"));
    // Typing, even clearing the box again, ends the suggestions for good.
    form.edit(Box::rollNo, QStringLiteral("9"));
    form.edit(Box::rollNo, QString());
    form.chooseClass(school.classThree);
    // Once the user has typed into the roll number box, choosing class Three proposes nothing,
    // even though the box was cleared again.
    EXPECT_EQ(form.text(Box::rollNo), QString());

    // Without a class only the GR number is proposed.
    StudentForm unplaced = newForm();
    EXPECT_EQ(unplaced.text(Box::grNo), QStringLiteral("107"));
    EXPECT_EQ(unplaced.text(Box::rollNo), QString());
    unplaced.chooseClass(school.classThree);
    // Three's only roll number is 1, so choosing it later still proposes 2.
    EXPECT_EQ(unplaced.text(Box::rollNo), QStringLiteral("2"));
}

TEST_F(StudentFormTest, AnEditedStudentKeepsTheirNumbersAndCanComeBackOntoTheRoll) {
    sql("UPDATE students SET status = 'left', left_on = '2025-03-05', leaving_note = 'Moved'"
        " WHERE id = ?;",
        school.zara);
    StudentForm form = editForm(school.zara);
    EXPECT_EQ(form.title(), QStringLiteral("Edit Zara Malik"));
    EXPECT_EQ(form.saveLabel(), QStringLiteral("Save changes"));
    EXPECT_EQ(form.text(Box::grNo), QStringLiteral("106"));
    EXPECT_EQ(form.text(Box::rollNo), QStringLiteral("1"));
    EXPECT_EQ(form.classId(), school.classThree);
    EXPECT_EQ(form.admission, QDate(2025, 4, 1));
    // Left is offered because Zara is off the roll; Ali, on the roll, gets only active and
    // inactive.
    EXPECT_EQ(form.statusChoices(),
              (QList<StudentStatus>{StudentStatus::active, StudentStatus::inactive,
                                    StudentStatus::left}));
    form.chooseClass(school.classOne);
    // An edited student keeps their own roll number when moved to another class; none is proposed.
    EXPECT_EQ(form.text(Box::rollNo), QStringLiteral("1"));

    form.status = StudentStatus::active;
    form.edit(Box::notes, QStringLiteral("  Back after a term  "));
    EXPECT_EQ(form.save().studentId, school.zara);
    // The first column compares class ids, so 1 means class One. Setting the status back to active
    // cleared the leaving date and note, and the notes were trimmed.
    EXPECT_EQ(column("SELECT class_id = (SELECT id FROM classes WHERE name = 'One'), roll_no,"
                     " status, left_on, leaving_note, notes FROM students WHERE gr_no = '106';"),
              QStringList{"1|1|active|NULL|NULL|Back after a term"});
    EXPECT_EQ(editForm(school.ali).statusChoices(),
              (QList<StudentStatus>{StudentStatus::active, StudentStatus::inactive}));
}

TEST_F(StudentFormTest, EachBoxIsCheckedAndAStudentWithoutAClassIsNotSaved) {
    StudentForm form = newForm();
    form.edit(Box::grNo, QStringLiteral("  "));
    // A GR number of only spaces counts as missing.
    EXPECT_EQ(form.messages(),
              (QMap<Box, QString>{{Box::grNo, "GR No is required"},
                                  {Box::fullName, "Student name is required"},
                                  {Box::fatherName, "Father's name is required"}}));
    fillNames(form);
    form.edit(Box::grNo, QStringLiteral("300"));
    form.edit(Box::fatherCnic, QStringLiteral("35201-12345"));
    form.edit(Box::bFormNo, QStringLiteral("3520112345671x"));
    form.edit(Box::phone, QStringLiteral("0412-345678"));
    // The CNIC has 10 digits, the B-Form number contains a letter, and the phone starts 04, so
    // each is refused with an example of the expected shape.
    EXPECT_EQ(form.messages(),
              (QMap<Box, QString>{
                  {Box::fatherCnic, "Enter a 13-digit father's CNIC, e.g. 35201-1234567-1"},
                  {Box::bFormNo, "Enter a 13-digit B-Form No, e.g. 35201-1234567-1"},
                  {Box::phone, "Enter an 11-digit number starting 03, e.g. 0300-1234567"}}));
    form.edit(Box::fatherCnic, QString());
    form.edit(Box::bFormNo, QString());
    form.edit(Box::phone, QString());
    // These three boxes are optional, so emptying them clears their messages.
    EXPECT_TRUE(form.messages().isEmpty());

    const QStringList before = column("SELECT COUNT(*) FROM students;");
    EXPECT_EQ(testing::refusalOf<StudentWriteException>([&] { form.save(); }),
              QStringLiteral("Choose a class for this student."));
    form.chooseClass(school.classOne);
    form.edit(Box::grNo, QStringLiteral("101"));
    // The form reports the duplicate GR number without adding a row.
    EXPECT_EQ(testing::refusalOf<StudentWriteException>([&] { form.save(); }),
              QStringLiteral("GR No 101 already belongs to another student."));
    EXPECT_EQ(column("SELECT COUNT(*) FROM students;"), before);

    form.edit(Box::grNo, QStringLiteral("300"));
    form.edit(Box::address, QStringLiteral("   "));
    form.gender = Gender::male;
    form.dob = QDate(2016, 2, 29);
    // Choosing class One earlier proposed roll 11, because the roll box was never typed. The
    // address of only spaces is stored as NULL, and 29 February 2016, a leap day, is stored as
    // given.
    const StudentFormOutcome outcome = form.save();
    EXPECT_FALSE(outcome.familyProblem.has_value());
    EXPECT_EQ(column("SELECT gr_no, roll_no, full_name, father_name, father_cnic, guardian_phone,"
                     " gender, dob, address, admission_date, status, family_id FROM students"
                     " ORDER BY id DESC LIMIT 1;"),
              QStringList{"300|11|Usman Raza|Raza Khan|NULL|NULL|male|2016-02-29|NULL|"
                          "2025-05-15|active|NULL"});
    // The roster shows the new student at once.
    bool listed = false;
    // The roster is read without invalidating it here, so the save itself has made the new student
    // visible.
    for (const Student& student : scope.students().studentListProvider.read()) {
        listed = listed || student.id() == outcome.studentId;
    }
    EXPECT_TRUE(listed);
}

TEST_F(StudentFormTest, BrothersAndSistersAreFoundByTheFathersCnicThenThePhone) {
    StudentForm form = newForm(school.classOne);
    // Spaces in place of dashes still match Ali's stored "35201-1234567-1".
    form.edit(Box::fatherCnic, QStringLiteral("35201 1234567 1"));
    ASSERT_EQ(form.matches().size(), 1);
    EXPECT_EQ(form.siblingSentence(), QStringLiteral("Same father's CNIC as Ali Raza (One - A)."));
    EXPECT_EQ(form.linkLabel(), QStringLiteral("Make them a family when saved"));
    form.linkSibling = true;
    // Ali by the CNIC first, Sara by the phone they share.
    form.edit(Box::phone, QStringLiteral("0300-1111111"));
    // The phone adds Sara as a second match, summarised as "and 1 more", and the tick stays set.
    EXPECT_EQ(form.siblingSentence(),
              QStringLiteral("Same father's CNIC as Ali Raza (One - A) and 1 more."));
    EXPECT_TRUE(form.linkSibling);
    // Fewer than seven digits in both boxes: no suggestion, and the link is unticked.
    form.edit(Box::fatherCnic, QStringLiteral("352"));
    form.edit(Box::phone, QStringLiteral("0300"));
    EXPECT_TRUE(form.matches().isEmpty());
    // Dropping below seven digits in both boxes clears the matches and also unticks the link.
    EXPECT_FALSE(form.linkSibling);
    EXPECT_EQ(form.siblingSentence(), QString());

    form.edit(Box::fatherCnic, QStringLiteral("3520112345671"));
    form.linkSibling = true;
    fillNames(form);
    const StudentFormOutcome outcome = form.save();
    EXPECT_FALSE(outcome.familyProblem.has_value());
    // One family, named after the matched student's father, the matched student first.
    EXPECT_EQ(column("SELECT f.name, f.guardian_name, f.guardian_cnic, f.phone,"
                     " group_concat(s.full_name || ':' || s.sibling_order, ',')"
                     " FROM families f JOIN students s ON s.family_id = f.id"
                     " WHERE f.name <> 'Ahmed' GROUP BY f.id ORDER BY s.sibling_order;"),
              QStringList{"Father of Ali Raza family|Father of Ali Raza|35201-1234567-1|"
                          "0300-1111111|Ali Raza:1,Usman Raza:2"});
}

TEST_F(StudentFormTest, AMatchInAFamilyIsJoinedAndAStudentInOneIsOfferedNone) {
    StudentForm form = newForm(school.classTwo);
    form.edit(Box::phone, QStringLiteral("0321 7654321"));
    ASSERT_EQ(form.matches().size(), 1);
    EXPECT_EQ(form.siblingSentence(),
              QStringLiteral("Same guardian phone as Bilal Ahmed (Two - A)."));
    // Bilal already belongs to a family, so the label offers to join it instead of making one.
    EXPECT_EQ(form.linkLabel(), QStringLiteral("Add to Ahmed when saved"));
    form.linkSibling = true;
    fillNames(form);
    const qint64 id = form.save().studentId;
    // The new student is added after the two existing members, at sibling order 3.
    EXPECT_EQ(column("SELECT full_name, sibling_order FROM students WHERE family_id ="
                     " (SELECT id FROM families WHERE name = 'Ahmed') ORDER BY sibling_order;"),
              (QStringList{"Bilal Ahmed|1", "Hina Ahmed|2", "Usman Raza|3"}));

    // Hina is in the family already; Bilal's phone typed into her form finds nobody, and
    // nobody ever matches themselves.
    StudentForm hina = editForm(school.hina);
    hina.edit(Box::phone, QStringLiteral("0321-7654321"));
    EXPECT_TRUE(hina.matches().isEmpty());
    // Usman is detached from the family by SQL, so his own form can now find Bilal.
    sql("UPDATE students SET family_id = NULL, guardian_phone = '0321-7654321' WHERE id = ?;", id);
    StudentForm usman = editForm(id);
    ASSERT_EQ(usman.matches().size(), 1);
    // Usman shares the phone with Bilal but is not matched to himself.
    EXPECT_EQ(usman.matches().constFirst().student.id(), school.bilal);
}

TEST_F(StudentFormTest, AFamilyThatCannotBeMadeLeavesTheStudentSavedAndSaysWhy) {
    // The trigger makes every insert into families abort with the given text.
    sql("CREATE TRIGGER no_families BEFORE INSERT ON families"
        " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END;");
    StudentForm form = newForm(school.classOne);
    form.edit(Box::fatherCnic, QStringLiteral("35201-1234567-1"));
    form.linkSibling = true;
    fillNames(form);
    const StudentFormOutcome outcome = form.save();
    // The student is saved and the outcome carries the family error, prefixed with what the form
    // was doing.
    EXPECT_EQ(outcome.familyProblem,
              QStringLiteral("Saved, but could not put them into the family: Could not create the "
                             "family: the disk is full"));
    EXPECT_EQ(column("SELECT full_name, family_id FROM students ORDER BY id DESC LIMIT 1;"),
              QStringList{"Usman Raza|NULL"});
    // Ali is not linked either, since no family row exists for him to join.
    EXPECT_EQ(column("SELECT family_id FROM students WHERE full_name = 'Ali Raza';"),
              QStringList{"NULL"});
    bool listed = false;
    for (const Student& student : scope.students().studentListProvider.read()) {
        listed = listed || student.id() == outcome.studentId;
    }
    EXPECT_TRUE(listed);
}

// The archived school with a "Two - A" in each of three sessions; Omar still sits in the
// archived session's.
class StudentFormSessionsTest : public ::testing::Test {
protected:
    // Omar is placed in the archived session's class so the edit case below can check it is
    // offered to him.
    StudentFormSessionsTest() {
        school.database().execute(QStringLiteral("UPDATE students SET class_id = ? WHERE id = ?;"),
                                  alike.archivedTwo, school.omar);
    }

    testing::ArchivedSchool school;
    // Declared after school because member initialisers run in order and these classes are added
    // to its database.
    const testing::ArchivedSchool::AlikeClasses alike = school.addAlikeClasses();
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(StudentFormSessionsTest, ClassesNameTheirSessionAndNoneOfAnArchivedOneTakesAStudent) {
    // Builds a form without opening it and maps its class choices by id to their labels.
    const auto offered = [&](std::optional<Student> student) {
        return testing::ArchivedSchool::labelsById(
            StudentForm(scope.core(), scope.students(), scope.families(), student).classChoices());
    };
    const QMap<qint64, QString> admission = offered(std::nullopt);
    EXPECT_FALSE(admission.contains(alike.archivedTwo));
    EXPECT_EQ(admission.value(school.classTwo), QStringLiteral("Two - A, 2025-26"));
    EXPECT_EQ(admission.value(alike.nextTwo), QStringLiteral("Two - A, 2026-27"));
    // One - A has no session suffix, while the Two - A classes, which share a name across
    // sessions, each carry theirs.
    EXPECT_EQ(admission.value(school.classOne), QStringLiteral("One - A"));
    // A student already in the archived session's class keeps it on the form.
    EXPECT_EQ(offered(school.student(school.omar)).value(alike.archivedTwo),
              QStringLiteral("Two - A, 2024-25"));
}

TEST_F(StudentFormSessionsTest, OnlyAClassTheFormOffersIsSavedAndAnyOtherAsksForAClass) {
    const auto rows = [&](const char* query) {
        return testing::queryRows(school.database(), QString::fromUtf8(query));
    };
    const QStringList before = rows("SELECT id, class_id FROM students ORDER BY id;");

    // "New student" opens on the roster's class filter, which lists every session's classes.
    const testing::ClassChoiceCase cases[] = {
        {"the archived session's class", alike.archivedTwo, std::nullopt},
        {"a class no longer there", 9999, std::nullopt},
        {"no class", std::nullopt, std::nullopt},
        {"a class on offer", alike.nextTwo, alike.nextTwo},
    };
    for (const testing::ClassChoiceCase& each : cases) {
        SCOPED_TRACE(each.what);
        StudentForm form(scope.core(), scope.students(), scope.families(), std::nullopt,
                         each.given);
        form.open();
        EXPECT_EQ(form.classId(), each.kept);
        // No roll number is proposed for a class the box does not show.
        EXPECT_EQ(form.text(Box::rollNo).isEmpty(), !each.kept.has_value());
        fillNames(form);
        if (!each.kept) {
            EXPECT_EQ(testing::refusalOf<StudentWriteException>([&] { form.save(); }),
                      QStringLiteral("Choose a class for this student."));
            // Picking a class the box does not offer is no choice either.
            form.chooseClass(alike.archivedTwo);
            // A class missing from the box leaves the form with no class rather than taking it.
            EXPECT_FALSE(form.classId().has_value());
            EXPECT_EQ(testing::refusalOf<StudentWriteException>([&] { form.save(); }),
                      QStringLiteral("Choose a class for this student."));
            // After the refused saves the students table is unchanged.
            EXPECT_EQ(rows("SELECT id, class_id FROM students ORDER BY id;"), before);
        } else {
            const qint64 id = form.save().studentId;
            EXPECT_EQ(school.student(id).classId(), *each.kept);
        }
    }

    // Omar is edited in the archived class he sits in, which his form offers.
    StudentForm omar(scope.core(), scope.students(), scope.families(), school.student(school.omar));
    omar.open();
    EXPECT_EQ(omar.classId(), alike.archivedTwo);
    omar.edit(Box::notes, QStringLiteral("Moving house"));
    // Saving an existing student in the archived class is accepted, and the class is kept.
    EXPECT_EQ(omar.save().studentId, school.omar);
    EXPECT_EQ(rows("SELECT class_id, notes FROM students WHERE full_name = 'Omar Farooq';"),
              QStringList{QStringLiteral("%1|Moving house").arg(alike.archivedTwo)});
}

}  // namespace
}  // namespace nivora
