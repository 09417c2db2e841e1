/*
 * Tests the application shell over a scope on a test database whose clock stands at kNow. It
 * covers the root gate switching between setup and shell as setupCompleted changes, and the
 * automatic backup's twenty-hour rule and failure handling. It also covers the navigation pane's
 * items, badges and theme action, and the theme toggle. ShellTest writes settings through the
 * repository, counts zip files in the Backups folder, and builds a shell to catch its backup
 * result.
 */
#include "app/app_shell.h"
#include "app/app_scope.h"
#include "app/auto_backup_rule.h"
#include "app/root_gate.h"
#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/state/notifier_provider.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/navigation_pane.h"
#include "features/setup/data/setup_controller.h"
#include "features/families/data/family_providers.h"
#include "features/setup/presentation/setup_screen.h"
#include "support/fixture_school.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <chrono>

namespace nivora {
namespace {

const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 30));

class ShellTest : public ::testing::Test {
protected:
    // Only the given fields change. The invalidate makes the next read of appSettingsProvider load
    // the saved settings.
    void saveSettings(const AppSettings::Changes& changes) {
        SettingsRepository& repository = *scope.core().settingsRepositoryProvider.read();
        repository.save(repository.load().copyWith(changes));
        scope.core().appSettingsProvider.invalidate();
    }

    int backupsMade() const {
        return static_cast<int>(QDir(db.folder() + QStringLiteral("/Backups"))
                                    .entryList({QStringLiteral("*.zip")}, QDir::Files)
                                    .size());
    }

    // A new shell, as the root gate makes one, with its automatic backup run.
    bool shellBackupRun() {
        // Stays empty if autoBackupFinished does not arrive within one pass of the event loop,
        // which fails the check and counts as no backup.
        std::optional<bool> made;
        AppShell shell(scope, themeMode);
        QObject::connect(&shell, &AppShell::autoBackupFinished,
                         [&](bool result) { made = result; });
        QApplication::processEvents();
        EXPECT_TRUE(made.has_value());
        return made.value_or(false);
    }

    testing::OpenDatabase db;
    // A fixed clock makes the stamp of a backup equal Fmt::stamp(kNow).
    AppScope scope{db.database(), db.folder(), Clock::fixedAt(kNow)};
    ThemeModeNotifier themeMode{Brightness::light};
};

TEST_F(ShellTest, GateFollowsSetupCompletedBothWays) {
    RootGate gate(scope, themeMode);
    ASSERT_NE(qobject_cast<SetupScreen*>(gate.page()), nullptr);

    // The wizard's last step written, as "Finish setup" writes it.
    ASSERT_TRUE(qobject_cast<SetupScreen*>(gate.page())->controller().finish());
    // The gate changes its page only once events have been processed.
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<AppShell*>(gate.page()), nullptr);
    EXPECT_TRUE(scope.core().appSettingsProvider.read().setupCompleted());

    // Another setting changing leaves the shell in place.
    AppShell* shell = qobject_cast<AppShell*>(gate.page());
    saveSettings({.challanDueDay = 12});
    QApplication::processEvents();
    EXPECT_EQ(gate.page(), shell);

    saveSettings({.setupCompleted = false});
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<SetupScreen*>(gate.page()), nullptr);
}

TEST_F(ShellTest, AutomaticBackupFollowsTheTwentyHourRule) {
    using std::chrono::minutes;
    struct Case {
        const char* name;
        bool enabled;
        QString lastBackupAt;
        bool made;
    };
    // 20 × 3600 − 60 = 71940 s is 19 h 59 min, which is not yet due, while 72000 s is due, so the
    // bound is inclusive. An unreadable stamp counts as due, a stamp an hour ahead does not, and a
    // disabled backup never runs.
    const Case cases[] = {
        {"never backed up", true, QString(), true},
        {"19 h 59 min ago", true, Fmt::stamp(kNow.addSecs(-(20 * 3600 - 60))), false},
        {"exactly 20 h ago", true, Fmt::stamp(kNow.addSecs(-20 * 3600)), true},
        {"unreadable time", true, QStringLiteral("last tuesday"), true},
        {"later than now", true, Fmt::stamp(kNow.addSecs(3600)), false},
        {"disabled", false, QString(), false},
    };
    for (const Case& c : cases) {
        saveSettings({.autoBackupEnabled = c.enabled, .lastBackupAt = c.lastBackupAt});
        // The clock stands still, so every backup would take the same file name.
        QDir(db.folder() + QStringLiteral("/Backups")).removeRecursively();
        EXPECT_EQ(shellBackupRun(), c.made) << c.name;
        EXPECT_EQ(backupsMade(), c.made ? 1 : 0) << c.name;
        const QString stored = scope.core().appSettingsProvider.read().lastBackupAt();
        // A backup writes kNow's stamp; otherwise the stored time stays as it was saved.
        EXPECT_EQ(stored, c.made ? Fmt::stamp(kNow) : c.lastBackupAt) << c.name;
    }
    // Enabled with no last backup is due.
    EXPECT_TRUE(AutoBackupRule::isDue(true, std::nullopt, kNow));
}

