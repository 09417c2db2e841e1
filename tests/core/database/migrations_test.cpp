/*
 * Tests the schema upgrades by building a file at an older user_version with applyUpTo, filling it
 * with raw SQL rows in the old shape, then upgrading with apply or applyUpTo and comparing result
 * rows as pipe-joined strings. Cases cover moving data between layouts, keeping ids unused after
 * table rebuilds, refusing an upgrade that leaves broken references and rolling it back, and
 * leaving a file marked newer than this version alone. The kSchool, kClass and kStudent rows each
 * take id 1, which later inserts reference by number.
 */
#include "core/database/migrations.h"
#include "core/database/app_database.h"
#include "core/database/database_exception.h"
#include "core/database/migration_exception.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

// Builds a file at an older version the way an old program would have left it, so each
// data move is checked on the rows it must transform.
class MigrationsTest : public ::testing::Test {
protected:
    // Every call opens old.db in the fixture folder, so one test cannot hold two files from here;
    // tests needing a second file open it under another name.
    Database atVersion(int version) {
        Database database = Database::open(folder.file(QStringLiteral("old.db")));
        Migrations::applyUpTo(database, version);
        return database;
    }

    static void run(Database& database, std::initializer_list<const char*> statements) {
        for (const char* statement : statements) {
            database.execute(QString::fromUtf8(statement));
        }
    }

    // Each row is its columns as text joined by '|', with NULL written out, so "1|NULL" tells a
    // missing value from an empty string.
    static QStringList rows(Database& database, const char* query) {
        QStringList result;
        Statement read = database.prepare(QString::fromUtf8(query));
        while (read.step()) {
            QStringList fields;
            for (int column = 0; column < read.columnCount(); ++column) {
                fields.append(read.isNull(column) ? QStringLiteral("NULL") : read.text(column));
            }
            result.append(fields.join(QLatin1Char('|')));
        }
        return result;
    }

    testing::TempFolder folder;
};

constexpr auto kSchool =
    "INSERT INTO sessions (name, start_date, end_date) VALUES ('2024-25', '2024-04-01', "
    "'2025-03-31');";
constexpr auto kClass = "INSERT INTO classes (name, session_id) VALUES ('Class 1', 1);";
constexpr auto kStudent =
    "INSERT INTO students (gr_no, full_name, father_name, class_id, admission_date) "
    "VALUES ('G1', 'Ali', 'Raza', 1, '2024-04-01');";

// Payments go out by paid_on, not by id, each filling the challan's items in id order. Payment 2
// (30000, 04-05) takes 30000 of item 1's 60000. Payment 1 (50000) takes the other 30000, then
// 20000 of item 2. Payment 3 (25000) meets an item of only 10000, so 10000 is allocated and the
// payment row keeps 25000.
TEST_F(MigrationsTest, VersionTwoAllocatesOldPaymentsOldestFirst) {
    Database database = atVersion(1);
    run(database,
        {kSchool, kClass, kStudent,
         "INSERT INTO challans (challan_no, student_id, session_id, period_year, "
         "period_month, issue_date, due_date, net_payable) VALUES "
         "('C1', 1, 1, 2024, 4, '2024-04-01', '2024-04-10', 100000),"
         "('C2', 1, 1, 2024, 5, '2024-05-01', '2024-05-10', 10000);",
         "INSERT INTO challan_items (challan_id, description, amount) VALUES "
         "(1, 'Tuition', 60000), (1, 'Lab', 40000), (2, 'Tuition', 10000);",
         // Entered out of date order: the second row was paid first.
         "INSERT INTO payments (challan_id, amount, paid_on) VALUES "
         "(1, 50000, '2024-04-20'), (1, 30000, '2024-04-05'), (2, 25000, '2024-05-02');"});
    Migrations::apply(database);

    EXPECT_EQ(rows(database,
                   "SELECT payment_id, challan_item_id, amount FROM payment_allocations "
                   "ORDER BY id;"),
              (QStringList{"2|1|30000", "1|1|30000", "1|2|20000", "3|3|10000"}));
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT amount FROM payments WHERE id = 3;")), 25000);
}

