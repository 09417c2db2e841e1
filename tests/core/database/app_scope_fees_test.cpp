/*
 * Checks that the concession and challan stores an AppScope hands out are each built once per
 * scope, work on the scope's database, and stamp times from the scope's fixed clock. It also
 * checks that invalidating the database provider resets both store providers. The fixture school
 * supplies the database, folder, students, fee heads and approval.
 */
#include "core/database/app_scope.h"

#include "support/fixture_school.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(AppScopeFeesTest, TheFeeStoresWorkOnTheScopeDatabaseAndClock) {
    testing::FixtureSchool school;
    const QDateTime later(QDate(2025, 8, 1), QTime(9, 30));
    AppScope scope(school.database(), school.folder(), Clock::fixedAt(later));

    ConcessionRepository& repository = scope.concessionRepository();
    // Two calls return the same object, so the provider keeps one repository instead of building
    // one per call.
    EXPECT_EQ(&repository, &scope.concessionRepository());
    EXPECT_EQ(repository.forStudent(school.sara).size(), 1);

    const qint64 id = repository.save(Concession{.studentId = school.ali,
                                                 .kind = ConcessionKind::fixed,
                                                 .value = 10000,
                                                 .headIds = {school.tuition},
                                                 .activeFrom = QDate(2025, 8, 1)},
                                      school.approval());
    EXPECT_EQ(repository.forStudent(school.ali).constFirst().id, id);
    // approvedAt equals the fixed clock's 1 August 2025 09:30, so the save took its time from the
    // scope's clock.
    EXPECT_EQ(repository.forStudent(school.ali).constFirst().approvedAt, later);

    // Challans are stamped with the scope's clock.
    ChallanRepository& challans = scope.challanRepository();
    EXPECT_EQ(&challans, &scope.challanRepository());
    // August is committed through the fixture's own challan store, yet the scope's store sees it,
    // so both work on the same database.
    EXPECT_EQ(school.challans().commit(school.preview(2025, 8, AppSettings(), {school.ali}),
                                       AppSettings()),
              1);
    EXPECT_EQ(challans.forStudent(school.ali).size(), 1);
    EXPECT_EQ(challans.commit(school.preview(2025, 9, AppSettings(), {school.ali}), AppSettings()),
              1);
    // The September challan committed through the scope's store carries the scope's fixed time as
    // createdAt.
    EXPECT_EQ(challans.forStudentPeriod(school.ali, 2025, 9)->createdAt, later);

    // Both repository providers watch databaseProvider, so resetting it leaves them without a
    // cached value.
    scope.databaseProvider.invalidate();
    EXPECT_FALSE(scope.concessionRepositoryProvider.hasValue());
    EXPECT_FALSE(scope.challanRepositoryProvider.hasValue());
}

}  // namespace
}  // namespace nivora
