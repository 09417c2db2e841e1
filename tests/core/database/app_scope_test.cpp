/*
 * Checks the basic wiring of AppScope: databaseProvider yields the exact database the scope was
 * given, storageDirectoryProvider yields its folder as a cleaned path, and the scope carries the
 * clock it was built with or, when none is given, one that is not fixed. A scope built with no
 * database fails each read of databaseProvider with a StateException that names AppDatabase, and
 * its storage directory falls back to the system temp folder.
 */
#include "core/database/app_scope.h"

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
    // A trailing slash is passed on purpose: the provider must hand back the cleaned path without
    // it.
    AppScope scope(database, folder.path() + QStringLiteral("/"));

    EXPECT_EQ(scope.databaseProvider.read(), &database);
    EXPECT_EQ(&scope.database(), &database);
    EXPECT_EQ(scope.storageDirectoryProvider.read(), QDir::cleanPath(folder.path()));
    EXPECT_FALSE(scope.storageDirectoryProvider.read().endsWith(QLatin1Char('/')));

    // Repositories are built the same way: a provider that watches databaseProvider.
    Provider<qint64> answer([&](ProviderContext& context) {
        return context.watch(scope.databaseProvider)->scalar(QStringLiteral("SELECT 42;"));
    });
    EXPECT_EQ(answer.read(), 42);
}

TEST(AppScopeTest, AScopeWithoutADatabaseFailsEveryReadOfIt) {
    // Built from a folder alone, so databaseProvider keeps its default, which only throws.
    AppScope scope(QString{});
    Provider<qint64> repository([&](ProviderContext& context) {
        return context.watch(scope.databaseProvider)->scalar(QStringLiteral("SELECT 1;"));
    });
    // Two reads, so the failure repeats each time and is never kept as a value.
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
    EXPECT_THROW(scope.database(), StateException);
    EXPECT_EQ(scope.storageDirectoryProvider.read(), QDir::cleanPath(QDir::tempPath()));
}

TEST(AppScopeTest, CarriesTheClockItWasGiven) {
    testing::TempFolder folder;
    Database database = Database::open(folder.file(QStringLiteral("nivora.db")));
    AppScope scope(database, folder.path(),
                   Clock::fixedAt(QDateTime(QDate(2025, 3, 5), QTime(9, 0))));
    EXPECT_EQ(scope.clock().today(), QDate(2025, 3, 5));
    // 09:00 plus fifteen hours is midnight, so today() moves to 6 March.
    scope.clock().advance(std::chrono::hours(15));
    EXPECT_EQ(scope.clock().today(), QDate(2025, 3, 6));

    AppScope systemScope(database, folder.path());
    EXPECT_FALSE(systemScope.clock().isFixed());
}

}  // namespace
}  // namespace nivora
