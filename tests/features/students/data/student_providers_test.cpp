/*
 * Checks the student providers held by an app scope: a filters provider, a cached roster list
 * narrowed by those filters, a selected-id provider whose student is looked up in that list, and
 * upcoming birthdays derived from it. Students are written straight through the repository, so the
 * tests invalidate the list before expecting to see a write. The scope runs on a clock fixed at
 * 20:30 on 10 March 2026; the birthday window and the approver lockout both read it.
 */
#include "features/students/data/student_providers.h"
#include "app/app_scope.h"
#include "core/core_providers.h"

#include "core/security/approver_exception.h"
#include "support/student_rows.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>

namespace nivora {
namespace {

class AppScopeStudentsTest : public ::testing::Test {
protected:
    // The name serves as both GR number and full name, and the class falls back to class One when
    // none is given.
    qint64 add(const char* name, StudentStatus status = StudentStatus::active,
               std::optional<QDate> dob = std::nullopt, std::optional<qint64> classId = {}) {
        Student::Fields fields = testing::StudentRows::student(
            classId.value_or(classOne), QString::fromLatin1(name), QString::fromLatin1(name));
        fields.status = status;
        fields.dob = dob;
        return scope.students().studentRepository().save(Student(fields));
    }

    QStringList roster() {
        QStringList names;
        for (const Student& student : scope.students().studentListProvider.read()) {
            names << student.fullName();
        }
        return names;
    }

    testing::StudentRows rows;
    // The classes are added after rows is built, because members are initialised in declaration
    // order.
    qint64 classOne = rows.addClass(QStringLiteral("Class 1"));
    qint64 classTwo = rows.addClass(QStringLiteral("Class 2"));
    AppScope scope{rows.database(), QString(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 10), QTime(20, 30)))};
};

TEST_F(AppScopeStudentsTest, TheRosterFollowsTheFilter) {
    add("Ali");
    add("Bilal", StudentStatus::inactive);
    add("Chand", StudentStatus::struckOff, std::nullopt, classTwo);
    add("Dua", StudentStatus::active, std::nullopt, classTwo);
    // The default filter shows only active students, so Bilal (inactive) and Chand (struck off)
    // are hidden.
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua"}));

    scope.students().studentFiltersProvider.setStatus(std::nullopt);
    EXPECT_EQ(roster(), QStringList({"Ali", "Bilal", "Chand", "Dua"}));
    scope.students().studentFiltersProvider.setClass(classTwo);
    EXPECT_EQ(roster(), QStringList({"Chand", "Dua"}));
    scope.students().studentFiltersProvider.setSearch(QStringLiteral(" cha "));
    EXPECT_EQ(roster(), QStringList({"Chand"}));
    // The search matches trimmed, yet the filter keeps the text exactly as typed.
    EXPECT_EQ(scope.students().studentFiltersProvider.read().search(), QStringLiteral(" cha "));
    scope.students().studentFiltersProvider.setClass(std::nullopt);
    scope.students().studentFiltersProvider.setStatus(StudentStatus::inactive);
    scope.students().studentFiltersProvider.setSearch(QString());
    EXPECT_EQ(roster(), QStringList({"Bilal"}));
    scope.students().studentFiltersProvider.clear();
    EXPECT_FALSE(scope.students().studentFiltersProvider.read().isFiltered());
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua"}));

    // A write shows once the list is invalidated, as every student screen does after saving.
    add("Eman");
    // The list is cached, so Eman appears only after the invalidate below.
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua"}));
    scope.students().studentListProvider.invalidate();
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua", "Eman"}));
}

