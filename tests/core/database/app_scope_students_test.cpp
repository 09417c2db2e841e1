/*
 * Exercises the student side of AppScope: the roster as studentFiltersProvider narrows it, the
 * selected student derived from an id and the current roster, upcoming birthdays derived from the
 * roster and the clock, and approvers that run on the scope's clock. Writes through the repository
 * do not reach these derived providers until studentListProvider is invalidated, and the tests
 * check that at each step. The fixture builds two classes and a scope whose fixed clock reads 10
 * March 2026, 20:30.
 */
#include "core/database/app_scope.h"

#include "core/security/approver_exception.h"
#include "support/student_rows.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <chrono>

namespace nivora {
namespace {

class AppScopeStudentsTest : public ::testing::Test {
protected:
    // Saves a student whose name fields both take `name`, placed in classOne unless classId is
    // given, and returns the new id. It writes straight through the repository, so the cached
    // roster stays stale until a test invalidates it.
    qint64 add(const char* name, StudentStatus status = StudentStatus::active,
               std::optional<QDate> dob = std::nullopt, std::optional<qint64> classId = {}) {
        Student::Fields fields = testing::StudentRows::student(
            classId.value_or(classOne), QString::fromLatin1(name), QString::fromLatin1(name));
        fields.status = status;
        fields.dob = dob;
        return scope.studentRepository().save(Student(fields));
    }

    // Reads through studentListProvider, so the names reflect both the current filter and whatever
    // the provider has cached.
    QStringList roster() {
        QStringList names;
        for (const Student& student : scope.studentListProvider.read()) {
            names << student.fullName();
        }
        return names;
    }

    testing::StudentRows rows;
    // Members initialise in declaration order, so rows exists before the classes are added and
    // before the scope is built on its database.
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
    // The default filter keeps active students of every class: Bilal (inactive) and Chand (struck
    // off) are hidden, while Ali and Dua from different classes both show.
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua"}));

    scope.studentFiltersProvider.setStatus(std::nullopt);
    EXPECT_EQ(roster(), QStringList({"Ali", "Bilal", "Chand", "Dua"}));
    scope.studentFiltersProvider.setClass(classTwo);
    EXPECT_EQ(roster(), QStringList({"Chand", "Dua"}));
    // The search keeps its padding and lower case as given, yet it still matches only "Chand", so
    // the match ignores the surrounding spaces and the case.
    scope.studentFiltersProvider.setSearch(QStringLiteral(" cha "));
    EXPECT_EQ(roster(), QStringList({"Chand"}));
    EXPECT_EQ(scope.studentFiltersProvider.read().search(), QStringLiteral(" cha "));
    scope.studentFiltersProvider.setClass(std::nullopt);
    scope.studentFiltersProvider.setStatus(StudentStatus::inactive);
    scope.studentFiltersProvider.setSearch(QString());
    EXPECT_EQ(roster(), QStringList({"Bilal"}));
    // clear() returns to the default filter, which isFiltered() reports as unfiltered even though
    // inactive students are hidden again.
    scope.studentFiltersProvider.clear();
    EXPECT_FALSE(scope.studentFiltersProvider.read().isFiltered());
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua"}));

