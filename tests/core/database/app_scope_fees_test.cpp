#include "core/database/app_scope.h"

#include "support/fixture_school.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(AppScopeFeesTest, TheConcessionStoreWorksOnTheScopeDatabaseAndClock) {
    testing::FixtureSchool school;
    const QDateTime later(QDate(2025, 8, 1), QTime(9, 30));
    AppScope scope(school.database(), school.folder(), Clock::fixedAt(later));

    ConcessionRepository& repository = scope.concessionRepository();
    EXPECT_EQ(&repository, &scope.concessionRepository());
    EXPECT_EQ(repository.forStudent(school.sara).size(), 1);

    const qint64 id = repository.save(Concession{.studentId = school.ali,
                                                 .kind = ConcessionKind::fixed,
                                                 .value = 10000,
                                                 .headIds = {school.tuition},
                                                 .activeFrom = QDate(2025, 8, 1)},
                                      school.approval());
    EXPECT_EQ(repository.forStudent(school.ali).constFirst().id, id);
    EXPECT_EQ(repository.forStudent(school.ali).constFirst().approvedAt, later);

    scope.databaseProvider.invalidate();
    EXPECT_FALSE(scope.concessionRepositoryProvider.hasValue());
}

}  // namespace
}  // namespace nivora
