/*
 * Tests SettingsRepository, which stores AppSettings as key/value rows in app_settings, and the
 * provider that hands the settings to pages. On load, each known key follows its own rule:
 * booleans are true only for "1" or "true", numbers must parse and are then clamped, and an empty
 * or missing format, or a number format without {seq}, falls back to the default. save refuses a
 * number format without {seq} with SettingsException before any row is written. It writes the
 * twenty-four known keys in a fixed order and leaves other keys alone. Through the provider, a
 * successful save emits changed once, and a save that fails partway rolls back every row and keeps
 * the old value.
 */
#include "core/settings/settings_repository.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database_exception.h"
#include "core/fmt.h"
#include "core/settings/settings_exception.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace nivora {
namespace {

class SettingsRepositoryTest : public ::testing::Test {
protected:
    // Writes one raw row and replaces any row with the same key; passing nullopt lets a case store
    // a key that has no value.
    void store(const QString& key, const std::optional<QString>& value) {
        db.database().execute(
            QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?);"), key,
            value);
    }
    // Lists rows as key=value in rowid order, showing a missing value as NULL, so checks also
    // cover the order in which save writes.
    QStringList storedRows() {
        return db.column(QStringLiteral(
            "SELECT key || '=' || IFNULL(value, 'NULL') FROM app_settings ORDER BY rowid;"));
    }

    testing::OpenDatabase db;
    // Declared after db, which is built first, so the repository opens on an existing database.
    SettingsRepository repository{db.database()};
};

// Defaults load from an empty table and are saved as exactly these rows; adding or renaming a key
// means updating this list.
TEST_F(SettingsRepositoryTest, DefaultsAreSavedAsExactlyTheTwentyFourRows) {
    EXPECT_EQ(repository.load(), AppSettings());
    repository.save(AppSettings());
    const QStringList expected = {
        QStringLiteral("setup_completed=0"),
        QStringLiteral("setup_step=0"),
        QStringLiteral("challan_due_day=10"),
        QStringLiteral("challan_no_format=QV-{yy}{mm}-{seq}"),
        QStringLiteral("receipt_no_format=R-{yy}{mm}-{seq}"),
        QStringLiteral("challan_page_format=a4"),
        QStringLiteral("challan_show_logo=1"),
        QStringLiteral("challan_show_charge_status=1"),
        QStringLiteral("challan_show_history=1"),
        QStringLiteral("challan_show_payments=0"),
        QStringLiteral("challan_show_plan=1"),
        QStringLiteral("challan_show_signatures=1"),
        QStringLiteral("challan_footer_note="),
        QStringLiteral("challan_copies=1"),
        QStringLiteral("fine_enabled=0"),
        QStringLiteral("fine_amount=0"),
        QStringLiteral("arrears_carry_forward=1"),
        QStringLiteral("alert_warning_days=31"),
        QStringLiteral("alert_critical_days=90"),
        QStringLiteral("daily_toast_enabled=1"),
        QStringLiteral("backup_directory="),
        QStringLiteral("auto_backup_enabled=1"),
        QStringLiteral("auto_backup_keep=10"),
        QStringLiteral("last_backup_at="),
    };
    // Rows are compared in rowid order, so on an empty table save must write the keys in this
    // sequence.
    EXPECT_EQ(storedRows(), expected);
    // The rows just written read back as the defaults.
    EXPECT_EQ(repository.load(), AppSettings());
}