    // A write shows once the list is invalidated, as every student screen does after saving.
    add("Eman");
    // Eman is saved but the cached roster still shows only the two names from before.
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua"}));
    scope.studentListProvider.invalidate();
    EXPECT_EQ(roster(), QStringList({"Ali", "Dua", "Eman"}));
}

TEST_F(AppScopeStudentsTest, TheSelectedStudentIsOneTheRosterListsNow) {
    const qint64 ali = add("Ali");
    const qint64 chand = add("Chand", StudentStatus::struckOff);
    EXPECT_FALSE(scope.selectedStudentProvider.read().has_value());

    scope.selectedStudentIdProvider.set(ali);
    ASSERT_TRUE(scope.selectedStudentProvider.read().has_value());
    EXPECT_EQ(scope.selectedStudentProvider.read()->fullName(), QStringLiteral("Ali"));

    // Filtered out of the roster: no selected student until the filter shows them again.
    scope.selectedStudentIdProvider.set(chand);
    // Chand is struck off and the default filter hides him, so the id alone does not yield a
    // selected student.
    EXPECT_FALSE(scope.selectedStudentProvider.read().has_value());
    scope.studentFiltersProvider.setStatus(std::nullopt);
    // With the status filter removed Chand is in the roster again and is selected, with no new
    // call to set().
    EXPECT_EQ(scope.selectedStudentProvider.read()->id(), chand);

    // An edit shows after the roster is invalidated; a deleted student is no longer selected.
    Student::Fields renamed = scope.selectedStudentProvider.read()->fields();
    renamed.fullName = QStringLiteral("Chand Bibi");
    scope.studentRepository().save(Student(renamed));
    scope.studentListProvider.invalidate();
    EXPECT_EQ(scope.selectedStudentProvider.read()->fullName(), QStringLiteral("Chand Bibi"));
    scope.studentRepository().remove(chand);
    scope.studentListProvider.invalidate();
    // After the delete the id still points at Chand, but the refreshed roster no longer holds him.
    EXPECT_FALSE(scope.selectedStudentProvider.read().has_value());
}

// With the clock on 10 March, the window runs from the 10th to the 17th: the 18th and the 9th fall
// outside it, and Resting is left out although it falls inside, because that student is inactive.
TEST_F(AppScopeStudentsTest, UpcomingBirthdaysRunFromTodayThroughTheSeventhDayAfter) {
    add("Today", StudentStatus::active, QDate(2015, 3, 10));
    add("Seventh", StudentStatus::active, QDate(2016, 3, 17));
    add("Eighth", StudentStatus::active, QDate(2016, 3, 18));
    add("Yesterday", StudentStatus::active, QDate(2016, 3, 9));
    add("Resting", StudentStatus::inactive, QDate(2016, 3, 11));

    const auto names = [&] {
        QStringList found;
        for (const Birthday& birthday : scope.upcomingBirthdaysProvider.read()) {
            found << birthday.name();
        }
        return found;
    };
    EXPECT_EQ(names(), QStringList({"Today", "Seventh"}));
    // The first entry is the birthday falling today, so daysFrom counts zero for the clock's own
    // date.
    EXPECT_EQ(scope.upcomingBirthdaysProvider.read().front().daysFrom(scope.clock().now()), 0);

    // A change of students recomputes them with the roster.
    add("Admitted", StudentStatus::active, QDate(2017, 3, 12));
    scope.studentListProvider.invalidate();
    // Admitted falls on the 12th and sits between Today and Seventh, so the list is ordered by the
    // days left until each birthday.
    EXPECT_EQ(names(), QStringList({"Today", "Admitted", "Seventh"}));
}

// Sets up an owner, then uses up every allowed wrong try. After that even the right PIN is
// refused, and five minutes on the scope's clock are enough for it to work again.
TEST_F(AppScopeStudentsTest, ApproversRunOnTheScopesClock) {
    scope.approvers().setUpFirstOwner(QStringLiteral("Nadia"), QStringLiteral("1111"));
    const qint64 nadia = scope.approvers().active().front().id();
    for (int attempt = 0; attempt < Approvers::maximumTries; ++attempt) {
        EXPECT_THROW(scope.approvers().verify(nadia, QStringLiteral("0000")), ApproverException);
    }
    EXPECT_THROW(scope.approvers().verify(nadia, QStringLiteral("1111")), ApproverException);
    scope.clock().advance(std::chrono::minutes(5));
    EXPECT_EQ(scope.approvers().verify(nadia, QStringLiteral("1111")).name(),
              QStringLiteral("Nadia"));
}

}  // namespace
}  // namespace nivora