TEST_F(MigrationsTest, VersionTwoMovesOnlyARealProfilePhone) {
    struct Case {
        const char* phone;
        QStringList expected;
    };
    const Case cases[] = {
        {"'  0300-1234567 '", {"|  0300-1234567 |0"}}, {"'   '", {}}, {"NULL", {}}};
    for (const Case& c : cases) {
        // Each case gets its own folder because atVersion would reopen the same old.db.
        testing::TempFolder own;
        Database database = Database::open(own.file(QStringLiteral("p.db")));
        Migrations::applyUpTo(database, 1);
        database.execute(QStringLiteral("INSERT INTO school_profile (id, name, phone) VALUES "
                                        "(1, 'School', %1);")
                             .arg(QString::fromUtf8(c.phone)));
        Migrations::apply(database);
        EXPECT_EQ(rows(database, "SELECT label, phone, sort_order FROM school_phones;"), c.expected)
            << c.phone;
    }
}

TEST_F(MigrationsTest, VersionSixTurnsMonthRangesIntoSets) {
    Database database = atVersion(5);
    run(database, {kSchool, kClass,
                   "INSERT INTO fee_heads (name, kind, active_from_month, active_to_month) VALUES "
                   "('Heating', 'seasonal', 11, 2), ('Summer camp', 'seasonal', 6, 7), "
                   "('Tuition', 'tuition', 0, 0), ('Odd', 'seasonal', 5, 0);",
                   "INSERT INTO fee_head_class_months (fee_head_id, class_id, from_month, "
                   "to_month) VALUES (1, 1, 12, 12);"});
    Migrations::apply(database);

    // November, December, January, February = bits 10, 11, 0, 1.
    EXPECT_EQ(rows(database, "SELECT name, active_months FROM fee_heads ORDER BY id;"),
              (QStringList{"Heating|3075", "Summer camp|96", "Tuition|0", "Odd|0"}));
    EXPECT_EQ(
        rows(database, "SELECT id, fee_head_id, class_id, months FROM fee_head_class_months;"),
        (QStringList{"1|1|1|2048"}));
}

TEST_F(MigrationsTest, VersionNineMakesTheOldOwnerPinAnOwner) {
    Database database = atVersion(8);
    run(database, {"INSERT INTO app_settings (key, value) VALUES ('owner_pin', 'salt:hash'), "
                   "('challan_due_day', '10');"});
    Migrations::apply(database);
    // The salted hash moves unchanged into one active owner with no failed attempts and no lock,
    // and owner_pin leaves app_settings while other settings stay.
    EXPECT_EQ(rows(database,
                   "SELECT name, role, pin_hash, is_active, failed_attempts, "
                   "locked_until FROM approvers;"),
              (QStringList{"Owner|owner|salt:hash|1|0|NULL"}));
    EXPECT_EQ(rows(database, "SELECT key FROM app_settings;"), (QStringList{"challan_due_day"}));

    Database empty = Database::open(folder.file(QStringLiteral("empty.db")));
    Migrations::applyUpTo(empty, 8);
    empty.execute(
        QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('owner_pin', '');"));
    Migrations::apply(empty);
    // An empty stored PIN yields no approver.
    EXPECT_EQ(empty.scalar(QStringLiteral("SELECT COUNT(*) FROM approvers;")), 0);
}

TEST_F(MigrationsTest, VersionsFiveAndElevenSplitAndCloseConcessions) {
    Database database = atVersion(4);
    run(database,
        {kSchool, kClass, kStudent,
         "INSERT INTO students (gr_no, full_name, father_name, "
         "class_id, admission_date) VALUES ('G2', 'Sara', 'Raza', 1, "
         "'2024-04-01');",
         "INSERT INTO fee_heads (name, kind, is_active) VALUES ('Tuition', 'tuition', 1), "
         "('Computer', 'recurring', 1), ('Old bus', 'recurring', 0), ('Admission', 'one_time', 1);",
         // Student 1: a percent discount from March replaced by a fixed one from June.
         "INSERT INTO concessions (student_id, kind, value, active_from, active_to) VALUES "
         "(1, 'percent', 5000, '2025-03-01', NULL),"
         "(1, 'fixed', 100000, '2025-06-15', NULL),"
         // Student 2: two open-ended discounts starting the same day.
         "(2, 'fixed', 50000, '2025-04-01', NULL),"
         "(2, 'fixed', 70000, '2025-04-01', NULL);"});
    Migrations::apply(database);

    // Student 1's percent concession closes at 2025-05-31, the end of the month before the fixed
    // one starts. Of student 2's two same-day concessions, row 4 ends the day before it starts, so
    // it never applies. Row 5 is a charges-scope copy of the percent concession only, with no end
    // date.
    EXPECT_EQ(rows(database,
                   "SELECT id, student_id, kind, scope, active_from, active_to, source "
                   "FROM concessions ORDER BY id;"),
              (QStringList{"1|1|percent|tuition|2025-03-01|2025-05-31|manual",
                           "2|1|fixed|tuition|2025-06-15|NULL|manual",
                           "3|2|fixed|tuition|2025-04-01|NULL|manual",
                           "4|2|fixed|tuition|2025-04-01|2025-03-31|manual",
                           "5|1|percent|charges|2025-03-01|NULL|manual"}));
    // Tuition-scope rows point at Tuition (head 1). The charges copy covers both recurring heads,
    // including the inactive Old bus, but not one-time Admission.
    EXPECT_EQ(rows(database,
                   "SELECT concession_id, fee_head_id FROM concession_heads "
                   "ORDER BY concession_id, fee_head_id;"),
              (QStringList{"1|1", "2|1", "3|1", "4|1", "5|2", "5|3"}));
}

TEST_F(MigrationsTest, RebuildsNeverHandOutAnIdAgain) {
    Database database = atVersion(9);
    run(database, {kSchool, kClass, kStudent,
                   "INSERT INTO students (gr_no, full_name, father_name, class_id, "
                   "admission_date) VALUES ('G2', 'B', 'C', 1, '2024-04-01');",
                   "DELETE FROM students WHERE id = 2;",
                   "INSERT INTO fee_heads (name, kind) VALUES ('A', 'tuition'), ('B', 'term');",
                   "DELETE FROM fee_heads WHERE id = 2;"});
    Migrations::apply(database);
    run(database, {"INSERT INTO students (gr_no, full_name, father_name, class_id, "
                   "admission_date) VALUES ('G3', 'D', 'E', 1, '2024-04-01');",
                   "INSERT INTO fee_heads (name, kind) VALUES ('C', 'tuition');"});
    // Id 2 of each table was deleted before the upgrade, so a new row gets 3: the rebuilt tables
    // still remember the highest id ever used.
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT MAX(id) FROM students;")), 3);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT MAX(id) FROM fee_heads;")), 3);
}

