/*
 * Checks the dashboard stats provider and BackupReminder against a fixed clock at kNow. The stats
 * drop their cached value when the fee, student or expense lists change, without those lists ever
 * loading. The reminder shows from 72 hours after the last backup, and its text says how long it
 * has been. Backing up writes one zip and merges only the backup time onto the settings as stored.
 * A failure keeps the old time and turns the reminder into its error.
 */
#include "features/dashboard/data/dashboard_providers.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/fmt.h"
#include "features/dashboard/data/backup_reminder.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace nivora {
namespace {

const QDateTime kNow(QDate(2025, 5, 15), QTime(10, 0));

class DashboardProvidersTest : public ::testing::Test {
protected:
    // Writes through the repository, then invalidates the cached settings so the next read sees
    // the change.
    void saveSettings(const AppSettings::Changes& changes) {
        SettingsRepository& repository = *scope.core().settingsRepositoryProvider.read();
        repository.save(repository.load().copyWith(changes));
        scope.core().appSettingsProvider.invalidate();
    }

    testing::OpenDatabase db;
    AppScope scope{db.database(), db.folder(), Clock::fixedAt(kNow)};
};

TEST_F(DashboardProvidersTest, TheFiguresAreWorkedOutAgainWheneverTheirListsChange) {
    Provider<DashboardStats>& stats = scope.dashboard().dashboardStatsProvider;
    stats.read();
    // The lists are only listened to: the figures do not run the fee or roster queries.
    EXPECT_FALSE(scope.fees().challanListProvider.hasValue());
    EXPECT_FALSE(scope.students().studentListProvider.hasValue());
    EXPECT_FALSE(scope.expenses().expenseListProvider.hasValue());

    // Each change runs in turn. The loop re-reads the stats first, so each change is seen dropping
    // a value that was there.
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"a fee write", [&] { refreshFees(scope.fees()); }},
        {"a student change", [&] { scope.students().studentListProvider.invalidate(); }},
        {"an expense write", [&] { refreshExpenses(scope.expenses()); }},
    };
    for (const auto& [what, change] : changes) {
        stats.read();
        ASSERT_TRUE(stats.hasValue()) << what;
        change();
        EXPECT_FALSE(stats.hasValue()) << what;
    }
}

TEST_F(DashboardProvidersTest, TheReminderShowsFromThreeDaysAndSaysHowLongItHasBeen) {
    struct Case {
        const char* name;
        QString lastBackupAt;
        bool shown;
        QString text;
    };
    // An empty or unparseable stamp reads as never backed up. The threshold is 72 hours, counted
    // to the minute, and the age is given in whole days: 77 hours still says 3 days.
    const Case cases[] = {
        {"never", QString(), true,
         "No backup has been taken yet. One .zip file is all it takes to protect this data."},
        {"unreadable", QStringLiteral("yesterday"), true,
         "No backup has been taken yet. One .zip file is all it takes to protect this data."},
        {"exactly 72 h", Fmt::stamp(kNow.addSecs(-72 * 3600)), true,
         "The last backup was 12/05/2025, 3 days ago."},
        {"71 h 59 min", Fmt::stamp(kNow.addSecs(-(72 * 3600 - 60))), false, {}},
        {"3 days 5 hours", Fmt::stamp(kNow.addSecs(-(77 * 3600))), true,
         "The last backup was 12/05/2025, 3 days ago."},
        {"10 days", Fmt::stamp(kNow.addDays(-10)), true,
         "The last backup was 05/05/2025, 10 days ago."},
    };
    for (const Case& c : cases) {
        saveSettings({.lastBackupAt = c.lastBackupAt});
        BackupReminder reminder(scope.core());
        EXPECT_EQ(reminder.isShown(), c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(reminder.text(), c.text) << c.name;
        }
    }
    saveSettings({.lastBackupAt = QString()});
    BackupReminder reminder(scope.core());
    // Dismissing hides only this reminder; a newly built one shows again.
    reminder.dismiss();
    EXPECT_FALSE(reminder.isShown());
    EXPECT_TRUE(BackupReminder(scope.core()).isShown());
}

TEST_F(DashboardProvidersTest, BackingUpSavesOnlyItsTimeOntoTheSettingsAsTheyAreNow) {
    saveSettings({.lastBackupAt = QString()});
    BackupReminder reminder(scope.core());
    ASSERT_TRUE(reminder.isShown());
    // Another page saves a setting while the reminder is open, straight to the store: the
    // backup must not put the old value back.
    SettingsRepository& repository = *scope.core().settingsRepositoryProvider.read();
    // Saved straight to the repository with no invalidate, so the cached settings still hold the
    // old due day.
    repository.save(repository.load().copyWith({.challanDueDay = 21}));

    EXPECT_TRUE(reminder.backUpNow());
    EXPECT_FALSE(reminder.isBusy());
    EXPECT_FALSE(reminder.hasError());
    EXPECT_FALSE(reminder.isShown());
    const AppSettings saved = repository.load();
    EXPECT_EQ(saved.lastBackupAt(), Fmt::stamp(kNow));
    EXPECT_EQ(saved.challanDueDay(), 21);
    // After the backup, the cached settings match what is stored, including the due day of 21.
    EXPECT_EQ(scope.core().appSettingsProvider.read(), saved);
    // With no backup directory set here, the single zip lands in Backups under the database
    // folder.
    EXPECT_EQ(QDir(db.folder() + QStringLiteral("/Backups"))
                  .entryList({QStringLiteral("*.zip")}, QDir::Files)
                  .size(),
              1);
}

TEST_F(DashboardProvidersTest, AFailedBackupTurnsTheReminderIntoItsErrorAndKeepsTheLastTime) {
    // A plain file sits where the backup directory's parent should be, so the Backups folder
    // cannot be made.
    const QString blocker = db.folder() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString lastTime = Fmt::stamp(kNow.addDays(-10));
    saveSettings(
        {.backupDirectory = blocker + QStringLiteral("/Backups"), .lastBackupAt = lastTime});

    BackupReminder reminder(scope.core());
    EXPECT_FALSE(reminder.backUpNow());
    EXPECT_FALSE(reminder.isBusy());
    EXPECT_TRUE(reminder.hasError());
    EXPECT_TRUE(reminder.isShown());
    EXPECT_FALSE(reminder.text().isEmpty());
    // The error text replaces the usual age message, while the stored last time stays as it was.
    EXPECT_NE(reminder.text(), BackupReminder::message(Fmt::parseStamp(lastTime), kNow));
    EXPECT_EQ(scope.core().appSettingsProvider.read().lastBackupAt(), lastTime);

    // Trying again clears the error first.
    reminder.start();
    EXPECT_FALSE(reminder.hasError());
    EXPECT_TRUE(reminder.isBusy());
}

}  // namespace
}  // namespace nivora
