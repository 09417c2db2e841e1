/*
 * Checks the core providers reached through AppScope::core(). The repository provider hands out
 * one shared repository, and the list providers keep the first list they read until they are
 * invalidated. classesByIdProvider is built from the class list: it follows that list once the
 * list is invalidated, and it is empty rather than failing while the list cannot be read. A scope
 * is built on a test database, rows are written through the repository, and reads before and after
 * invalidate() show when a write becomes visible.
 */
#include "core/core_providers.h"
#include "app/app_scope.h"

#include "core/database/database.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(AppScopeAcademicsTest, ListsKeepTheirValueUntilInvalidated) {
    testing::OpenDatabase db;
    AppScope scope(db.database(), db.folder());
    AcademicsRepository& repository = *scope.core().academicsRepositoryProvider.read();
    // Two reads give the same address, so every caller in a scope writes through one repository.
    EXPECT_EQ(&repository, scope.core().academicsRepositoryProvider.read().get());

    const qint64 session =
        repository.upsertSession(Session{std::nullopt, QStringLiteral("2025-26"), QString(),
                                         QDate(2025, 4, 1), QDate(2026, 3, 31), true});
    const qint64 classId = repository.upsertClass(
        SchoolClass{std::nullopt, QStringLiteral("Class 1"), QStringLiteral("A"), session, 0});
    FeeHead retired;
    retired.name = QStringLiteral("Old Van Fee");
    retired.isActive = false;
    repository.upsertFeeHead(retired);

    // The fee head list also keeps a head marked inactive, so a retired head still has a row in
    // it.
    EXPECT_EQ(scope.core().sessionListProvider.read().size(), 1);
    EXPECT_EQ(scope.core().classesByIdProvider.read().value(classId).label(),
              QStringLiteral("Class 1 - A"));
    ASSERT_EQ(scope.core().feeHeadListProvider.read().size(), 1);
    EXPECT_FALSE(scope.core().feeHeadListProvider.read().at(0).isActive);

    // A write does not reach the lists until the writer invalidates them.
    const qint64 second = repository.upsertClass(
        SchoolClass{std::nullopt, QStringLiteral("Class 2"), QStringLiteral("A"), session, 1});
    // The class list was read and cached above, so the second class stays out of it until
    // invalidate() runs.
    EXPECT_EQ(scope.core().classListProvider.read().size(), 1);
    scope.core().classListProvider.invalidate();
    EXPECT_EQ(scope.core().classListProvider.read().size(), 2);
    // Only the class list was invalidated, and the map by id follows it, so the map is built from
    // the list rather than cached on its own.
    EXPECT_TRUE(scope.core().classesByIdProvider.read().contains(second));
}

TEST(AppScopeAcademicsTest, ClassesByIdIsEmptyWhileTheListCannotBeRead) {
    testing::OpenDatabase db;
    AppScope scope(db.database(), db.folder());
    // Renaming the table makes every read of the class list throw, without dropping any rows.
    db.database().execute(QStringLiteral("ALTER TABLE classes RENAME TO classes_away;"));
    EXPECT_ANY_THROW(scope.core().classListProvider.read());
    // The map by id gives an empty result instead of passing the failure on.
    EXPECT_TRUE(scope.core().classesByIdProvider.read().isEmpty());

    db.database().execute(QStringLiteral("ALTER TABLE classes_away RENAME TO classes;"));
    scope.core().academicsRepositoryProvider.read()->upsertClass(
        SchoolClass{std::nullopt, QStringLiteral("Class 1"), QStringLiteral("A"),
                    scope.core().academicsRepositoryProvider.read()->upsertSession(
                        Session{std::nullopt, QStringLiteral("2025-26"), QString(),
                                QDate(2025, 4, 1), QDate(2026, 3, 31), true}),
                    0});
    // Invalidating the class list alone is enough for the map to be rebuilt: one class, the one
    // written after the table got its name back.
    scope.core().classListProvider.invalidate();
    EXPECT_EQ(scope.core().classesByIdProvider.read().size(), 1);
}

}  // namespace
}  // namespace nivora