TEST_F(ShellTest, UnwritableBackupFolderIsIgnoredAndKeepsTheLastTime) {
    // A plain file where a folder is needed, so Backups cannot be made under it.
    const QString blocker = db.folder() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    saveSettings(
        {.backupDirectory = blocker + QStringLiteral("/Backups"), .lastBackupAt = QString()});
    EXPECT_FALSE(shellBackupRun());
    // The failed run leaves the last backup time empty.
    EXPECT_EQ(scope.core().appSettingsProvider.read().lastBackupAt(), QString());
}

TEST_F(ShellTest, PaneHasItsItemsBadgesAndThemeAction) {
    // Off, so building the shell writes no backup.
    saveSettings({.autoBackupEnabled = false});
    AppShell shell(scope, themeMode);
    NavigationPane& pane = shell.pane();
    const QStringList labels = {"Dashboard", "Students", "Families",      "Fee Challans",
                                "Expenses",  "Alerts",   "Owner Reports", "Settings"};
    for (int index = 0; index < labels.size(); ++index) {
        EXPECT_EQ(pane.itemText(index), labels.at(index));
    }
    EXPECT_EQ(shell.currentPage(), AppShell::dashboard);
    EXPECT_EQ(pane.headerText(), QStringLiteral("Nivora"));

    // The badge follows its provider: setting 3 shows 3, and a provider that throws shows 0.
    NotifierProvider<int> reviews([] { return 0; });
    shell.followBadge(AppShell::families, reviews, [&] { return reviews.read(); });
    EXPECT_EQ(pane.badge(AppShell::families), 0);
    reviews.set(3);
    EXPECT_EQ(pane.badge(AppShell::families), 3);
    Provider<int> failing([]() -> int { throw AppException(QStringLiteral("not loaded")); });
    shell.followBadge(AppShell::alerts, failing, [&] { return failing.read(); });
    EXPECT_EQ(pane.badge(AppShell::alerts), 0);

    // The theme action sits right after the last page item. Its label names the theme a click
    // would switch to.
    const int themeAction = AppShell::pageCount;
    EXPECT_EQ(pane.itemText(themeAction), QStringLiteral("Dark theme"));
    themeMode.toggle(Brightness::light);
    QApplication::processEvents();
    EXPECT_EQ(pane.itemText(themeAction), QStringLiteral("Light theme"));
    themeMode.toggle(Brightness::dark);
    QApplication::processEvents();
    EXPECT_EQ(pane.itemText(themeAction), QStringLiteral("Dark theme"));
}

// Builds the shell over the fixture school, with automatic backup turned off first.
TEST(ShellBadgeTest, TheFamiliesBadgeCountsTheSiblingReviews) {
    testing::FixtureSchool school;
    AppScope scope(school.database(), school.folder(), school.clock());
    SettingsRepository& settings = *scope.core().settingsRepositoryProvider.read();
    settings.save(settings.load().copyWith({.autoBackupEnabled = false}));
    scope.core().appSettingsProvider.invalidate();
    ThemeModeNotifier themeMode(Brightness::light);
    AppShell shell(scope, themeMode);

    // No rule yet: Hina's sibling discount is more than it gives, so the Ahmeds need review.
    EXPECT_EQ(shell.pane().badge(AppShell::families), 1);
    FamilyProviders& families = scope.families();
    // A rule giving 1000 to the second child on the tuition head. Invalidating the rule provider
    // is what lets the badge see it.
    families.siblingRepository().saveRule(SiblingRule{
        .tiers = {SiblingTier{.position = 2, .value = 1000}}, .headIds = {school.tuition}});
    families.siblingRuleProvider.invalidate();
    EXPECT_EQ(shell.pane().badge(AppShell::families), 0);
    // Out of the family she still holds it.
    families.familyRepository().unlink(school.hina);
    refreshFamilies(families);
    EXPECT_EQ(shell.pane().badge(AppShell::families), 1);
}

TEST(ThemeModeTest, ToggleFlipsWhatTheUserSees) {
    // toggle flips the brightness the user sees now, so a dark system turns light and a light one
    // turns dark, then back to light.
    ThemeModeNotifier darkSystem(Brightness::dark);
    darkSystem.toggle(darkSystem.brightness());
    EXPECT_EQ(darkSystem.read(), ThemeMode::light);

    ThemeModeNotifier lightSystem(Brightness::light);
    lightSystem.toggle(lightSystem.brightness());
    EXPECT_EQ(lightSystem.read(), ThemeMode::dark);
    lightSystem.toggle(lightSystem.brightness());
    EXPECT_EQ(lightSystem.read(), ThemeMode::light);
}

}  // namespace
}  // namespace nivora