TEST_F(AppScopeStudentsTest, TheSelectedStudentIsOneTheRosterListsNow) {
    const qint64 ali = add("Ali");
    const qint64 chand = add("Chand", StudentStatus::struckOff);
    EXPECT_FALSE(scope.students().selectedStudentProvider.read().has_value());

    scope.students().selectedStudentIdProvider.set(ali);
    ASSERT_TRUE(scope.students().selectedStudentProvider.read().has_value());
    EXPECT_EQ(scope.students().selectedStudentProvider.read()->fullName(), QStringLiteral("Ali"));

    // Filtered out of the roster: no selected student until the filter shows them again.
    scope.students().selectedStudentIdProvider.set(chand);
    // Chand is struck off and hidden by the default filter, so the id alone selects no one.
    EXPECT_FALSE(scope.students().selectedStudentProvider.read().has_value());
    scope.students().studentFiltersProvider.setStatus(std::nullopt);
    EXPECT_EQ(scope.students().selectedStudentProvider.read()->id(), chand);

    // An edit shows after the roster is invalidated; a deleted student is no longer selected.
    Student::Fields renamed = scope.students().selectedStudentProvider.read()->fields();
    renamed.fullName = QStringLiteral("Chand Bibi");
    scope.students().studentRepository().save(Student(renamed));
    scope.students().studentListProvider.invalidate();
    EXPECT_EQ(scope.students().selectedStudentProvider.read()->fullName(),
              QStringLiteral("Chand Bibi"));
    scope.students().studentRepository().remove(chand);
    scope.students().studentListProvider.invalidate();
    // Once removed, Chand is absent from the refreshed list, so no student is selected.
    EXPECT_FALSE(scope.students().selectedStudentProvider.read().has_value());
}

TEST_F(AppScopeStudentsTest, UpcomingBirthdaysRunFromTodayThroughTheSeventhDayAfter) {
    add("Today", StudentStatus::active, QDate(2015, 3, 10));
    add("Seventh", StudentStatus::active, QDate(2016, 3, 17));
    add("Eighth", StudentStatus::active, QDate(2016, 3, 18));
    add("Yesterday", StudentStatus::active, QDate(2016, 3, 9));
    add("Resting", StudentStatus::inactive, QDate(2016, 3, 11));

    const auto names = [&] {
        QStringList found;
        for (const Birthday& birthday : scope.students().upcomingBirthdaysProvider.read()) {
            found << birthday.name();
        }
        return found;
    };
    // The window runs from 10 to 17 March inclusive: the 18th, the 9th and the inactive student
    // are all left out.
    EXPECT_EQ(names(), QStringList({"Today", "Seventh"}));
    EXPECT_EQ(scope.students().upcomingBirthdaysProvider.read().front().daysFrom(
                  scope.core().clock().now()),
              0);

    // A change of students recomputes them with the roster.
    add("Admitted", StudentStatus::active, QDate(2017, 3, 12));
    scope.students().studentListProvider.invalidate();
    // Admitted's birthday on the 12th falls between the 10th and the 17th, so the list is in order
    // of the day.
    EXPECT_EQ(names(), QStringList({"Today", "Admitted", "Seventh"}));
}

TEST_F(AppScopeStudentsTest, ApproversRunOnTheScopesClock) {
    scope.core().approvers().setUpFirstOwner(QStringLiteral("Nadia"), QStringLiteral("1111"));
    const qint64 nadia = scope.core().approvers().active().front().id();
    // Every wrong attempt up to maximumTries is refused.
    for (int attempt = 0; attempt < Approvers::maximumTries; ++attempt) {
        EXPECT_THROW(scope.core().approvers().verify(nadia, QStringLiteral("0000")),
                     ApproverException);
    }
    // After that, even the right code is refused until five minutes pass on the scope's clock.
    EXPECT_THROW(scope.core().approvers().verify(nadia, QStringLiteral("1111")), ApproverException);
    scope.core().clock().advance(std::chrono::minutes(5));
    EXPECT_EQ(scope.core().approvers().verify(nadia, QStringLiteral("1111")).name(),
              QStringLiteral("Nadia"));
}

}  // namespace
}  // namespace nivora