TEST_F(SettingsRepositoryTest, StoredTextsReadAsTheirFieldsOrTheDefault) {
    using Field = std::function<QString(const AppSettings&)>;
    // Each Field reads one getter as text, so fields of different types share one case table; a
    // bool passes to QString::number as an integer and prints as 0 or 1.
    const Field setupCompleted = [](const AppSettings& s) {
        return QString::number(s.setupCompleted());
    };
    const Field dueDay = [](const AppSettings& s) { return QString::number(s.challanDueDay()); };
    const Field copies = [](const AppSettings& s) { return QString::number(s.challanCopies()); };
    // Money is compared by its paisa count, so a stored 2500 reads as 2500 paisa, and a decimal
    // text like 25.00 does not parse and reads as 0.
    const Field fine = [](const AppSettings& s) { return QString::number(s.fineAmount().paisa()); };
    // One case: the key, the stored text (nullopt for no value), the getter to check, and the
    // expected text.
    struct Case {
        const char* key;
        std::optional<QString> stored;
        Field field;
        QString expected;
    };
    // Booleans accept only "1" and "true", so "True", "yes", "2" and " 1" read as 0. Numbers
    // accept a leading plus but not letters or a value beyond int range; those fall back to the
    // default, for example due day 10. Due day is clamped to 1..31, copies to at least 1 and
    // backup keep to at least 0.
    const Case cases[] = {
        {"challan_no_format", QStringLiteral(""),
         [](const AppSettings& s) { return s.challanNoFormat(); },
         QStringLiteral("QV-{yy}{mm}-{seq}")},
        {"challan_footer_note", QStringLiteral(""),
         [](const AppSettings& s) { return s.challanFooterNote(); }, QStringLiteral("")},
        {"challan_show_logo", std::nullopt,
         [](const AppSettings& s) { return QString::number(s.challanShowLogo()); },
         QStringLiteral("1")},
        {"challan_copies", std::nullopt, copies, QStringLiteral("1")},
        {"setup_completed", QStringLiteral("true"), setupCompleted, QStringLiteral("1")},
        {"setup_completed", QStringLiteral("1"), setupCompleted, QStringLiteral("1")},
        {"setup_completed", QStringLiteral("yes"), setupCompleted, QStringLiteral("0")},
        {"setup_completed", QStringLiteral("True"), setupCompleted, QStringLiteral("0")},
        {"setup_completed", QStringLiteral("2"), setupCompleted, QStringLiteral("0")},
        {"setup_completed", QStringLiteral(" 1"), setupCompleted, QStringLiteral("0")},
        {"challan_show_plan", QStringLiteral("false"),
         [](const AppSettings& s) { return QString::number(s.challanShowPlan()); },
         QStringLiteral("0")},
        {"challan_copies", QStringLiteral("abc"), copies, QStringLiteral("1")},
        {"challan_copies", QStringLiteral("3"), copies, QStringLiteral("3")},
        {"fine_amount", QStringLiteral("2500"), fine, QStringLiteral("2500")},
        {"fine_amount", QStringLiteral("25.00"), fine, QStringLiteral("0")},
        {"challan_due_day", QStringLiteral("+5"), dueDay, QStringLiteral("5")},
        {"challan_due_day", QStringLiteral("99999999999"), dueDay, QStringLiteral("10")},
        // Out of range values are brought into range rather than passed on to billing.
        {"challan_due_day", QStringLiteral("0"), dueDay, QStringLiteral("1")},
        {"challan_due_day", QStringLiteral("40"), dueDay, QStringLiteral("31")},
        {"challan_copies", QStringLiteral("0"), copies, QStringLiteral("1")},
        {"auto_backup_keep", QStringLiteral("-3"),
         [](const AppSettings& s) { return QString::number(s.autoBackupKeep()); },
         QStringLiteral("0")},
        // A warning at or past the critical days is the school's choice, kept as stored.
        {"alert_warning_days", QStringLiteral("120"),
         [](const AppSettings& s) { return QString::number(s.alertWarningDays()); },
         QStringLiteral("120")},
        // A format without "{seq}" would give every number of a month alike.
        {"challan_no_format", QStringLiteral("QV-{yy}{mm}"),
         [](const AppSettings& s) { return s.challanNoFormat(); },
         QStringLiteral("QV-{yy}{mm}-{seq}")},
        {"receipt_no_format", QStringLiteral("RC-{yyyy}-{seq}"),
         [](const AppSettings& s) { return s.receiptNoFormat(); },
         QStringLiteral("RC-{yyyy}-{seq}")},
        {"receipt_no_format", QStringLiteral("RC-{mm}"),
         [](const AppSettings& s) { return s.receiptNoFormat(); },
         QStringLiteral("R-{yy}{mm}-{seq}")},
    };
    // The table is emptied before each case, so no key from an earlier case leaks into this one,
    // and every other field reads as its default.
    for (const Case& c : cases) {
        db.database().execute(QStringLiteral("DELETE FROM app_settings;"));
        store(QString::fromLatin1(c.key), c.stored);
        EXPECT_EQ(c.field(repository.load()), c.expected)
            << c.key << " = " << c.stored.value_or(QStringLiteral("NULL")).toStdString();
    }
}

