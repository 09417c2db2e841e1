/*
 * Tests StudentFilters, a value that copyWith replaces with a new one built from optional changes
 * and clear flags. It also tests the stored-text conversions of StudentStatus and Gender. The
 * default shows active students of any class and counts as unfiltered, so search text, a class,
 * another status or a cleared status each count as filtered.
 */
#include "features/students/domain/student_filters.h"

#include "features/students/domain/gender.h"
#include "features/students/domain/student_status.h"

#include <gtest/gtest.h>

#include <vector>

namespace nivora {
namespace {

TEST(StudentFiltersTest, TheDefaultShowsActiveStudentsOfEveryClassAndAnythingElseIsFiltered) {
    const StudentFilters start;
    EXPECT_EQ(start.status(), StudentStatus::active);
    EXPECT_FALSE(start.classId().has_value());
    EXPECT_FALSE(start.isFiltered());

    struct Case {
        StudentFilters filters;
        bool filtered;
    };
    // Clearing the status counts as filtered because the default is active. Setting a class and
    // then clearing it returns to the default, so isFiltered is false again.
    const std::vector<Case> cases = {
        {start.copyWith({.search = QStringLiteral("ali")}), true},
        {start.copyWith({.classId = 4}), true},
        {start.copyWith({.status = StudentStatus::inactive}), true},
        {start.copyWith({.clearStatus = true}), true},
        {start.copyWith({.classId = 4}).copyWith({.clearClass = true}), false},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(item.filters.isFiltered(), item.filtered);
    }
}

TEST(StudentFiltersTest, CopyWithKeepsWhatItIsNotGiven) {
    const StudentFilters filters = StudentFilters().copyWith(
        {.search = QStringLiteral("ali"), .classId = 3, .status = StudentStatus::left});
    // An empty change set yields an equal value, and changing one field leaves the others as they
    // were.
    EXPECT_EQ(filters.copyWith({}), filters);
    EXPECT_EQ(filters.copyWith({.classId = 5}).classId(), 5);
    EXPECT_EQ(filters.copyWith({.classId = 5}).search(), QStringLiteral("ali"));
    // A clear flag wins over a value given with it.
    EXPECT_FALSE(filters.copyWith({.classId = 5, .clearClass = true}).classId().has_value());
    EXPECT_FALSE(filters.copyWith({.status = StudentStatus::active, .clearStatus = true})
                     .status()
                     .has_value());
}

TEST(StudentFiltersTest, StoredTextsReadBackAndUnknownTextsGetTheirFixedDefault) {
    // Every status survives a round trip through dbValue and fromDb.
    for (const StudentStatus::Value value : StudentStatus::all()) {
        EXPECT_EQ(StudentStatus::fromDb(StudentStatus(value).dbValue()), value);
    }
    // Unknown stored text falls back to active instead of failing.
    EXPECT_EQ(StudentStatus::fromDb(QStringLiteral("expelled")), StudentStatus::active);
    EXPECT_EQ(StudentStatus(StudentStatus::struckOff).dbValue(), QStringLiteral("struck_off"));
    EXPECT_EQ(StudentStatus(StudentStatus::passedOut).label(), QStringLiteral("Passed out"));
    // A student who has left is off the roll, while an inactive one is still on it.
    EXPECT_FALSE(StudentStatus(StudentStatus::left).isOnRoll());
    EXPECT_TRUE(StudentStatus(StudentStatus::inactive).isOnRoll());

    EXPECT_EQ(Gender::fromDb(QStringLiteral("female")), Gender::female);
    // Gender matching is case-sensitive. Unlike StudentStatus, it gives nullopt for unknown or
    // missing text instead of a default.
    EXPECT_EQ(Gender::fromDb(QStringLiteral("Male")), std::nullopt);
    EXPECT_EQ(Gender::fromDb(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace nivora
