/*
 * Checks what an AppScope exposes through its core providers. It yields the open database and the
 * cleaned folder it lives in, and fails every database read when built without one. It also
 * carries the clock it was given, and builds the backup and archive services once per scope.
 */
#include "app/app_scope.h"
#include "core/core_providers.h"

#include "core/database/archive_service.h"
#include "core/database/backup_service.h"
#include "core/database/database.h"
#include "core/state/state_exception.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(AppScopeTest, YieldsTheOpenDatabaseAndTheFolderItLivesIn) {
    testing::TempFolder folder;
    Database database = Database::open(folder.file(QStringLiteral("nivora.db")));
    AppScope scope(database, folder.path() + QStringLiteral("/"));

    // The provider yields the address of the very Database passed in.
    EXPECT_EQ(scope.core().databaseProvider.read(), &database);
    EXPECT_EQ(&scope.core().database(), &database);
    // The trailing slash given at construction is removed by cleanPath.
    EXPECT_EQ(scope.core().storageDirectoryProvider.read(), QDir::cleanPath(folder.path()));
    EXPECT_FALSE(scope.core().storageDirectoryProvider.read().endsWith(QLatin1Char('/')));

    // Repositories are built the same way: a provider that watches databaseProvider.
    Provider<qint64> answer([&](ProviderContext& context) {
        return context.watch(scope.core().databaseProvider)->scalar(QStringLiteral("SELECT 42;"));
    });
    EXPECT_EQ(answer.read(), 42);
}

TEST(AppScopeTest, AScopeWithoutADatabaseFailsEveryReadOfIt) {
    // Built from a folder alone, here an empty one, with no database.
    AppScope scope(QString{});
    Provider<qint64> repository([&](ProviderContext& context) {
        return context.watch(scope.core().databaseProvider)->scalar(QStringLiteral("SELECT 1;"));
    });
    // The read is tried twice, so a failure must be thrown again and not kept as a result.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            repository.read();
            FAIL() << "expected a state error";
        } catch (const StateException& error) {
            EXPECT_TRUE(error.message().startsWith(
                QStringLiteral("databaseProvider was read without being overridden.")));
            EXPECT_TRUE(error.message().contains(QStringLiteral("AppDatabase")));
        }
    }
    EXPECT_THROW(scope.core().database(), StateException);
    // With no folder given, storage falls back to the system temp directory.
    EXPECT_EQ(scope.core().storageDirectoryProvider.read(), QDir::cleanPath(QDir::tempPath()));
}

TEST(AppScopeTest, CarriesTheClockItWasGiven) {
    testing::TempFolder folder;
    Database database = Database::open(folder.file(QStringLiteral("nivora.db")));
    AppScope scope(database, folder.path(),
                   Clock::fixedAt(QDateTime(QDate(2025, 3, 5), QTime(9, 0))));
    EXPECT_EQ(scope.core().clock().today(), QDate(2025, 3, 5));
    // 9:00 plus 15 hours passes midnight, so today() moves to the next day.
    scope.core().clock().advance(std::chrono::hours(15));
    EXPECT_EQ(scope.core().clock().today(), QDate(2025, 3, 6));

    AppScope systemScope(database, folder.path());
    EXPECT_FALSE(systemScope.core().clock().isFixed());
}

TEST(AppScopeTest, BuildsTheBackupAndArchiveServicesOnce) {
    testing::TempFolder folder;
    Database database = Database::open(folder.file(QStringLiteral("nivora.db")));
    AppScope scope(database, folder.path());
    const std::shared_ptr<BackupService> backup = scope.core().backupServiceProvider.read();
    // A second read returns the same shared pointer, not a new service.
    EXPECT_EQ(scope.core().backupServiceProvider.read(), backup);
    EXPECT_EQ(backup->storageDirectory(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(scope.core().archiveServiceProvider.read(),
              scope.core().archiveServiceProvider.read());

    AppScope withoutDatabase(folder.path());
    // The backup service needs the database, so without one its read fails.
    EXPECT_THROW(withoutDatabase.core().backupServiceProvider.read(), StateException);
}

}  // namespace
}  // namespace nivora
