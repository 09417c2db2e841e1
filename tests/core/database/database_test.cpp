/*
 * Exercises the Database wrapper against a throwaway file: positional binding and reading by
 * column name, error details, transactions (including nested ones) and cached statements. Each
 * test starts from the fixture's table t with columns id, name and amount, in a fresh TempFolder.
 * Writes that must fail do so by reusing id 1, which an earlier insert in the same test has
 * already taken. Most results are read back with scalar queries on t, so every test depends on the
 * fixture's SetUp having created t first.
 */
#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/transaction.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace nivora {
namespace {

class DatabaseTest : public ::testing::Test {
protected:
    // Runs before each test body; the folder and database members are built first, in declaration
    // order, so t is created in the new file.
    void SetUp() override {
        database.execute(
            QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, amount INTEGER);"));
    }

    // Declared before database so the folder exists when Database::open builds the file path from
    // it.
    testing::TempFolder folder;
    Database database = Database::open(folder.file(QStringLiteral("test.db")));
};

TEST_F(DatabaseTest, BindsPositionallyAndReadsByColumnName) {
    // The quote and semicolon are stored as text; reading the same string back, with t still
    // present, shows it was bound and never run as SQL.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    // 5000000000 is above the 32-bit limit of about 2.1 billion, so the read-back proves the full
    // 64-bit value survives binding and reading.
    database.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES (?, ?);"), hostile,
                     qint64{5000000000});
    EXPECT_EQ(database.lastInsertRowId(), 1);
    // nullptr and an empty std::optional<qint64> each bind SQL NULL, which the optional readers
    // below report as no value.
    database.execute(QStringLiteral("INSERT INTO t (name, amount) VALUES (?, ?);"), nullptr,
                     std::optional<qint64>{});

    Statement rows =
        database.prepare(QStringLiteral("SELECT id, name, amount FROM t ORDER BY id;"));
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.text(QStringLiteral("name")), hostile);
    EXPECT_EQ(rows.integer(QStringLiteral("amount")), 5000000000);
    ASSERT_TRUE(rows.step());
    EXPECT_FALSE(rows.optionalText(QStringLiteral("name")).has_value());
    EXPECT_FALSE(rows.optionalInteger(QStringLiteral("amount")).has_value());
    // Only two rows exist, so the third step reports the end of the result.
    EXPECT_FALSE(rows.step());
    // Asking for a column name the query did not select throws DatabaseException rather than
    // returning an empty string.
    EXPECT_THROW(rows.text(QStringLiteral("missing")), DatabaseException);
}

TEST_F(DatabaseTest, ErrorsCarrySqliteMessageAndCode) {
    try {
        // The two rows share id 1, so the second violates the primary key and the error carries
        // SQLite's UNIQUE text and the primary code SQLITE_CONSTRAINT.
        database.execute(QStringLiteral("INSERT INTO t (id) VALUES (1), (1);"));
        FAIL() << "expected a constraint failure";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("UNIQUE constraint failed")));
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT);
    }
    EXPECT_THROW(database.prepare(QStringLiteral("SELEKT 1;")), DatabaseException);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    try {
        Transaction transaction(database);
        database.execute(QStringLiteral("INSERT INTO t (name) VALUES ('a');"));
        // Row 'a' already took id 1, so this throws before commit. The transaction is then
        // destroyed uncommitted and rolls back 'a' as well, leaving a count of 0.
        database.execute(QStringLiteral("INSERT INTO t (id) VALUES (1);"));  // fails: id taken
        transaction.commit();
    } catch (const DatabaseException&) {
    }
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM t;")), 0);

    {
        Transaction transaction(database);
        database.execute(QStringLiteral("INSERT INTO t (name) VALUES ('b');"));
        transaction.commit();
    }
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM t;")), 1);
}

// The inner failure removes only 'dropped'; the outer transaction stays open and later keeps
// 'kept' and 'joined'. The second block then shows that an inner commit does not survive a failing
// outer transaction.
TEST_F(DatabaseTest, ATransactionInsideAnotherRollsBackOnlyItsOwnRows) {
    {
        Transaction outer(database);
        database.execute(QStringLiteral("INSERT INTO t (name) VALUES ('kept');"));
        try {
            Transaction inner(database);
            database.execute(QStringLiteral("INSERT INTO t (name) VALUES ('dropped');"));
            database.execute(QStringLiteral("INSERT INTO t (id) VALUES (1);"));  // id taken
            inner.commit();
        } catch (const DatabaseException&) {
        }
        EXPECT_TRUE(database.inTransaction());
        {
            Transaction inner(database);
            database.execute(QStringLiteral("INSERT INTO t (name) VALUES ('joined');"));
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(database.scalarText(QStringLiteral("SELECT group_concat(name, ',') FROM t;")),
              QStringLiteral("kept,joined"));

    // An outer write that fails takes its committed inner writes with it.
    try {
        Transaction outer(database);
        {
            Transaction inner(database);
            database.execute(QStringLiteral("INSERT INTO t (name) VALUES ('inner');"));
            inner.commit();
        }
        // The id is taken by 'kept', so the outer transaction fails and its committed inner row
        // goes with it. The count stays 2, the 'kept' and 'joined' rows.
        database.execute(QStringLiteral("INSERT INTO t (id) VALUES (1);"));
        outer.commit();
    } catch (const DatabaseException&) {
    }
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM t;")), 2);
}

TEST_F(DatabaseTest, CachedStatementComesBackReset) {
    // cached hands out a reference to one Statement per SQL text, owned by the database, so the
    // same object comes back on the second call.
    Statement& insert = database.cached(QStringLiteral("INSERT INTO t (amount) VALUES (?);"));
    insert.bind(1, 7);
    insert.run();
    Statement& again = database.cached(QStringLiteral("INSERT INTO t (amount) VALUES (?);"));
    EXPECT_EQ(&insert, &again);
    // The earlier binding of 7 is gone after the statement comes back, so this run inserts NULL
    // and exactly one row has a NULL amount.
    again.run();  // bindings were cleared: inserts NULL
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE amount IS NULL;")), 1);
}

}  // namespace
}  // namespace nivora
