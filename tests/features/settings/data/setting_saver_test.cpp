/*
 * Tests that saving one changed settings field merges it onto the stored settings and emits
 * `saved`. A save the database refuses instead emits `failed` with a reason, and both the stored
 * and the in-memory settings stay as they were.
 */
#include "features/settings/data/setting_saver.h"

#include "core/core_providers.h"
#include "support/fixture_school.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace nivora {
namespace {

TEST(SettingSaverTest, OneFieldIsStoredOnTheSettingsAsTheyAre) {
    testing::FixtureSchool school;
    CoreProviders core(school.database(), school.folder(), school.clock());
    // A due day of 5 is stored first, so the later save can be checked for keeping the fields it
    // was not given.
    core.appSettingsProvider.save(AppSettings().copyWith({.challanDueDay = 5}));
    SettingSaver saver(core.appSettingsProvider);
    QSignalSpy saved(&saver, &SettingSaver::saved);

    EXPECT_TRUE(saver.save({.challanPageFormat = QStringLiteral("a5")}));
    EXPECT_EQ(saved.count(), 1);
    const AppSettings stored = SettingsRepository(school.database()).load();
    EXPECT_EQ(stored.challanPageFormat(), QStringLiteral("a5"));
    EXPECT_EQ(stored.challanDueDay(), 5);
    EXPECT_EQ(saver.current(), stored);
}

TEST(SettingSaverTest, AFailedSaveSaysWhyAndKeepsTheStoredValue) {
    testing::FixtureSchool school;
    CoreProviders core(school.database(), school.folder(), school.clock());
    SettingSaver saver(core.appSettingsProvider);
    QSignalSpy failed(&saver, &SettingSaver::failed);
    // Both updates and inserts on app_settings are refused, so the save fails whichever of the two
    // statements the repository uses.
    school.database().execute(
        QStringLiteral("CREATE TRIGGER refuse_settings BEFORE UPDATE ON app_settings"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    school.database().execute(
        QStringLiteral("CREATE TRIGGER refuse_new_settings BEFORE INSERT ON app_settings"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));

    EXPECT_FALSE(saver.save({.challanShowPayments = true}));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(),
              QStringLiteral("Could not save the settings: disk I/O error"));
    EXPECT_FALSE(saver.current().challanShowPayments());
    EXPECT_FALSE(SettingsRepository(school.database()).load().challanShowPayments());
    // The failed write must not leave a transaction open behind it.
    EXPECT_FALSE(school.database().inTransaction());
}

}  // namespace
}  // namespace nivora
