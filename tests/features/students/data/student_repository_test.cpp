/*
 * Tests the student repository directly on a database built by the student rows helper. The tests
 * cover save, with its trimming, uniqueness refusals and off-roll rule, then roster order and
 * filters, the guards on deletion (challans, archives whose challans are unread, advance
 * receipts), promotion, number suggestions and birthdays. Refusals surface as
 * StudentWriteException messages, read through refusal, and most tests then check that the table
 * is as it was. Raw SQL and triggers set up rows that other features would write, or make the
 * database refuse a write.
 */
#include "features/students/data/student_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "features/students/domain/student_write_exception.h"
#include "support/archive_rows.h"
#include "support/fixture_school.h"
#include "support/refusal.h"
#include "support/student_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include <functional>
#include <vector>

namespace nivora {
namespace {

const QString leaveSchoolMessage = QStringLiteral(
    "Use Leave school to take a student off the roll, so their remaining challans and advance "
    "are dealt with.");

// Runs the action and returns the message of the StudentWriteException it throws.
QString refusal(const std::function<void()>& action) {
    return testing::refusalOf<StudentWriteException>(action);
}

class StudentRepositoryTest : public ::testing::Test {
protected:
    Database& database() { return rows.database(); }

    // Wraps the fields in a Student and returns the id the repository saved it under.
    qint64 save(Student::Fields fields) { return repository.save(Student(std::move(fields))); }

    QStringList names(const StudentFilters& filters) const {
        QStringList found;
        for (const Student& student : repository.list(filters)) {
            found << student.fullName();
        }
        return found;
    }