TEST_F(SettingsRepositoryTest, SavedValuesComeBackAndUnknownKeysAreLeftAlone) {
    // save does not know this key, and it must survive both saves; it is the 25th row counted
    // below.
    store(QStringLiteral("legacy_theme"), QStringLiteral("dark"));
    // Every field is set away from its default, so a field that save or load drops shows up as a
    // mismatch with settings.
    AppSettings::Fields fields;
    fields.setupCompleted = true;
    fields.setupStep = 4;
    fields.challanDueDay = 5;
    fields.challanNoFormat = QStringLiteral("CH/{yyyy}/{seq}");
    fields.receiptNoFormat = QStringLiteral("RC/{yyyy}/{seq}");
    fields.challanPageFormat = QStringLiteral("a5");
    fields.challanShowLogo = false;
    fields.challanShowChargeStatus = false;
    fields.challanShowHistory = false;
    fields.challanShowPayments = true;
    fields.challanShowPlan = false;
    fields.challanShowSignatures = false;
    fields.challanFooterNote = QStringLiteral("Pay at the bank counter.");
    fields.challanCopies = 3;
    fields.fineEnabled = true;
    // A Money of 5000 is stored as the plain integer text 5000, as checked below.
    fields.fineAmount = Money(5000);
    fields.arrearsCarryForward = false;
    fields.alertWarningDays = 15;
    fields.alertCriticalDays = 45;
    fields.dailyToastEnabled = false;
    fields.backupDirectory = QStringLiteral("D:/Backups");
    fields.autoBackupEnabled = false;
    fields.autoBackupKeep = 0;
    fields.lastBackupAt = QStringLiteral("2025-05-01T10:15:00.250");
    const AppSettings settings(fields);

    repository.save(settings);
    // A second save of the same values must replace rows in place, not add them.
    repository.save(settings);
    EXPECT_EQ(repository.load(), settings);
    EXPECT_EQ(db.database().scalarText(
                  QStringLiteral("SELECT value FROM app_settings WHERE key = 'fine_amount';")),
              QStringLiteral("5000"));
    EXPECT_EQ(db.database().scalarText(
                  QStringLiteral("SELECT value FROM app_settings WHERE key = 'legacy_theme';")),
              QStringLiteral("dark"));
    // 25 = the 24 known keys plus legacy_theme.
    EXPECT_EQ(db.database().scalar(QStringLiteral("SELECT COUNT(*) FROM app_settings;")), 25);

    // An empty page format is stored empty and reads back as the default.
    repository.save(settings.copyWith({.challanPageFormat = QStringLiteral("")}));
    // load turns the stored empty page format into a4, so this field does not read back as it was
    // saved.
    EXPECT_EQ(repository.load().challanPageFormat(), QStringLiteral("a4"));
}

TEST_F(SettingsRepositoryTest, NumberFormatsWithoutTheSequenceAreRefusedBeforeWriting) {
    const QString challanMessage = QStringLiteral(
        "The challan number format must contain {seq}, where the running number goes.");
    // The check is on the exact message text as well as the exception type.
    try {
        // copyWith keeps the format without {seq} as given, whereas load would replace it with the
        // default; it is save that rejects it.
        repository.save(AppSettings().copyWith({.challanNoFormat = QStringLiteral("QV-{yy}{mm}")}));
        FAIL() << "a challan format without {seq} was saved";
    } catch (const SettingsException& error) {
        EXPECT_EQ(error.message(), challanMessage);
    }
    AppSettings::Fields fields;
    // Built from Fields instead of copyWith, the receipt format also reaches save unchanged and is
    // refused there.
    fields.receiptNoFormat = QStringLiteral("R-{yy}{mm}");
    try {
        repository.save(AppSettings(fields));
        FAIL() << "a receipt format without {seq} was saved";
    } catch (const SettingsException& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The receipt number format must contain {seq}, where the "
                                 "running number goes."));
    }
    // Neither refused save left a row, so both checks happen before the first write.
    EXPECT_TRUE(storedRows().isEmpty());
}

TEST(AppSettingsTest, CopyWithChangesOnlyWhatItNamesAndKeepsTheReceiptFormat) {
    AppSettings::Fields fields;
    fields.receiptNoFormat = QStringLiteral("RC-{seq}");
    const AppSettings settings(fields);
    // Only fineEnabled is named; every other field, including the custom receipt format, must
    // equal the original Fields.
    const AppSettings changed = settings.copyWith({.fineEnabled = true});
    AppSettings::Fields expected = fields;
    expected.fineEnabled = true;
    EXPECT_EQ(changed.fields(), expected);
    EXPECT_EQ(changed.receiptNoFormat(), QStringLiteral("RC-{seq}"));

    // Values set through copyWith are brought into range too.
    const AppSettings clamped = settings.copyWith(
        {.challanDueDay = 0, .challanCopies = -2, .alertWarningDays = 200, .autoBackupKeep = -1});
    // Due day 0 rises to 1, copies -2 to 1 and keep -1 to 0, while a warning of 200 stays even
    // though it is past the default critical 90.
    EXPECT_EQ(clamped.challanDueDay(), 1);
    EXPECT_EQ(clamped.challanCopies(), 1);
    EXPECT_EQ(clamped.alertWarningDays(), 200) << "a warning past critical is kept";
    EXPECT_EQ(clamped.autoBackupKeep(), 0);
    // 45 is brought down to the top of the range, 31.
    EXPECT_EQ(settings.copyWith({.challanDueDay = 45}).challanDueDay(), 31);
}

