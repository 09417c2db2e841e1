/*
 * Tests StudentDetailModel, which builds a student's header actions, subtitle and profile rows,
 * including a family line naming the other members, and deletes students. The fixture's model()
 * builds a new model from the scope's providers on every call, so each read reflects what the
 * providers hold at that moment. Tests change rows directly with SQL or through the repositories
 * and refresh the providers where needed. They then check the formatted texts, the wording for
 * blank fields, and that deletion is refused once a student has challans.
 */
#include "features/students/data/student_detail_model.h"

#include "app/app_scope.h"
#include "core/database/database.h"
#include "features/families/data/family_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "features/students/domain/student_texts.h"
#include "features/students/domain/student_write_exception.h"
#include "support/fee_desk.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::rupees;

// The fixture school with May billed for everyone but Zara's class, whose fees are all 0.
class StudentDetailModelTest : public ::testing::Test {
protected:
    // A new model on each call, so a read after a refresh sees the refreshed providers.
    StudentDetailModel model() {
        return StudentDetailModel(scope.core(), scope.students(), scope.fees(), scope.families());
    }
    // Finds the profile row with this label. If there is none, it records a failure and returns an
    // empty string so the test goes on.
    QString value(qint64 studentId, const QString& label) {
        for (const ProfileRow& row : model().profile(desk.student(studentId))) {
            if (row.label == label) {
                return row.value;
            }
        }
        ADD_FAILURE() << "no line " << label.toStdString();
        return {};
    }