// Archives recorded before a record named its session: the session whose name, with its wing
// in brackets, is the recorded name; none when no session goes by it any more.
TEST_F(MigrationsTest, VersionSixteenNamesTheSessionOfEachArchive) {
    Database database = atVersion(15);
    run(database,
        {"INSERT INTO sessions (name, wing, start_date, end_date) VALUES"
         " ('2023-24', '', '2023-04-01', '2024-03-31'),"
         " ('2023-24', 'Girls', '2023-04-01', '2024-03-31'),"
         " ('2022-23', '', '2022-04-01', '2023-03-31');",
         "INSERT INTO archived_sessions (session_name, file_path, start_date, end_date,"
         " archived_at, row_counts) VALUES"
         " ('2023-24 (Girls)', '/a/1.db', '2023-04-01', '2024-03-31', '2024-05-01', '{}'),"
         " ('2023-24', '/a/2.db', '2023-04-01', '2024-03-31', '2024-05-01', '{}'),"
         " ('2021-22', '/a/3.db', '2021-04-01', '2022-03-31', '2022-05-01', '{}');"});
    // Stops at 16 so only that version's changes are compared. A recorded name matches a session's
    // name plus its wing in brackets, or the bare name for an empty wing; "2021-22" has no session
    // left and gets NULL.
    Migrations::applyUpTo(database, 16);
    EXPECT_EQ(rows(database, "SELECT session_name, session_id FROM archived_sessions ORDER BY id;"),
              (QStringList{"2023-24 (Girls)|2", "2023-24|1", "2021-22|NULL"}));
}