TEST(AppSettingsTest, LastBackupIsTheStoredMomentWhenThereIsOne) {
    // The default empty lastBackupAt reads as no backup.
    EXPECT_EQ(AppSettings().lastBackup(), std::nullopt);
    const QDateTime moment(QDate(2025, 5, 1), QTime(22, 15, 3, 250));
    // Fmt::stamp and lastBackup round-trip a moment to the millisecond.
    EXPECT_EQ(AppSettings().copyWith({.lastBackupAt = Fmt::stamp(moment)}).lastBackup(), moment);
    // Digits below the millisecond are dropped when reading, so .250123 gives the same moment as
    // .250.
    EXPECT_EQ(AppSettings()
                  .copyWith({.lastBackupAt = QStringLiteral("2025-05-01T22:15:03.250123")})
                  .lastBackup(),
              moment);
    // Text that does not parse as a moment reads as no backup.
    EXPECT_EQ(AppSettings().copyWith({.lastBackupAt = QStringLiteral("yesterday")}).lastBackup(),
              std::nullopt);
}

// The provider side: pages save through appSettingsProvider.save().
class AppSettingsNotifierTest : public ::testing::Test {
protected:
    testing::OpenDatabase db;
    // The scope is built from the test database and folder; db is declared first so both exist
    // when the scope is built.
    AppScope scope{db.database(), db.folder()};
};

TEST_F(AppSettingsNotifierTest, SavePublishesTheNewValueToEveryWatcher) {
    // On an empty table, the provider's first value equals the defaults.
    EXPECT_EQ(scope.core().appSettingsProvider.read(), AppSettings());
    int changed = 0;
    QObject::connect(&scope.core().appSettingsProvider, &ProviderBase::changed, [&] { ++changed; });
    const AppSettings next = AppSettings().copyWith({.challanCopies = 2});
    // save writes through the repository, stores the new value and emits changed exactly once.
    scope.core().appSettingsProvider.save(next);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(scope.core().appSettingsProvider.read(), next);
    // The repository reads the same value back, so the provider's save reached the database.
    EXPECT_EQ(scope.core().settingsRepositoryProvider.read()->load(), next);

    // The setup wizard writes through the repository and invalidates: the value reloads.
    scope.core().settingsRepositoryProvider.read()->save(next.copyWith({.setupCompleted = true}));
    // A write that bypasses the provider leaves its cached value stale until invalidate, after
    // which it is built again from the repository.
    EXPECT_FALSE(scope.core().appSettingsProvider.read().setupCompleted());
    scope.core().appSettingsProvider.invalidate();
    EXPECT_TRUE(scope.core().appSettingsProvider.read().setupCompleted());
}

TEST_F(AppSettingsNotifierTest, AFailureAtTheTenthKeyRollsBackTheSaveAndKeepsTheValue) {
    // Saves the defaults first, so all 24 rows exist and the later save writes over existing keys.
    scope.core().appSettingsProvider.save(AppSettings());
    const QStringList before =
        db.column(QStringLiteral("SELECT key || '=' || value FROM app_settings ORDER BY rowid;"));
    // Triggers on both INSERT and UPDATE make the write of challan_show_payments fail whichever
    // statement save uses; it is the tenth key in the save order.
    for (const char* event : {"INSERT", "UPDATE"}) {
        db.database().execute(QStringLiteral("CREATE TEMP TRIGGER fail_%1 BEFORE %1 ON"
                                             " app_settings WHEN NEW.key = 'challan_show_payments'"
                                             " BEGIN SELECT RAISE(ABORT, 'disk is full'); END;")
                                  .arg(QString::fromLatin1(event)));
    }
    int changed = 0;
    QObject::connect(&scope.core().appSettingsProvider, &ProviderBase::changed, [&] { ++changed; });
    // setup_completed, setup_step and challan_due_day come before the failing key, so finding the
    // rows unchanged shows their writes were rolled back.
    const AppSettings next = AppSettings().copyWith(
        {.setupCompleted = true, .setupStep = 3, .challanDueDay = 7, .challanShowPayments = true});
    EXPECT_THROW(scope.core().appSettingsProvider.save(next), SettingsException);

    EXPECT_EQ(
        db.column(QStringLiteral("SELECT key || '=' || value FROM app_settings ORDER BY rowid;")),
        before);
    // The provider keeps its old value and emits no changed when save throws.
    EXPECT_EQ(scope.core().appSettingsProvider.read(), AppSettings());
    EXPECT_EQ(changed, 0);
    EXPECT_FALSE(db.database().inTransaction());
}

}  // namespace
}  // namespace nivora