    testing::StudentRows rows;
    StudentRepository repository{rows.database()};
    qint64 classFive = rows.addClass(QStringLiteral("Class 5"));
    qint64 classSix = rows.addClass(QStringLiteral("Class 6"));
};

TEST_F(StudentRepositoryTest, SavesAndReadsBackEveryColumn) {
    Student::Fields fields = testing::StudentRows::student(classFive, QStringLiteral(" 101 "),
                                                           QStringLiteral(" Ayesha Khan "));
    fields.rollNo = QStringLiteral(" 7 ");
    fields.fatherName = QStringLiteral(" Imran Khan ");
    fields.fatherCnic = QStringLiteral("35201-1234567-1");
    fields.bFormNo = QStringLiteral("35201-7654321-2");
    fields.guardianPhone = QStringLiteral("0300-1234567");
    fields.gender = Gender::female;
    fields.dob = QDate(2015, 2, 28);
    fields.address = QStringLiteral("House 4, Street 9");
    fields.status = StudentStatus::inactive;
    fields.notes = QStringLiteral("Asthma");
    // The GR number, roll number, full name and father's name were given with spaces around them
    // and should be stored trimmed.
    const qint64 id = save(fields);

    Statement raw = database().prepare(QStringLiteral("SELECT * FROM students WHERE id = ?;"));
    raw.bind(1, id);
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(raw.text(QStringLiteral("gr_no")), QStringLiteral("101"));
    EXPECT_EQ(raw.text(QStringLiteral("roll_no")), QStringLiteral("7"));
    EXPECT_EQ(raw.text(QStringLiteral("full_name")), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(raw.text(QStringLiteral("dob")), QStringLiteral("2015-02-28"));
    // The admission date comes from the rows helper's default, not from these fields.
    EXPECT_EQ(raw.text(QStringLiteral("admission_date")), QStringLiteral("2025-04-01"));
    EXPECT_EQ(raw.text(QStringLiteral("gender")), QStringLiteral("female"));
    EXPECT_EQ(raw.text(QStringLiteral("status")), QStringLiteral("inactive"));

    const std::optional<Student> stored = repository.byId(id);
    ASSERT_TRUE(stored.has_value());
    Student::Fields expected = fields;
    expected.id = id;
    expected.grNo = QStringLiteral("101");
    expected.rollNo = QStringLiteral("7");
    expected.fullName = QStringLiteral("Ayesha Khan");
    expected.fatherName = QStringLiteral("Imran Khan");
    EXPECT_EQ(stored->fields(), expected);
    EXPECT_EQ(stored->nameWithFather(), QStringLiteral("Ayesha Khan s/o Imran Khan"));
    // The next id has no row, so the lookup is empty rather than throwing.
    EXPECT_FALSE(repository.byId(id + 1).has_value());

    // An update keeps the family link and sibling order that the families code wrote.
    database().execute(QStringLiteral("INSERT INTO families (name) VALUES ('Khan family');"));
    const qint64 familyId = database().lastInsertRowId();
    database().execute(QStringLiteral("UPDATE students SET family_id = ?, sibling_order = 2"
                                      " WHERE id = ?;"),
                       familyId, id);
    // The edit clears the family id and sibling order, yet the stored values survive the save, so
    // a save leaves those two columns alone.
    Student::Fields edited = stored->fields();
    edited.familyId.reset();
    edited.siblingOrder.reset();
    edited.fullName = QStringLiteral("Ayesha Imran");
    EXPECT_EQ(save(edited), id);
    EXPECT_EQ(repository.byId(id)->familyId(), familyId);
    EXPECT_EQ(repository.byId(id)->siblingOrder(), 2);
    EXPECT_EQ(repository.byId(id)->fullName(), QStringLiteral("Ayesha Imran"));
}

TEST_F(StudentRepositoryTest, RefusesADuplicateGrNumberOrRollNumberWithItsOwnSentence) {
    Student::Fields first =
        testing::StudentRows::student(classFive, QStringLiteral("12"), QStringLiteral("Ali"));
    first.rollNo = QStringLiteral("3");
    save(first);

    Student::Fields sameGr =
        testing::StudentRows::student(classSix, QStringLiteral(" 12 "), QStringLiteral("Bilal"));
    EXPECT_EQ(refusal([&] { save(sameGr); }),
              QStringLiteral("GR No  12  already belongs to another student."));

    Student::Fields sameRoll =
        testing::StudentRows::student(classFive, QStringLiteral("13"), QStringLiteral("Bilal"));
    sameRoll.rollNo = QStringLiteral("3");
    EXPECT_EQ(refusal([&] { save(sameRoll); }),
              QStringLiteral("Roll No 3 is already used in this class. Roll numbers only need to "
                             "be unique within a class."));

    // The same roll number in another class is fine, and so are two blank roll numbers.
    sameRoll.classId = classSix;
    EXPECT_NO_THROW(save(sameRoll));
    Student::Fields blankOne =
        testing::StudentRows::student(classFive, QStringLiteral("14"), QStringLiteral("Chand"));
    blankOne.rollNo = QStringLiteral("   ");
    Student::Fields blankTwo =
        testing::StudentRows::student(classFive, QStringLiteral("15"), QStringLiteral("Dua"));
    blankTwo.rollNo = QStringLiteral("");
    // A roll number of spaces and an empty one are both stored as none, so the two do not clash
    // with each other.
    EXPECT_FALSE(repository.byId(save(blankOne))->rollNo().has_value());
    EXPECT_FALSE(repository.byId(save(blankTwo))->rollNo().has_value());

    // Any other refusal names the database's reason.
    Student::Fields noClass =
        testing::StudentRows::student(999, QStringLiteral("16"), QStringLiteral("Eman"));
    // Class 999 does not exist, so the database's foreign-key text is passed through after a
    // prefix.
    EXPECT_EQ(refusal([&] { save(noClass); }),
              QStringLiteral("Could not save this student: FOREIGN KEY constraint failed"));
    // Four rows were saved: the first, the roll 3 student in class Six, and the two with blank
    // roll numbers.
    EXPECT_EQ(database().scalar(QStringLiteral("SELECT COUNT(*) FROM students;")), 4);
}

TEST_F(StudentRepositoryTest, OnlyTheLeavingSettlementTakesAStudentOffTheRoll) {
    const qint64 id =
        save(testing::StudentRows::student(classFive, QStringLiteral("1"), QStringLiteral("Ali")));
    Student::Fields leaving = repository.byId(id)->fields();
    leaving.status = StudentStatus::left;
    leaving.fullName = QStringLiteral("Changed");
    // The whole save is refused, so the name change is lost along with the status change.
    EXPECT_EQ(refusal([&] { save(leaving); }), leaveSchoolMessage);
    EXPECT_EQ(repository.byId(id)->status(), StudentStatus::active);
    EXPECT_EQ(repository.byId(id)->fullName(), QStringLiteral("Ali"));

    // Once the settlement has taken them off, an edit may move between the off-roll statuses.
    database().execute(
        QStringLiteral("UPDATE students SET status = 'left', left_on = "
                       "'2025-09-30', leaving_note = 'Moved to Lahore' WHERE id = ?;"),
        id);
    Student::Fields struckOff = repository.byId(id)->fields();
    struckOff.status = StudentStatus::struckOff;
    save(struckOff);
    EXPECT_EQ(repository.byId(id)->status(), StudentStatus::struckOff);
    // Moving between off-roll statuses keeps the leaving date the settlement wrote.
    EXPECT_EQ(repository.byId(id)->leftOn(), QDate(2025, 9, 30));

    // Bringing them back onto the roll clears the leaving date and note.
    Student::Fields back = repository.byId(id)->fields();
    back.status = StudentStatus::active;
    save(back);
    EXPECT_EQ(repository.byId(id)->status(), StudentStatus::active);
    EXPECT_FALSE(repository.byId(id)->leftOn().has_value());
    EXPECT_FALSE(repository.byId(id)->leavingNote().has_value());

    // A new student may be recorded with any status.
    Student::Fields passedOut =
        testing::StudentRows::student(classFive, QStringLiteral("2"), QStringLiteral("Old boy"));
    passedOut.status = StudentStatus::passedOut;
    EXPECT_EQ(repository.byId(save(passedOut))->status(), StudentStatus::passedOut);
}

TEST_F(StudentRepositoryTest, ListsTheRosterInRollOrderWithItsFilters) {
    struct Row {
        const char* grNo;
        std::optional<QString> rollNo;
        const char* name;
        qint64 classId;
        StudentStatus status;
    };
    const std::vector<Row> roster = {
        {"1", QStringLiteral("10"), "Zara", classFive, StudentStatus::active},
        {"2", QStringLiteral("9"), "Yusuf", classFive, StudentStatus::active},
        {"3", std::nullopt, "Maryam", classFive, StudentStatus::active},
        {"4", QStringLiteral("A1"), "Omar", classFive, StudentStatus::active},
        {"5", QStringLiteral("2B"), "Hina", classFive, StudentStatus::active},
        {"6", QStringLiteral("1"), "Sana", classSix, StudentStatus::active},
        {"7", QStringLiteral("4"), "Bilal", classFive, StudentStatus::inactive},
        {"8", QStringLiteral("5"), "Danish", classSix, StudentStatus::passedOut},
    };
    for (const Row& row : roster) {
        Student::Fields fields = testing::StudentRows::student(
            row.classId, QString::fromLatin1(row.grNo), QString::fromLatin1(row.name));
        fields.rollNo = row.rollNo;
        fields.status = row.status;
        save(fields);
    }

    // No roll number first, then the leading number of the roll number (none counts as 0),
    // then the name; the default filter shows only active students of every class.
    EXPECT_EQ(names(StudentFilters()),
              QStringList({"Maryam", "Omar", "Sana", "Hina", "Yusuf", "Zara"}));
    // With the status filter cleared, Bilal (4) and Danish (5) fall between Hina (2) and Yusuf
    // (9).
    EXPECT_EQ(names(StudentFilters().copyWith({.clearStatus = true})),
              QStringList({"Maryam", "Omar", "Sana", "Hina", "Bilal", "Danish", "Yusuf", "Zara"}));
    EXPECT_EQ(names(StudentFilters().copyWith({.classId = classSix, .clearStatus = true})),
              QStringList({"Sana", "Danish"}));

    struct Case {
        QString search;
        QStringList expected;
    };
    // The rows helper names each father "Father of" plus the student's name, which is what "father
    // of y" matches. "2" finds Hina's roll number "2B" and Yusuf's GR number "2"; a search of
    // spaces filters nothing.
    const std::vector<Case> searches = {
        {QStringLiteral("  ZAR "), {"Zara"}},        // name, trimmed, any case
        {QStringLiteral("father of y"), {"Yusuf"}},  // father's name
        {QStringLiteral("2"), {"Hina", "Yusuf"}},    // roll "2B" and GR "2"
        {QStringLiteral("a1"), {"Omar"}},            // roll number
        {QStringLiteral("   "), {"Maryam", "Omar", "Sana", "Hina", "Yusuf", "Zara"}},
    };
    for (const Case& search : searches) {
        EXPECT_EQ(names(StudentFilters().copyWith({.search = search.search})), search.expected)
            << search.search.toStdString();
    }
}

TEST_F(StudentRepositoryTest, DeletesOnlyAStudentWithoutChallans) {
    const qint64 billed =
        save(testing::StudentRows::student(classFive, QStringLiteral("1"), QStringLiteral("Ali")));
    const qint64 unbilled = save(
        testing::StudentRows::student(classFive, QStringLiteral("2"), QStringLiteral("Bilal")));
    rows.addChallan(billed);
    database().execute(QStringLiteral("INSERT INTO concessions (student_id, kind, value, reason,"
                                      " active_from) VALUES (?, 'percent', 10, 'Staff child',"
                                      " '2025-04-01');"),
                       unbilled);

    // The message is the same whatever the challans are.
    EXPECT_EQ(refusal([&] { repository.remove(billed); }),
              QStringLiteral("This student already has fee challans, so deleting them would leave "
                             "gaps in your collection records. Use Leave school instead, which "
                             "keeps their history and deals with what they leave behind."));
    EXPECT_TRUE(repository.byId(billed).has_value());

    repository.remove(unbilled);
    EXPECT_FALSE(repository.byId(unbilled).has_value());
    // The unbilled student's concession was deleted with them.
    EXPECT_EQ(database().scalar(QStringLiteral("SELECT COUNT(*) FROM concessions;")), 0);
}

// Ali's only challans, of March 2025, are in the archive of 2024-25: deleting him would cut
// his record from his history there and free his GR number, so it is refused in the sentence
// of live challans. An archive whose challans have not been read may hold those of any student
// there was when it was recorded: such a student is kept until its file is read, and one
// admitted since is deleted as ever.
TEST(StudentRemoveArchiveTest, AStudentWhoseChallansAnArchiveHoldsOrMayHoldIsKept) {
    testing::FixtureSchool school;
    const ArchivedSession archived = school.archive(school.addOlderSession().id);
    // Ali has no challans in the live table, so only the archived ones can be what refuses the
    // delete.
    ASSERT_EQ(school.database().scalar(
                  QStringLiteral("SELECT COUNT(*) FROM challans WHERE student_id = ?;"), school.ali),
              0);
    EXPECT_EQ(refusal([&] { school.students().remove(school.ali); }),
              QStringLiteral("This student already has fee challans, so deleting them would leave "
                             "gaps in your collection records. Use Leave school instead, which "
                             "keeps their history and deals with what they leave behind."));

    testing::forgetArchiveContents(school.database(), archived,
                                   QStringLiteral("2025-05-15T10:00:00.000"),
                                   testing::Forgotten::challans);
    for (const qint64 kept : {school.ali, school.zara}) {
        EXPECT_EQ(refusal([&] { school.students().remove(kept); }),
                  QStringLiteral("This student cannot be deleted yet: the archive of the session "
                                 "2024-25 may hold their fee challans, and its file %1 has not "
                                 "been read. Put that file back in the program's folder, from a "
                                 "backup if need be, then close and reopen Nivora.")
                      .arg(QDir::toNativeSeparators(archived.filePath)));
        EXPECT_TRUE(school.students().byId(kept).has_value());
    }
    const qint64 newcomer = school.students().save(Student(Student::Fields{
        .grNo = QStringLiteral("G-9"),
        .fullName = QStringLiteral("Nimra Saleem"),
        .fatherName = QStringLiteral("Saleem Akhtar"),
        .classId = school.classOne,
        .admissionDate = QDate(2025, 5, 15)}));
    // The newcomer was admitted after the archive was recorded, so nothing holds them back.
    school.students().remove(newcomer);
    EXPECT_FALSE(school.students().byId(newcomer).has_value());
}

TEST_F(StudentRepositoryTest, AStudentHoldingAnAdvanceIsNotDeletedWithItsReceipt) {
    const qint64 id =
        save(testing::StudentRows::student(classFive, QStringLiteral("1"), QStringLiteral("Ali")));
    const auto advance = [&](const char* receiptNo) {
        database().execute(QStringLiteral("INSERT INTO advance_credits (student_id, receipt_no,"
                                          " amount, received_on) VALUES (?, ?, 50000,"
                                          " '2025-05-02');"),
                           id, QString::fromUtf8(receiptNo));
    };
    const struct {
        const char* receiptNo;
        QString message;
    } cases[] = {
        {"R-2505-0001",
         QStringLiteral("This student holds an advance taken on receipt R-2505-0001, so deleting "
                        "them would lose that receipt. Void it first if it was a mistake, or use "
                        "Leave school instead.")},
        {"R-2505-0002",
         QStringLiteral("This student holds an advance taken on receipts R-2505-0001 and "
                        "R-2505-0002, so deleting them would lose those receipts. Void them first "
                        "if they were a mistake, or use Leave school instead.")},
    };
    for (const auto& refused : cases) {
        advance(refused.receiptNo);
        EXPECT_EQ(refusal([&] { repository.remove(id); }), refused.message);
        // The count is the case's position plus one, 1 then 2, so each refusal removed no receipt.
        EXPECT_EQ(database().scalar(QStringLiteral("SELECT COUNT(*) FROM advance_credits;")),
                  &refused - cases + 1);
    }
    EXPECT_TRUE(repository.byId(id).has_value());
}

TEST_F(StudentRepositoryTest, ADeleteThatFailsForAnotherReasonSaysWhatFailed) {
    const qint64 id =
        save(testing::StudentRows::student(classFive, QStringLiteral("1"), QStringLiteral("Ali")));
    // A second connection opened read-only makes the delete fail inside the database.
    Database readOnly = Database::open(rows.databasePath(), Database::OpenMode::ReadOnly);
    StudentRepository reader(readOnly);
    EXPECT_EQ(
        refusal([&] { reader.remove(id); }),
        QStringLiteral("Could not delete this student: attempt to write a readonly database"));

    // A trigger's refusal carries the same constraint code as a restricted reference, but is
    // no sign of challans.
    database().execute(
        QStringLiteral("CREATE TRIGGER keep_students BEFORE DELETE ON students"
                       " BEGIN SELECT RAISE(ABORT, 'students are kept this term'); END;"));
    // The trigger's text is passed on, rather than the challans message that a restricted
    // reference would bring.
    EXPECT_EQ(refusal([&] { repository.remove(id); }),
              QStringLiteral("Could not delete this student: students are kept this term"));
    EXPECT_TRUE(repository.byId(id).has_value());
}

TEST_F(StudentRepositoryTest, PromotesOnlyActiveStudentsAndClearsTheirRollNumbers) {
    const auto add = [&](const char* grNo, StudentStatus status) {
        Student::Fields fields = testing::StudentRows::student(classFive, QString::fromLatin1(grNo),
                                                               QString::fromLatin1(grNo));
        fields.rollNo = QString::fromLatin1(grNo);
        fields.status = status;
        return save(fields);
    };
    const qint64 first = add("1", StudentStatus::active);
    add("2", StudentStatus::active);
    const qint64 resting = add("3", StudentStatus::inactive);
    const qint64 gone = add("4", StudentStatus::left);

    // Only the two active students are counted; the inactive and left ones are not.
    EXPECT_EQ(repository.countIn(classFive), 2);
    // Promoting into the same class moves no one and keeps their roll numbers.
    EXPECT_EQ(repository.promote(classFive, classFive), 0);
    EXPECT_EQ(repository.byId(first)->rollNo(), QStringLiteral("1"));

    EXPECT_EQ(repository.promote(classFive, classSix), 2);
    EXPECT_EQ(repository.byId(first)->classId(), classSix);
    EXPECT_FALSE(repository.byId(first)->rollNo().has_value());
    EXPECT_EQ(repository.byId(resting)->classId(), classFive);
    EXPECT_EQ(repository.byId(resting)->rollNo(), QStringLiteral("3"));
    EXPECT_EQ(repository.byId(gone)->classId(), classFive);
    EXPECT_EQ(repository.countIn(classFive), 0);
    EXPECT_EQ(repository.countIn(classSix), 2);

    // A refusal part way moves nobody and names the database's reason.
    database().execute(
        QStringLiteral("CREATE TRIGGER refuse_promotion BEFORE UPDATE OF class_id ON students"
                       " WHEN NEW.gr_no = '2' BEGIN SELECT RAISE(ABORT, 'class is full'); END;"));
    // The trigger aborts on GR 2 after GR 1 may already be updated; the count and the closed
    // transaction show that nothing was kept.
    EXPECT_EQ(refusal([&] { repository.promote(classSix, classFive); }),
              QStringLiteral("Could not promote this class: class is full"));
    EXPECT_EQ(repository.countIn(classSix), 2);
    EXPECT_FALSE(database().inTransaction());
}

TEST_F(StudentRepositoryTest, SuggestsTheNumberAfterTheLargestLeadingNumber) {
    struct Case {
        QStringList grNumbers;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{}, QStringLiteral("1")},
        {{"B20", "X"}, QStringLiteral("1")},
        {{"7", "12A", "B20"}, QStringLiteral("13")},
        {{"009", "8"}, QStringLiteral("10")},
        {{"0"}, QStringLiteral("1")},
        // Beyond the range of a 64-bit integer the suggestion still counts on.
        {{"9223372036854775807"}, QStringLiteral("9223372036854775808")},
        {{"99999999999999999999", "5"}, QStringLiteral("100000000000000000000")},
    };
    for (const Case& item : cases) {
        // Each case starts from an empty table, so only its own GR numbers count.
        database().execute(QStringLiteral("DELETE FROM students;"));
        for (const QString& grNo : item.grNumbers) {
            save(testing::StudentRows::student(classFive, grNo, grNo));
        }
        EXPECT_EQ(repository.suggestGrNo(), item.expected)
            << item.grNumbers.join(',').toStdString();
    }

    database().execute(QStringLiteral("DELETE FROM students;"));
    const auto addRoll = [&](qint64 classId, const QString& grNo, const QString& rollNo) {
        Student::Fields fields = testing::StudentRows::student(classId, grNo, grNo);
        fields.rollNo = rollNo;
        save(fields);
    };
    addRoll(classFive, QStringLiteral("1"), QStringLiteral("4"));
    addRoll(classFive, QStringLiteral("2"), QStringLiteral("11b"));
    addRoll(classSix, QStringLiteral("3"), QStringLiteral("30"));
    // Class Five holds 4 and "11b", which counts as 11, so 12 is proposed; class Six's 30 does not
    // affect it.
    EXPECT_EQ(repository.suggestRollNo(classFive), QStringLiteral("12"));
    EXPECT_EQ(repository.suggestRollNo(classSix), QStringLiteral("31"));
    // A class with no students starts at 1.
    EXPECT_EQ(repository.suggestRollNo(rows.addClass(QStringLiteral("Class 7"))),
              QStringLiteral("1"));
}

TEST_F(StudentRepositoryTest, ListsBirthdaysOfActiveStudentsWithTheirClass) {
    const auto add = [&](const char* name, QDate dob, StudentStatus status) {
        Student::Fields fields = testing::StudentRows::student(classFive, QString::fromLatin1(name),
                                                               QString::fromLatin1(name));
        fields.dob = dob;
        fields.status = status;
        fields.guardianPhone = QStringLiteral("0300-1234567");
        save(fields);
    };
    add("Ali", QDate(2016, 3, 12), StudentStatus::active);
    add("Bilal", QDate(2015, 3, 10), StudentStatus::active);
    add("Chand", QDate(2016, 3, 11), StudentStatus::inactive);
    add("Dua", QDate(2016, 4, 30), StudentStatus::active);
    save(testing::StudentRows::student(classFive, QStringLiteral("Eman"), QStringLiteral("Eman")));

    // Chand is inactive, Dua's birthday falls outside the window and Eman has no date of birth, so
    // only Bilal and Ali remain, in order of the day.
    const QList<Birthday> found =
        repository.birthdays(QDate(2026, 3, 10), QDate(2026, 3, 17));
    ASSERT_EQ(found.size(), 2u);
    // A birthday carries the name, father, GR number, class label with section, phone, date of
    // birth and the date it falls on in the window's year.
    EXPECT_EQ(found[0],
              Birthday(QStringLiteral("Bilal"), QStringLiteral("Father of Bilal"),
                       QStringLiteral("Bilal"), QStringLiteral("Class 5 - A"),
                       QStringLiteral("0300-1234567"), QDate(2015, 3, 10), QDate(2026, 3, 10)));
    EXPECT_EQ(found[1].name(), QStringLiteral("Ali"));
    EXPECT_EQ(found[1].on(), QDate(2026, 3, 12));
}

}  // namespace
}  // namespace nivora