// A class moved to the other wing before a move took its term rows with it: its rows on the
// terms of the wing it left go, every other term row stays.
TEST_F(MigrationsTest, VersionSixteenDropsTheTermRowsAClassLeftInTheOtherWing) {
    Database database = atVersion(15);
    run(database,
        {"INSERT INTO sessions (name, wing, start_date, end_date) VALUES"
         " ('2025-26', 'Boys', '2025-04-01', '2026-03-31'),"
         " ('2025-26', 'Girls', '2025-04-01', '2026-03-31');",
         "INSERT INTO classes (name, session_id) VALUES ('Class 1', 1), ('Class 1', 2),"
         " ('Class 2', 1);",
         "INSERT INTO fee_heads (name, kind) VALUES ('Exams', 'term');",
         "INSERT INTO terms (session_id, name, start_year, start_month, end_year, end_month,"
         " billing_year, billing_month) VALUES (1, 'Term 1', 2025, 4, 2025, 9, 2025, 4),"
         " (2, 'Term 1', 2025, 4, 2025, 9, 2025, 4);",
         // Class 2 was the Girls' and moved to the Boys: its Girls' charge and dates stayed.
         "INSERT INTO term_charges (term_id, class_id, fee_head_id, amount) VALUES"
         " (1, 1, 1, 80000), (2, 2, 1, 120000), (1, 3, 1, 90000), (2, 3, 1, 120000);",
         "INSERT INTO term_class_periods (term_id, class_id, start_year, start_month, end_year,"
         " end_month, billing_year, billing_month) VALUES"
         " (1, 3, 2025, 5, 2025, 9, 2025, 5), (2, 3, 2025, 5, 2025, 9, 2025, 5);"});
    // Class 3 belongs to session 1, so its rows on term 2 of session 2 are dropped. Class 2's row
    // on term 2 stays, because class 2 is in that term's session.
    Migrations::applyUpTo(database, 16);
    EXPECT_EQ(rows(database, "SELECT term_id, class_id, amount FROM term_charges ORDER BY id;"),
              (QStringList{"1|1|80000", "2|2|120000", "1|3|90000"}));
    EXPECT_EQ(rows(database, "SELECT term_id, class_id FROM term_class_periods ORDER BY id;"),
              QStringList{"1|3"});
}

TEST_F(MigrationsTest, ABrokenReferenceRollsTheVersionBackWithItsMessage) {
    Database database = atVersion(14);
    AppDatabase::configure(database);
    // Foreign keys are turned off only to plant orphans: an item on missing challan 99 and
    // allocations on missing payments 5 and 6.
    database.execute(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    run(database, {"INSERT INTO challan_items (challan_id, description) VALUES (99, 'x');",
                   "INSERT INTO payment_allocations (payment_id, challan_item_id, amount) "
                   "VALUES (5, 1, 10), (6, 1, 10);"});
    database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));

    try {
        Migrations::apply(database);
        FAIL() << "the upgrade should have been refused";
    } catch (const MigrationException& error) {
        // Each table once, in the order SQLite reports them.
        const QString text = QStringLiteral(
            "The upgrade left rows that point at records which no longer exist (%1). Nothing "
            "has been changed.");
        // Either table order is accepted, since the test does not fix the order in which SQLite
        // reports them.
        EXPECT_TRUE(
            error.message() == text.arg(QStringLiteral("payment_allocations, challan_items")) ||
            error.message() == text.arg(QStringLiteral("challan_items, payment_allocations")))
            << error.message().toStdString();
    }
    EXPECT_EQ(Migrations::userVersion(database), 14);
    EXPECT_FALSE(database.inTransaction());
    // No short_code column on fee_heads shows the upgrade's schema work was rolled back along with
    // the version.
    EXPECT_EQ(
        database.scalar(QStringLiteral(
            "SELECT COUNT(*) FROM pragma_table_info('fee_heads') WHERE name = 'short_code';")),
        0);
    // The pragmas are put back whether or not the upgrade succeeded.
    EXPECT_EQ(database.scalar(QStringLiteral("PRAGMA foreign_keys;")), 1);
    // legacy_alter_table is back to 0 after the failure, like foreign_keys above.
    EXPECT_EQ(database.scalar(QStringLiteral("PRAGMA legacy_alter_table;")), 0);
}

TEST_F(MigrationsTest, AFileAtTheLatestVersionIsLeftAlone) {
    Database database = atVersion(Migrations::latestVersion);
    database.execute(QStringLiteral("PRAGMA foreign_keys = ON;"));
    // Marks the file one version newer than this code knows; apply must neither downgrade the
    // number nor change the foreign_keys setting.
    database.execute(
        QStringLiteral("PRAGMA user_version = %1;").arg(Migrations::latestVersion + 1));
    Migrations::apply(database);
    EXPECT_EQ(Migrations::userVersion(database), Migrations::latestVersion + 1);
    EXPECT_EQ(database.scalar(QStringLiteral("PRAGMA foreign_keys;")), 1);
}

}  // namespace
}  // namespace nivora