    testing::FeeDesk desk;
    // Built after desk, whose database, folder and clock it reads.
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

TEST_F(StudentDetailModelTest, TheHeaderOffersWhatTheStudentsStandingAllows) {
    using A = StudentAction;
    struct Case {
        StudentStatus status;
        Money advance;
        QList<StudentAction> expected;
    };
    // An active student with no advance gets no refund. Any advance, even Money(1), adds
    // refundAdvance. Left, struck off and passed out students lose extraCharge and billAhead.
    const Case cases[] = {
        {StudentStatus::active,
         Money(),
         {A::payment, A::extraCharge, A::billAhead, A::edit, A::remove}},
        {StudentStatus::inactive,
         Money(1),
         {A::payment, A::refundAdvance, A::extraCharge, A::billAhead, A::edit, A::remove}},
        {StudentStatus::left, rupees(500), {A::payment, A::refundAdvance, A::edit, A::remove}},
        {StudentStatus::struckOff, Money(), {A::payment, A::edit, A::remove}},
        {StudentStatus::passedOut, Money(), {A::payment, A::edit, A::remove}},
    };
    for (const Case& c : cases) {
        // Each case starts from Ali's own fields with only the status changed.
        Student::Fields fields = desk.student(desk.ali).fields();
        fields.status = c.status;
        EXPECT_EQ(StudentDetailModel::actions(Student(fields), c.advance), c.expected)
            << c.status.label().toStdString();
    }

    // The advance comes from the student's ledger.
    EXPECT_EQ(model().advanceHeld(desk.ali), Money());
    desk.advance(desk.ali, rupees(700), QDate(2025, 5, 12), QStringLiteral("R-50"));
    // The model reads the advance only after refreshFees has reloaded the fee providers.
    refreshFees(scope.fees());
    EXPECT_EQ(model().advanceHeld(desk.ali), rupees(700));
}

TEST_F(StudentDetailModelTest, TheHeaderAndProfileSayWhatIsKnownAndWhatIsNot) {
    desk.database().execute(
        QStringLiteral(
            "UPDATE students SET father_cnic = '3520112345671', guardian_phone = '03001234567',"
            " gender = 'female', dob = '2015-08-04', address = 'House 4, Street 9',"
            " status = 'left', left_on = '2025-03-05', leaving_note = 'Moved to Karachi'"
            " WHERE id = ?;"),
        desk.sara);
    const Student sara = desk.student(desk.sara);
    // A student who has left shows the leaving day in dd/MM/yyyy form after the status.
    EXPECT_EQ(StudentTexts::status(sara), QStringLiteral("Left 05/03/2025"));
    EXPECT_EQ(StudentTexts::status(desk.student(desk.ali)), QStringLiteral("Active"));
    EXPECT_EQ(model().subtitle(sara),
              QStringLiteral("s/o Father of Sara Khan  ·  One - A  ·  GR 102"));
    // The 13-digit CNIC is grouped 5-7-1 and the phone 4-7. Fields left null read "Not provided"
    // or "None", and an unlinked student reads "Not linked to a family".
    const QList<ProfileRow> expected{
        {"GR No", "102"},
        {"Roll No", "10"},
        {"Class", "One - A"},
        {"Father", "Father of Sara Khan"},
        {"Father's CNIC", "35201-1234567-1"},
        {"B-Form No", "Not provided"},
        {"Guardian phone", "0300-1234567"},
        {"Gender", "Female"},
        {"Date of birth", "04/08/2015"},
        {"Admitted", "20/05/2025"},
        {"Address", "House 4, Street 9"},
        {"Notes", "None"},
        {"Family", "Not linked to a family"},
    };
    EXPECT_EQ(model().profile(sara), expected);
    // Hina has no roll number, gender or date of birth, so each gets its own wording.
    EXPECT_EQ(value(desk.hina, QStringLiteral("Roll No")), QStringLiteral("Not assigned"));
    EXPECT_EQ(value(desk.hina, QStringLiteral("Gender")), QStringLiteral("Not stated"));
    EXPECT_EQ(value(desk.hina, QStringLiteral("Date of birth")), QStringLiteral("Not provided"));

    // A class that is gone reads "—".
    desk.database().execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    desk.database().execute(QStringLiteral("UPDATE students SET class_id = 999 WHERE id = ?;"),
                            desk.zara);
    desk.database().execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    EXPECT_EQ(value(desk.zara, QStringLiteral("Class")), QStringLiteral("—"));
}

TEST_F(StudentDetailModelTest, TheFamilyLineNamesTheOtherMembersWithTheirClasses) {
    EXPECT_EQ(value(desk.bilal, QStringLiteral("Family")),
              QStringLiteral("Ahmed, with Hina Ahmed (Two - A)"));
    // Linking Zara shows up on Hina's line only after refreshFamilies. The other members are
    // listed in id order, each with their class.
    scope.families().familyRepository().link(desk.zara, desk.ahmedFamily);
    refreshFamilies(scope.families());
    EXPECT_EQ(value(desk.hina, QStringLiteral("Family")),
              QStringLiteral("Ahmed, with Bilal Ahmed (Two - A), Zara Malik (Three - A)"));
    scope.families().familyRepository().unlink(desk.bilal);
    scope.families().familyRepository().unlink(desk.zara);
    refreshFamilies(scope.families());
    // With no other members left, the line names only the family.
    EXPECT_EQ(value(desk.hina, QStringLiteral("Family")), QStringLiteral("Ahmed"));
    EXPECT_EQ(value(desk.ali, QStringLiteral("Family")), QStringLiteral("Not linked to a family"));
}

TEST_F(StudentDetailModelTest, AStudentWithChallansIsNotDeletedAndOneWithoutIs) {
    // A student still on the roll is offered Leave school as well as deletion, and the text
    // explains both.
    const RemoveQuestion onRoll = StudentDetailModel::removeQuestion(desk.student(desk.ali));
    EXPECT_EQ(onRoll.title, QStringLiteral("Remove Ali Raza?"));
    EXPECT_TRUE(onRoll.offersLeave);
    EXPECT_EQ(onRoll.text,
              QStringLiteral("A student who has left, been struck off or passed out stays on "
                             "record, with their fee history intact, and is no longer billed. "
                             "Their remaining challans and any advance are dealt with as they go. "
                             "Deleting removes them entirely, and is only possible while they "
                             "have no challans."));
    Student::Fields left = desk.student(desk.ali).fields();
    left.status = StudentStatus::passedOut;
    const RemoveQuestion offRoll = StudentDetailModel::removeQuestion(Student(left));
    EXPECT_FALSE(offRoll.offersLeave);
    EXPECT_EQ(offRoll.text, QStringLiteral("Deleting removes them entirely, and is only possible "
                                           "while they have no challans."));

    // Ali is selected first, to show that the refused delete leaves the selection in place.
    scope.students().selectedStudentIdProvider.set(desk.ali);
    EXPECT_EQ(
        testing::refusalOf<StudentWriteException>([&] { model().remove(desk.student(desk.ali)); }),
        QStringLiteral("This student already has fee challans, so deleting them would "
                       "leave gaps in your collection records. Use Leave school instead, "
                       "which keeps their history and deals with what they leave behind."));
    EXPECT_EQ(scope.students().selectedStudentIdProvider.read(), desk.ali);

    // A newcomer with no challans, linked into the Ahmed family, so deleting them can be checked
    // against Hina's family line.
    const qint64 newcomer = desk.students().save(Student({.grNo = QStringLiteral("200"),
                                                          .fullName = QStringLiteral("Nida"),
                                                          .fatherName = QStringLiteral("Asif"),
                                                          .classId = desk.classOne,
                                                          .admissionDate = QDate(2025, 5, 15)}));
    scope.families().familyRepository().link(newcomer, desk.ahmedFamily);
    scope.students().selectedStudentIdProvider.set(newcomer);
    EXPECT_EQ(value(desk.hina, QStringLiteral("Family")),
              QStringLiteral("Ahmed, with Bilal Ahmed (Two - A), Nida (One - A)"));
    // The delete succeeds, removes the row and clears the selected student.
    model().remove(desk.student(newcomer));
    EXPECT_EQ(desk.database().scalar(QStringLiteral("SELECT COUNT(*) FROM students WHERE id = ?;"),
                                     newcomer),
              0);
    EXPECT_FALSE(scope.students().selectedStudentIdProvider.read().has_value());
    // The family lines of the brothers and sisters no longer name the deleted student.
    EXPECT_EQ(value(desk.hina, QStringLiteral("Family")),
              QStringLiteral("Ahmed, with Bilal Ahmed (Two - A)"));
}

}  // namespace
}  // namespace nivora
