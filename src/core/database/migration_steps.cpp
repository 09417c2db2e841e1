/*
 * Holds the schema upgrades, one function per version; run looks up version N at position N-1 of
 * its table and executes it on the given connection. Version 1 creates the first schema and seeds
 * the expense categories. Each later version alters the schema in place: plain ALTER TABLE where
 * SQLite allows it, and rebuild where a CHECK or a column must change. Several steps also convert
 * the rows already there, so their statements run in the listed order: columns are added before
 * they are filled, and tables are rebuilt after the data they keep is ready.
 */
#include "core/database/migration_steps.h"

#include "core/database/database.h"
#include "core/database/database_exception.h"

#include <QStringList>

#include <initializer_list>

namespace nivora {

namespace {

// Runs the statements one at a time in the listed order, so a table exists before any index, view
// or INSERT that uses it.
void runAll(Database& database, std::initializer_list<const char*> statements) {
    for (const char* statement : statements) {
        database.execute(QString::fromUtf8(statement));
    }
}

// SQLite keeps one sqlite_sequence row per AUTOINCREMENT table once an id has been handed out in
// it. A table that never had a row has none, which gives nullopt.
std::optional<qint64> sequenceOf(Database& database, const QString& table) {
    Statement read =
        database.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?;"));
    read.bind(1, table);
    if (!read.step()) {
        return std::nullopt;
    }
    return read.integer(0);
}

// Rebuilds `table` through `newTable`: create, copy the columns of the rows that meet
// `condition` keeping the ids, drop, rename. The old AUTOINCREMENT counter is carried over, so ids
// of rows deleted before the rebuild are never handed out again. Every name and condition is a
// constant of this file.
void rebuild(Database& database, const QString& table, const QString& newTable,
             const char* createStatement, const QString& columns,
             const QString& condition = QStringLiteral("1")) {
    // The counter is read first because dropping the table also removes its sqlite_sequence row.
    const std::optional<qint64> sequence = sequenceOf(database, table);
    database.execute(QString::fromUtf8(createStatement));
    // Only the listed columns are copied, ids included. A column the new table adds takes its
    // default, and one it leaves out is lost. The explicit ids give the new table its own counter,
    // equal to the largest id copied.
    database.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4;")
                         .arg(newTable, columns, table, condition));
    // Indexes go with the dropped table, which is why the steps that rebuild students and
    // fee_head_class_months create their indexes again. Other tables' REFERENCES name the table,
    // so after the rename they reach the rebuilt one.
    database.execute(QStringLiteral("DROP TABLE %1;").arg(table));
    database.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2;").arg(newTable, table));
    // With no old counter, the counter the copy gave the rebuilt table stands.
    if (!sequence) {
        return;
    }
    // MAX keeps the higher of the old counter and the largest id copied. Example: ids 1 to 5 with
    // row 5 deleted leave a counter of 5 but copy ids only up to 4. The counter goes back to 5, so
    // the next id is 6.
    database.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?) WHERE name = ?;"),
                     *sequence, table);
    // No row changes when nothing was copied, since the new table then never handed out an id; the
    // old counter is inserted instead.
    if (database.changes() == 0) {
        database.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?);"),
                         table, *sequence);
    }
}

// The month set of the range from `from` to `to`, as an SQL expression over two columns;
// a range whose start is after its end runs over the year's end.
QString monthRangeSet(const QString& from, const QString& to) {
    // Months 1 to 12 are generated, and month n sets bit n-1. Example: 3 to 5 gives 4 + 8 + 16 =
    // 28, and 11 to 2 wraps to months 11, 12, 1 and 2, giving 1024 + 2048 + 1 + 2 = 3075; 1 to 12
    // gives 4095. Ends outside 1 to 12, such as 0 to 0, can leave the set empty, and COALESCE then
    // gives 0 instead of NULL. The column names replace %1 and %2 at every place, so the value is
    // worked out per row.
    return QStringLiteral(
               "(WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < 12) "
               "SELECT COALESCE(SUM(1 << (n - 1)), 0) FROM m "
               "WHERE (%1 <= %2 AND n BETWEEN %1 AND %2) "
               "OR (%1 > %2 AND (n >= %1 OR n <= %2)))")
        .arg(from, to);
}

// Version 1 seeds these in this order, each name's position becoming its sort_order from 0. The
// names must stay distinct, since the table's name column is UNIQUE.
constexpr const char* kExpenseCategories[] = {
    "Staff Salaries - Teaching",
    "Staff Salaries - Support/Admin",
    "EOBI / Social Security",
    "Staff Bonus",
    "Electricity Bill",
    "Gas Bill",
    "Water Bill",
    "Generator Fuel",
    "Internet & Telephone",
    "Rent",
    "Building Maintenance & Repairs",
    "Furniture & Fixtures",
    "Cleaning & Pest Control",
    "Stationery & Printing",
    "Books & Library",
    "Lab/Computer Consumables",
    "Sports Equipment",
    "Exam Expenses",
    "Annual Function/Co-curricular",
    "Transport Fuel",
    "Vehicle Maintenance",
    "Marketing & Admissions",
    "Bank Charges",
    "Software/Subscriptions",
    "Legal & Professional",
    "Board Affiliation Fees",
    "Donations/Scholarships",
    "Taxes",
    "Miscellaneous/Petty Cash",
};

}  // namespace

void MigrationSteps::run(Database& database, int version) {
    using Step = void (*)(Database&);
    // A step's number is its position here: version N is steps[N - 1], so a step inserted in the
    // middle would renumber every one after it.
    static constexpr Step steps[] = {
        &MigrationSteps::version1,  &MigrationSteps::version2,  &MigrationSteps::version3,
        &MigrationSteps::version4,  &MigrationSteps::version5,  &MigrationSteps::version6,
        &MigrationSteps::version7,  &MigrationSteps::version8,  &MigrationSteps::version9,
        &MigrationSteps::version10, &MigrationSteps::version11, &MigrationSteps::version12,
        &MigrationSteps::version13, &MigrationSteps::version14, &MigrationSteps::version15,
        &MigrationSteps::version16, &MigrationSteps::version17, &MigrationSteps::version18,
    };
    // Example: 0 or 19 throws, and 6 runs version6.
    if (version < 1 || version > static_cast<int>(std::size(steps))) {
        throw DatabaseException(QStringLiteral("There is no schema version %1.").arg(version));
    }
    steps[version - 1](database);
}

// Creates the first schema. Amounts are INTEGER columns, and school_profile's CHECK (id = 1)
// allows one row only. RESTRICT refuses deleting a session or class that classes, students or
// challans still use, and a student with challans. Deleting a class or head cascades to its fees,
// and deleting a student cascades to its concessions. Expenses lose their category through SET
// NULL.
void MigrationSteps::version1(Database& database) {
    runAll(database,
           {
               "CREATE TABLE app_settings ("
               " key TEXT PRIMARY KEY,"
               " value TEXT);",

               "CREATE TABLE school_profile ("
               " id INTEGER PRIMARY KEY CHECK (id = 1),"
               " name TEXT NOT NULL,"
               " address TEXT,"
               " phone TEXT,"
               " principal_name TEXT,"
               " logo_path TEXT);",

               "CREATE TABLE archived_sessions ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " session_name TEXT NOT NULL,"
               " file_path TEXT NOT NULL UNIQUE,"
               " start_date TEXT NOT NULL,"
               " end_date TEXT NOT NULL,"
               " archived_at TEXT NOT NULL,"
               " row_counts TEXT NOT NULL);",

               "CREATE TABLE sessions ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " name TEXT NOT NULL,"
               " wing TEXT NOT NULL DEFAULT '',"
               " start_date TEXT NOT NULL,"
               " end_date TEXT NOT NULL,"
               " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
               " UNIQUE (name, wing));",

               "CREATE TABLE classes ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " name TEXT NOT NULL,"
               " section TEXT NOT NULL DEFAULT 'A',"
               " session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE RESTRICT,"
               " sort_order INTEGER NOT NULL DEFAULT 0,"
               " UNIQUE (name, section, session_id));",

               "CREATE TABLE students ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " gr_no TEXT NOT NULL UNIQUE,"
               " roll_no TEXT,"
               " full_name TEXT NOT NULL,"
               " father_name TEXT NOT NULL,"
               " father_cnic TEXT,"
               " b_form_no TEXT,"
               " guardian_phone TEXT,"
               " gender TEXT CHECK (gender IN ('male', 'female')),"
               " dob TEXT,"
               " address TEXT,"
               " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE RESTRICT,"
               " admission_date TEXT NOT NULL,"
               " status TEXT NOT NULL DEFAULT 'active'"
               "  CHECK (status IN ('active', 'inactive', 'struck_off', 'passed_out')),"
               " notes TEXT,"
               " UNIQUE (class_id, roll_no));",

               "CREATE TABLE fee_heads ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " name TEXT NOT NULL UNIQUE,"
               " kind TEXT NOT NULL CHECK (kind IN ('tuition', 'recurring', 'one_time')),"
               " default_amount INTEGER NOT NULL DEFAULT 0,"
               " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
               " sort_order INTEGER NOT NULL DEFAULT 0);",

               "CREATE TABLE class_fees ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
               " fee_head_id INTEGER NOT NULL REFERENCES fee_heads(id) ON DELETE CASCADE,"
               " amount INTEGER NOT NULL DEFAULT 0,"
               " UNIQUE (class_id, fee_head_id));",

               "CREATE TABLE concessions ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " student_id INTEGER NOT NULL REFERENCES students(id) ON DELETE CASCADE,"
               " kind TEXT NOT NULL CHECK (kind IN ('percent', 'fixed')),"
               " value INTEGER NOT NULL,"
               " reason TEXT,"
               " active_from TEXT NOT NULL,"
               " active_to TEXT);",

               "CREATE TABLE expense_categories ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " name TEXT NOT NULL UNIQUE,"
               " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
               " sort_order INTEGER NOT NULL DEFAULT 0);",

               "CREATE TABLE recurring_expenses ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " category_id INTEGER REFERENCES expense_categories(id) ON DELETE SET NULL,"
               " description TEXT NOT NULL,"
               " amount INTEGER NOT NULL DEFAULT 0,"
               " day_of_month INTEGER NOT NULL DEFAULT 1 CHECK (day_of_month BETWEEN 1 AND 28),"
               " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
               " notes TEXT);",

               "CREATE TABLE expenses ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " category_id INTEGER REFERENCES expense_categories(id) ON DELETE SET NULL,"
               " recurring_expense_id INTEGER REFERENCES recurring_expenses(id) ON DELETE SET NULL,"
               " amount INTEGER NOT NULL CHECK (amount > 0),"
               " expense_date TEXT NOT NULL,"
               " paid_to TEXT,"
               " method TEXT NOT NULL DEFAULT 'cash',"
               " reference TEXT,"
               " receipt_path TEXT,"
               " notes TEXT);",
           });

    // One statement serves every category: each pass resets it before binding the next name and
    // sort order.
    Statement insertCategory = database.prepare(
        QStringLiteral("INSERT INTO expense_categories (name, sort_order) VALUES (?, ?);"));
    int sortOrder = 0;
    for (const char* name : kExpenseCategories) {
        insertCategory.reset();
        insertCategory.bindAll(QString::fromUtf8(name), sortOrder++);
        insertCategory.run();
    }

    // UNIQUE (student_id, period_year, period_month) allows one challan per student per month, and
    // a challan's items and payments cascade with it. In challan_balances, paid is 0, not NULL,
    // for a challan with no payments, so its balance is the net payable.
    runAll(
        database,
        {
            "CREATE TABLE challans ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " challan_no TEXT NOT NULL UNIQUE,"
            " student_id INTEGER NOT NULL REFERENCES students(id) ON DELETE RESTRICT,"
            " session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE RESTRICT,"
            " period_year INTEGER NOT NULL,"
            " period_month INTEGER NOT NULL CHECK (period_month BETWEEN 1 AND 12),"
            " issue_date TEXT NOT NULL,"
            " due_date TEXT NOT NULL,"
            " gross_total INTEGER NOT NULL DEFAULT 0,"
            " concession_total INTEGER NOT NULL DEFAULT 0,"
            " arrears INTEGER NOT NULL DEFAULT 0,"
            " fine INTEGER NOT NULL DEFAULT 0,"
            " net_payable INTEGER NOT NULL DEFAULT 0,"
            " notes TEXT,"
            " UNIQUE (student_id, period_year, period_month));",

            "CREATE TABLE challan_items ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " challan_id INTEGER NOT NULL REFERENCES challans(id) ON DELETE CASCADE,"
            " fee_head_id INTEGER REFERENCES fee_heads(id) ON DELETE SET NULL,"
            " description TEXT NOT NULL,"
            " amount INTEGER NOT NULL DEFAULT 0);",

            "CREATE TABLE payments ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " challan_id INTEGER NOT NULL REFERENCES challans(id) ON DELETE CASCADE,"
            " amount INTEGER NOT NULL CHECK (amount > 0),"
            " paid_on TEXT NOT NULL,"
            " method TEXT NOT NULL DEFAULT 'cash',"
            " reference TEXT,"
            " received_by TEXT,"
            " notes TEXT);",

            // The sums are correlated sub-selects rather than a grouped join: the result is the
            // same, and a query that filters the view by challan stays an index lookup.
            "CREATE VIEW challan_balances AS"
            " SELECT c.*,"
            "  (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE p.challan_id = c.id)"
            "   AS paid,"
            "  c.net_payable"
            "   - (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE p.challan_id = c.id)"
            "   AS balance"
            " FROM challans c;",

            "CREATE INDEX idx_students_class ON students (class_id);",
            "CREATE INDEX idx_students_status ON students (status);",
            "CREATE INDEX idx_challans_student ON challans (student_id);",
            "CREATE INDEX idx_challans_period ON challans (session_id, period_year, period_month);",
            "CREATE INDEX idx_challans_due ON challans (due_date);",
            "CREATE INDEX idx_payments_challan ON payments (challan_id);",
            "CREATE INDEX idx_payments_date ON payments (paid_on);",
            "CREATE INDEX idx_class_fees_class ON class_fees (class_id);",
            "CREATE INDEX idx_concessions_student ON concessions (student_id);",
            "CREATE INDEX idx_expenses_date ON expenses (expense_date);",
            "CREATE INDEX idx_expenses_category ON expenses (category_id);",
            "CREATE INDEX idx_recurring_expenses_active ON recurring_expenses (is_active);",
        });
}

// Adds per-line concessions and payment allocations, installment plans, advance credits that
// payments can draw on, term fees and several school phones. advance_balances groups a LEFT JOIN,
// so a credit no payment drew on shows 0 applied. The fee_heads rebuild is needed because SQLite's
// ALTER TABLE cannot change a CHECK.
void MigrationSteps::version2(Database& database) {
    // Allocation backfill worked through one challan: items of 500 and 300 after concession reach
    // 500 and 800, and payments of 400 then 300 reach 400 and 700. The first payment overlaps the
    // first item by MIN(400, 500) - MAX(0, 0) = 400, and the second item by MIN(400, 800) - MAX(0,
    // 500) = -100, which is dropped. The second payment gives 100 and 200. Any part of a payment
    // past the items' total overlaps nothing and gets no allocation.
    runAll(
        database,
        {
            "ALTER TABLE challan_items ADD COLUMN concession INTEGER NOT NULL DEFAULT 0;",
            "ALTER TABLE payments ADD COLUMN receipt_no TEXT;",

            "CREATE TABLE payment_allocations ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " payment_id INTEGER NOT NULL REFERENCES payments(id) ON DELETE CASCADE,"
            " challan_item_id INTEGER NOT NULL REFERENCES challan_items(id) ON DELETE CASCADE,"
            " amount INTEGER NOT NULL CHECK (amount > 0));",

            "CREATE VIEW challan_item_balances AS"
            " SELECT i.*,"
            "  (SELECT COALESCE(SUM(a.amount), 0) FROM payment_allocations a"
            "   WHERE a.challan_item_id = i.id) AS paid,"
            "  i.amount - i.concession"
            "   - (SELECT COALESCE(SUM(a.amount), 0) FROM payment_allocations a"
            "      WHERE a.challan_item_id = i.id) AS balance"
            " FROM challan_items i;",

            // Existing payments are laid end to end per challan in (paid_on, id) order, the
            // items in id order; each overlap of a payment with an item becomes an allocation.
            "INSERT INTO payment_allocations (payment_id, challan_item_id, amount)"
            " WITH p AS ("
            "  SELECT id, challan_id, amount,"
            "   SUM(amount) OVER (PARTITION BY challan_id ORDER BY paid_on, id"
            "    ROWS UNBOUNDED PRECEDING) AS upto"
            "  FROM payments),"
            " i AS ("
            "  SELECT id, challan_id, amount - concession AS length,"
            "   SUM(amount - concession) OVER (PARTITION BY challan_id ORDER BY id"
            "    ROWS UNBOUNDED PRECEDING) AS upto"
            "  FROM challan_items)"
            " SELECT p.id, i.id, MIN(p.upto, i.upto) - MAX(p.upto - p.amount, i.upto - i.length)"
            " FROM p JOIN i ON i.challan_id = p.challan_id"
            " WHERE MIN(p.upto, i.upto) - MAX(p.upto - p.amount, i.upto - i.length) > 0"
            " ORDER BY p.challan_id, p.upto, i.id;",

            "CREATE INDEX idx_payment_allocations_payment ON payment_allocations (payment_id);",
            "CREATE INDEX idx_payment_allocations_item ON payment_allocations (challan_item_id);",
            "CREATE INDEX idx_payments_receipt ON payments (receipt_no);",

            "CREATE TABLE installment_plans ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " student_id INTEGER NOT NULL REFERENCES students(id) ON DELETE CASCADE,"
            " challan_id INTEGER NOT NULL REFERENCES challans(id) ON DELETE CASCADE,"
            " created_on TEXT NOT NULL,"
            " note TEXT,"
            " UNIQUE (challan_id));",

            "CREATE TABLE installment_plan_items ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " plan_id INTEGER NOT NULL REFERENCES installment_plans(id) ON DELETE CASCADE,"
            " seq INTEGER NOT NULL,"
            " due_date TEXT NOT NULL,"
            " amount INTEGER NOT NULL CHECK (amount > 0),"
            " UNIQUE (plan_id, seq));",

            "CREATE INDEX idx_installment_plans_student ON installment_plans (student_id);",

            "CREATE TABLE advance_credits ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " student_id INTEGER NOT NULL REFERENCES students(id) ON DELETE CASCADE,"
            " session_id INTEGER REFERENCES sessions(id) ON DELETE SET NULL,"
            " receipt_no TEXT,"
            " amount INTEGER NOT NULL CHECK (amount > 0),"
            " received_on TEXT NOT NULL,"
            " method TEXT NOT NULL DEFAULT 'cash',"
            " reference TEXT,"
            " received_by TEXT,"
            " note TEXT);",

            "ALTER TABLE payments ADD COLUMN credit_id INTEGER"
            " REFERENCES advance_credits(id) ON DELETE SET NULL;",

            "CREATE VIEW advance_balances AS"
            " SELECT a.*,"
            "  COALESCE(SUM(p.amount), 0) AS applied,"
            "  a.amount - COALESCE(SUM(p.amount), 0) AS remaining"
            " FROM advance_credits a LEFT JOIN payments p ON p.credit_id = a.id"
            " GROUP BY a.id;",

            "CREATE INDEX idx_advance_credits_student ON advance_credits (student_id);",
            "CREATE INDEX idx_payments_credit ON payments (credit_id);",
        });

    // Every column and id of fee_heads is copied; only the kind CHECK changes, now also allowing
    // 'term'.
    rebuild(database, QStringLiteral("fee_heads"), QStringLiteral("fee_heads_v2"),
            "CREATE TABLE fee_heads_v2 ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " name TEXT NOT NULL UNIQUE,"
            " kind TEXT NOT NULL CHECK (kind IN ('tuition', 'recurring', 'one_time', 'term')),"
            " default_amount INTEGER NOT NULL DEFAULT 0,"
            " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
            " sort_order INTEGER NOT NULL DEFAULT 0);",
            QStringLiteral("id, name, kind, default_amount, is_active, sort_order"));

    // A term belongs to a session and goes with it through CASCADE, with a name unique in that
    // session and one billing month. term_charges hold one amount per term, class and head. The
    // school's phone moves to school_phones with a blank label only when it is not blank after
    // trimming. The column is dropped only after the copy, so the order of the last two statements
    // matters.
    runAll(database, {
                         "CREATE TABLE terms ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
                         " name TEXT NOT NULL,"
                         " billing_year INTEGER NOT NULL,"
                         " billing_month INTEGER NOT NULL CHECK (billing_month BETWEEN 1 AND 12),"
                         " sort_order INTEGER NOT NULL DEFAULT 0,"
                         " UNIQUE (session_id, name));",

                         "CREATE TABLE term_charges ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " term_id INTEGER NOT NULL REFERENCES terms(id) ON DELETE CASCADE,"
                         " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
                         " fee_head_id INTEGER NOT NULL REFERENCES fee_heads(id) ON DELETE CASCADE,"
                         " amount INTEGER NOT NULL DEFAULT 0,"
                         " UNIQUE (term_id, class_id, fee_head_id));",

                         "CREATE INDEX idx_terms_session ON terms (session_id);",
                         "CREATE INDEX idx_term_charges_term ON term_charges (term_id);",
                         "CREATE INDEX idx_term_charges_class ON term_charges (class_id);",

                         "CREATE TABLE school_phones ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " label TEXT NOT NULL DEFAULT '',"
                         " phone TEXT NOT NULL,"
                         " sort_order INTEGER NOT NULL DEFAULT 0);",

                         "INSERT INTO school_phones (label, phone, sort_order)"
                         " SELECT '', phone, 0 FROM school_profile"
                         " WHERE phone IS NOT NULL AND TRIM(phone) <> '';",

                         "ALTER TABLE school_profile DROP COLUMN phone;",
                     });
}

// Gives terms a start and an end month. The columns are added with a year of 0, so WHERE
// start_year = 0 picks every existing term and sets all four columns from its billing month: a
// term billed in month 4 of a year starts and ends in that month. term_class_periods holds such a
// span and a billing month once per term and class.
void MigrationSteps::version3(Database& database) {
    runAll(database,
           {
               "ALTER TABLE terms ADD COLUMN start_year INTEGER NOT NULL DEFAULT 0;",
               "ALTER TABLE terms ADD COLUMN start_month INTEGER NOT NULL DEFAULT 1;",
               "ALTER TABLE terms ADD COLUMN end_year INTEGER NOT NULL DEFAULT 0;",
               "ALTER TABLE terms ADD COLUMN end_month INTEGER NOT NULL DEFAULT 1;",

               // A term from before spans covered only its billing month.
               "UPDATE terms SET start_year = billing_year, start_month = billing_month,"
               " end_year = billing_year, end_month = billing_month WHERE start_year = 0;",

               "CREATE TABLE term_class_periods ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " term_id INTEGER NOT NULL REFERENCES terms(id) ON DELETE CASCADE,"
               " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
               " start_year INTEGER NOT NULL,"
               " start_month INTEGER NOT NULL CHECK (start_month BETWEEN 1 AND 12),"
               " end_year INTEGER NOT NULL,"
               " end_month INTEGER NOT NULL CHECK (end_month BETWEEN 1 AND 12),"
               " billing_year INTEGER NOT NULL,"
               " billing_month INTEGER NOT NULL CHECK (billing_month BETWEEN 1 AND 12),"
               " UNIQUE (term_id, class_id));",
           });
}

// Adds the 'seasonal' kind with an active month range, a per-class month range and a log of
// challan line edits. The rebuild copies only the old columns, so every existing head gets 0 in
// both new month columns, which the CHECK allows. An edit row drops its line through SET NULL and
// goes with its challan through CASCADE.
void MigrationSteps::version4(Database& database) {
    rebuild(database, QStringLiteral("fee_heads"), QStringLiteral("fee_heads_v3"),
            "CREATE TABLE fee_heads_v3 ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " name TEXT NOT NULL UNIQUE,"
            " kind TEXT NOT NULL"
            "  CHECK (kind IN ('tuition', 'recurring', 'one_time', 'term', 'seasonal')),"
            " default_amount INTEGER NOT NULL DEFAULT 0,"
            " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
            " sort_order INTEGER NOT NULL DEFAULT 0,"
            " active_from_month INTEGER NOT NULL DEFAULT 0"
            "  CHECK (active_from_month BETWEEN 0 AND 12),"
            " active_to_month INTEGER NOT NULL DEFAULT 0"
            "  CHECK (active_to_month BETWEEN 0 AND 12));",
            QStringLiteral("id, name, kind, default_amount, is_active, sort_order"));

    // fee_head_class_months sets a head's months for one class, once per head and class, and goes
    // with either of them.
    runAll(
        database,
        {
            "CREATE TABLE fee_head_class_months ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " fee_head_id INTEGER NOT NULL REFERENCES fee_heads(id) ON DELETE CASCADE,"
            " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
            " from_month INTEGER NOT NULL CHECK (from_month BETWEEN 1 AND 12),"
            " to_month INTEGER NOT NULL CHECK (to_month BETWEEN 1 AND 12),"
            " UNIQUE (fee_head_id, class_id));",

            "CREATE TABLE challan_item_edits ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " challan_id INTEGER NOT NULL REFERENCES challans(id) ON DELETE CASCADE,"
            " challan_item_id INTEGER REFERENCES challan_items(id) ON DELETE SET NULL,"
            " description TEXT NOT NULL,"
            " action TEXT NOT NULL CHECK (action IN ('added', 'changed', 'removed')),"
            " old_amount INTEGER NOT NULL DEFAULT 0,"
            " new_amount INTEGER NOT NULL DEFAULT 0,"
            " reason TEXT,"
            " changed_by TEXT,"
            " changed_at TEXT NOT NULL);",

            "CREATE INDEX idx_fee_head_class_months_head ON fee_head_class_months (fee_head_id);",
            "CREATE INDEX idx_challan_item_edits_challan ON challan_item_edits (challan_id);",
        });
}

// Adds a scope to concessions with 'tuition' as the default, so every existing concession becomes
// a tuition one; each percent concession then gets a copy with scope 'charges'. The copies carry
// 'charges', so the WHERE never selects them and each row is copied once. Fixed concessions get no
// copy.
void MigrationSteps::version5(Database& database) {
    runAll(database,
           {
               "ALTER TABLE concessions ADD COLUMN scope TEXT NOT NULL DEFAULT 'tuition'"
               " CHECK (scope IN ('tuition', 'charges'));",

               // A percent discount of old covered the recurring charges too; it now needs a row of
               // its own for them.
               "INSERT INTO concessions (student_id, kind, value, reason, active_from, active_to, "
               "scope)"
               " SELECT student_id, kind, value, reason, active_from, active_to, 'charges'"
               " FROM concessions WHERE kind = 'percent' AND scope = 'tuition' ORDER BY id;",
           });
}

// Replaces month ranges with 12-bit month sets, for heads and for per-class months alike: a column
// is added and filled from the range, then the table is rebuilt without the range columns. A head
// with 0 at either end of its range keeps the default 0.
void MigrationSteps::version6(Database& database) {
    database.execute(QStringLiteral(
        "ALTER TABLE fee_heads ADD COLUMN active_months INTEGER NOT NULL DEFAULT 0;"));
    // Example: a head running from month 11 to month 2 gets 3075.
    database.execute(QStringLiteral("UPDATE fee_heads SET active_months = %1"
                                    " WHERE active_from_month BETWEEN 1 AND 12"
                                    " AND active_to_month BETWEEN 1 AND 12;")
                         .arg(monthRangeSet(QStringLiteral("active_from_month"),
                                            QStringLiteral("active_to_month"))));

    // The range columns are not in the copied list, so the rebuild drops them, while active_months
    // keeps the set just filled.
    rebuild(database, QStringLiteral("fee_heads"), QStringLiteral("fee_heads_v4"),
            "CREATE TABLE fee_heads_v4 ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " name TEXT NOT NULL UNIQUE,"
            " kind TEXT NOT NULL"
            "  CHECK (kind IN ('tuition', 'recurring', 'one_time', 'term', 'seasonal')),"
            " default_amount INTEGER NOT NULL DEFAULT 0,"
            " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
            " sort_order INTEGER NOT NULL DEFAULT 0,"
            " active_months INTEGER NOT NULL DEFAULT 0"
            "  CHECK (active_months BETWEEN 0 AND 4095));",
            QStringLiteral("id, name, kind, default_amount, is_active, sort_order, active_months"));

    database.execute(QStringLiteral(
        "ALTER TABLE fee_head_class_months ADD COLUMN months INTEGER NOT NULL DEFAULT 0;"));
    // There is no WHERE here because from_month and to_month are both CHECKed to 1 to 12, and such
    // a range always holds its starting month. Every row therefore gets at least one bit.
    database.execute(
        QStringLiteral("UPDATE fee_head_class_months SET months = %1;")
            .arg(monthRangeSet(QStringLiteral("from_month"), QStringLiteral("to_month"))));

    // The condition keeps only rows that the new CHECK (months BETWEEN 1 AND 4095) accepts.
    rebuild(database, QStringLiteral("fee_head_class_months"),
            QStringLiteral("fee_head_class_months_v2"),
            "CREATE TABLE fee_head_class_months_v2 ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " fee_head_id INTEGER NOT NULL REFERENCES fee_heads(id) ON DELETE CASCADE,"
            " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
            " months INTEGER NOT NULL CHECK (months BETWEEN 1 AND 4095),"
            " UNIQUE (fee_head_id, class_id));",
            QStringLiteral("id, fee_head_id, class_id, months"), QStringLiteral("months > 0"));

    // The index went with the dropped table and is made again under the same name on the rebuilt
    // one.
    database.execute(QStringLiteral(
        "CREATE INDEX idx_fee_head_class_months_head ON fee_head_class_months (fee_head_id);"));
}

// Time stamps for money rows; the columns have no default, so rows from before stay NULL.
void MigrationSteps::version7(Database& database) {
    runAll(database, {
                         "ALTER TABLE payments ADD COLUMN created_at TEXT;",
                         "ALTER TABLE advance_credits ADD COLUMN created_at TEXT;",
                         "ALTER TABLE expenses ADD COLUMN created_at TEXT;",
                         "ALTER TABLE expenses ADD COLUMN updated_at TEXT;",
                         "ALTER TABLE challans ADD COLUMN created_at TEXT;",
                         "ALTER TABLE challans ADD COLUMN updated_at TEXT;",
                     });
}

// Adds waivers, found by receipt number, and a record of voided receipts. voided_receipts copies
// the student's name, GR number and class as text, and its student_id has no REFERENCES. The
// record therefore stands unchanged after the student or the payments are changed or deleted.
void MigrationSteps::version8(Database& database) {
    runAll(database,
           {
               "CREATE TABLE payment_waivers ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " receipt_no TEXT NOT NULL,"
               " challan_item_id INTEGER NOT NULL REFERENCES challan_items(id) ON DELETE CASCADE,"
               " amount INTEGER NOT NULL CHECK (amount > 0),"
               " given_on TEXT NOT NULL);",

               "CREATE INDEX idx_payment_waivers_receipt ON payment_waivers (receipt_no);",
               "CREATE INDEX idx_payment_waivers_item ON payment_waivers (challan_item_id);",

               "CREATE TABLE voided_receipts ("
               " id INTEGER PRIMARY KEY AUTOINCREMENT,"
               " receipt_no TEXT,"
               " student_id INTEGER NOT NULL,"
               " student_name TEXT NOT NULL,"
               " gr_no TEXT NOT NULL,"
               " class_name TEXT NOT NULL,"
               " paid_on TEXT NOT NULL,"
               " entered_at TEXT,"
               " method TEXT NOT NULL,"
               " amount INTEGER NOT NULL DEFAULT 0,"
               " discounts INTEGER NOT NULL DEFAULT 0,"
               " detail TEXT NOT NULL,"
               " reason TEXT NOT NULL,"
               " voided_by TEXT NOT NULL,"
               " voided_at TEXT NOT NULL);",

               "CREATE INDEX idx_voided_receipts_voided_at ON voided_receipts (voided_at);",
           });
}

// Moves the owner PIN from app_settings into approvers. An 'Owner' row with role 'owner' is made
// only when the setting holds a non-empty value, while the setting is deleted in every case, so
// the INSERT must run first.
void MigrationSteps::version9(Database& database) {
    runAll(database, {
                         "CREATE TABLE approvers ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " name TEXT NOT NULL,"
                         " role TEXT NOT NULL CHECK (role IN ('owner', 'approver')),"
                         " pin_hash TEXT NOT NULL,"
                         " is_active INTEGER NOT NULL DEFAULT 1 CHECK (is_active IN (0, 1)),"
                         " failed_attempts INTEGER NOT NULL DEFAULT 0,"
                         " locked_until TEXT,"
                         " created_at TEXT);",

                         "INSERT INTO approvers (name, role, pin_hash)"
                         " SELECT 'Owner', 'owner', value FROM app_settings"
                         " WHERE key = 'owner_pin' AND value IS NOT NULL AND value <> '';",

                         "DELETE FROM app_settings WHERE key = 'owner_pin';",

                         "ALTER TABLE voided_receipts ADD COLUMN approver_id INTEGER;",
                     });
}

// Rebuilds students to allow the status 'left' and to add left_on and leaving_note. Existing
// students keep every old column and get NULL in the two new ones.
void MigrationSteps::version10(Database& database) {
    rebuild(database, QStringLiteral("students"), QStringLiteral("students_v2"),
            "CREATE TABLE students_v2 ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " gr_no TEXT NOT NULL UNIQUE,"
            " roll_no TEXT,"
            " full_name TEXT NOT NULL,"
            " father_name TEXT NOT NULL,"
            " father_cnic TEXT,"
            " b_form_no TEXT,"
            " guardian_phone TEXT,"
            " gender TEXT CHECK (gender IN ('male', 'female')),"
            " dob TEXT,"
            " address TEXT,"
            " class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE RESTRICT,"
            " admission_date TEXT NOT NULL,"
            " status TEXT NOT NULL DEFAULT 'active'"
            "  CHECK (status IN ('active', 'inactive', 'struck_off', 'passed_out', 'left')),"
            " notes TEXT,"
            " left_on TEXT,"
            " leaving_note TEXT,"
            " UNIQUE (class_id, roll_no));",
            QStringLiteral("id, gr_no, roll_no, full_name, father_name, father_cnic, b_form_no,"
                           " guardian_phone, gender, dob, address, class_id, admission_date,"
                           " status, notes"));

    // The two student indexes went with the old table and are made again. A view cannot be
    // altered, so advance_balances is dropped and made anew with refunds: a credit of 1000, drawn
    // on by payments of 300 and 200 and refunded 100, shows 400 remaining. challan_adjustments,
    // like voided_receipts, stores its student and class as text.
    runAll(
        database,
        {
            "CREATE INDEX idx_students_class ON students (class_id);",
            "CREATE INDEX idx_students_status ON students (status);",

            "CREATE TABLE advance_refunds ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " credit_id INTEGER NOT NULL REFERENCES advance_credits(id) ON DELETE CASCADE,"
            " student_id INTEGER NOT NULL,"
            " amount INTEGER NOT NULL CHECK (amount > 0),"
            " refunded_on TEXT NOT NULL,"
            " method TEXT NOT NULL DEFAULT 'cash',"
            " reason TEXT NOT NULL,"
            " refunded_by TEXT NOT NULL,"
            " approver_id INTEGER,"
            " created_at TEXT);",

            "CREATE INDEX idx_advance_refunds_credit ON advance_refunds (credit_id);",
            "CREATE INDEX idx_advance_refunds_date ON advance_refunds (refunded_on);",

            "DROP VIEW advance_balances;",

            // Two independent sub-selects, so refunds and drawn payments never multiply each other.
            "CREATE VIEW advance_balances AS"
            " SELECT a.*,"
            "  (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE p.credit_id = a.id)"
            "   AS applied,"
            "  (SELECT COALESCE(SUM(r.amount), 0) FROM advance_refunds r WHERE r.credit_id = a.id)"
            "   AS refunded,"
            "  a.amount"
            "   - (SELECT COALESCE(SUM(p.amount), 0) FROM payments p WHERE p.credit_id = a.id)"
            "   - (SELECT COALESCE(SUM(r.amount), 0) FROM advance_refunds r"
            "      WHERE r.credit_id = a.id) AS remaining"
            " FROM advance_credits a;",

            "CREATE TABLE challan_adjustments ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " kind TEXT NOT NULL CHECK (kind IN ('cancelled', 'written_off')),"
            " challan_no TEXT NOT NULL,"
            " student_id INTEGER NOT NULL,"
            " student_name TEXT NOT NULL,"
            " gr_no TEXT NOT NULL,"
            " class_name TEXT NOT NULL,"
            " period_year INTEGER NOT NULL,"
            " period_month INTEGER NOT NULL,"
            " amount INTEGER NOT NULL,"
            " detail TEXT NOT NULL,"
            " reason TEXT NOT NULL,"
            " done_by TEXT NOT NULL,"
            " approver_id INTEGER,"
            " done_at TEXT NOT NULL);",

            "CREATE INDEX idx_challan_adjustments_done_at ON challan_adjustments (done_at);",
        });
}

// Lets a concession name its fee heads and records its source and approver. Each existing
// concession is linked to every head of the kind its scope stood for: 'tuition' to each tuition
// head, 'charges' to each recurring head.
void MigrationSteps::version11(Database& database) {
    // Overlap trimming worked through: concession A starts in month 1 with no end, and B, of the
    // same student and scope, starts on a day in month 4 with no end. For A, B starts later while
    // A runs and lasts at least as long, so A ends on the last day of month 3. For B, A starts
    // earlier and is no candidate, so B keeps no end. A B with an end would not count while A has
    // none. Of two concessions starting the same day, the smaller id counts as the later one.
    runAll(
        database,
        {
            "ALTER TABLE concessions ADD COLUMN covers_extra INTEGER NOT NULL DEFAULT 0"
            " CHECK (covers_extra IN (0, 1));",
            "ALTER TABLE concessions ADD COLUMN source TEXT NOT NULL DEFAULT 'manual'"
            " CHECK (source IN ('manual', 'sibling'));",
            "ALTER TABLE concessions ADD COLUMN approver_id INTEGER;",
            "ALTER TABLE concessions ADD COLUMN approved_at TEXT;",

            "CREATE TABLE concession_heads ("
            " concession_id INTEGER NOT NULL REFERENCES concessions(id) ON DELETE CASCADE,"
            " fee_head_id INTEGER NOT NULL REFERENCES fee_heads(id) ON DELETE CASCADE,"
            " PRIMARY KEY (concession_id, fee_head_id));",

            "CREATE INDEX idx_concession_heads_head ON concession_heads (fee_head_id);",

            "INSERT INTO concession_heads (concession_id, fee_head_id)"
            " SELECT c.id, h.id FROM concessions c JOIN fee_heads h"
            "  ON (c.scope = 'tuition' AND h.kind = 'tuition')"
            "  OR (c.scope = 'charges' AND h.kind = 'recurring')"
            " ORDER BY c.id, h.id;",

            // A concession ends the month before the earliest later one of the same student and
            // scope that starts while it still runs and lasts at least as long. The replacements
            // are found in one pass over the rows as they were, before any end is changed.
            "UPDATE concessions SET active_to = date(r.first_start, 'start of month', '-1 day')"
            " FROM ("
            "  SELECT c.id AS id, MIN(n.active_from) AS first_start"
            "  FROM concessions c JOIN concessions n"
            "   ON n.student_id = c.student_id AND n.scope = c.scope AND n.id <> c.id"
            "  WHERE (n.active_from > c.active_from"
            "         OR (n.active_from = c.active_from AND n.id < c.id))"
            "   AND (c.active_to IS NULL OR c.active_to >= date(n.active_from, 'start of month'))"
            "   AND (n.active_to IS NULL"
            "        OR (c.active_to IS NOT NULL AND n.active_to >= c.active_to))"
            "  GROUP BY c.id) AS r"
            " WHERE concessions.id = r.id;",
        });
}

// Groups students into families. Deleting a family sets family_id to NULL and keeps the students,
// and the indexes serve lookups of students by family, father's CNIC and guardian phone.
void MigrationSteps::version12(Database& database) {
    runAll(database, {
                         "CREATE TABLE families ("
                         " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " name TEXT NOT NULL,"
                         " guardian_name TEXT,"
                         " guardian_cnic TEXT,"
                         " phone TEXT,"
                         " address TEXT,"
                         " notes TEXT,"
                         " created_at TEXT,"
                         " updated_at TEXT);",

                         "ALTER TABLE students ADD COLUMN family_id INTEGER"
                         " REFERENCES families(id) ON DELETE SET NULL;",
                         "ALTER TABLE students ADD COLUMN sibling_order INTEGER;",

                         "CREATE INDEX idx_students_family ON students (family_id);",
                         "CREATE INDEX idx_students_father_cnic ON students (father_cnic);",
                         "CREATE INDEX idx_students_guardian_phone ON students (guardian_phone);",
                     });
}

// sibling_tiers holds one discount per sibling position from 1, either percent or fixed, never
// negative. sibling_tier_heads lists fee heads, each at most once through its primary key, and
// loses a head's row when the head is deleted.
void MigrationSteps::version13(Database& database) {
    runAll(database,
           {
               "CREATE TABLE sibling_tiers ("
               " position INTEGER PRIMARY KEY CHECK (position >= 1),"
               " kind TEXT NOT NULL CHECK (kind IN ('percent', 'fixed')),"
               " value INTEGER NOT NULL CHECK (value >= 0));",

               "CREATE TABLE sibling_tier_heads ("
               " fee_head_id INTEGER PRIMARY KEY REFERENCES fee_heads(id) ON DELETE CASCADE);",

               "ALTER TABLE families ADD COLUMN sibling_basis TEXT;",
           });
}

// Records each positive concession amount given on a challan line; a row goes with its line
// through CASCADE. concession_id has no REFERENCES, so the row keeps its amount and source after
// the concession itself is deleted.
void MigrationSteps::version14(Database& database) {
    runAll(
        database,
        {
            "CREATE TABLE challan_concessions ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " challan_item_id INTEGER NOT NULL REFERENCES challan_items(id) ON DELETE CASCADE,"
            " concession_id INTEGER,"
            " source TEXT NOT NULL,"
            " reason TEXT,"
            " amount INTEGER NOT NULL CHECK (amount > 0));",

            "CREATE INDEX idx_challan_concessions_item ON challan_concessions (challan_item_id);",
        });
}

// short_code is nullable with no default, so existing heads have none.
void MigrationSteps::version15(Database& database) {
    runAll(database,
           {
               "ALTER TABLE fee_heads ADD COLUMN short_code TEXT;",

               // A challan's lines are read, balanced and deleted with their challan, and the
               // billing run draws advances down line by line.
               "CREATE INDEX idx_challan_items_challan ON challan_items (challan_id);",
               // The challan list and the month's numbering filter by period alone, which the
               // session-first period index cannot serve.
               "CREATE INDEX idx_challans_month ON challans (period_year, period_month);",
               // A receipt is found again by its number among advances and voided receipts.
               "CREATE INDEX idx_advance_credits_receipt ON advance_credits (receipt_no);",
               "CREATE INDEX idx_voided_receipts_receipt ON voided_receipts (receipt_no);",
           });
}

// Archive matching worked through: a session named X with wing W matches the recorded name 'X
// (W)', and one with an empty wing matches 'X' alone. When several sessions match, MIN takes the
// lowest id; when none does, session_id stays NULL. The two DELETEs remove rows whose term lies in
// another session than their class.
void MigrationSteps::version16(Database& database) {
    runAll(database,
           {
               // Which session an archive holds, so that no challan is written in it again
               // whatever its name or active flag become. No reference: the session's row may
               // go later, and the archive still holds it.
               "ALTER TABLE archived_sessions ADD COLUMN session_id INTEGER;",
               // Archives recorded before: the session whose name, with its wing in brackets
               // when it has one, is the recorded name. Start-up reads the rest from the
               // archive files themselves.
               "UPDATE archived_sessions SET session_id = (SELECT MIN(s.id) FROM sessions s"
               " WHERE s.name || CASE WHEN s.wing = '' THEN '' ELSE ' (' || s.wing || ')' END"
               "  = archived_sessions.session_name);",
               // A class the setup wizard moved to the other wing kept its charges and own
               // dates on the terms of the wing it left, where no term card shows them and
               // billing still charged them: they go, as a move now takes them.
               "DELETE FROM term_charges WHERE EXISTS (SELECT 1 FROM terms t"
               " JOIN classes c ON c.id = term_charges.class_id"
               " WHERE t.id = term_charges.term_id AND t.session_id <> c.session_id);",
               "DELETE FROM term_class_periods WHERE EXISTS (SELECT 1 FROM terms t"
               " JOIN classes c ON c.id = term_class_periods.class_id"
               " WHERE t.id = term_class_periods.term_id AND t.session_id <> c.session_id);",
               // How many receipt and challan numbers of each month an archive took out of the
               // live data, so that numbering still counts them. Start-up counts them from the
               // files of archives recorded before.
               "CREATE TABLE archived_numbers ("
               " archive_id INTEGER NOT NULL REFERENCES archived_sessions(id) ON DELETE CASCADE,"
               " kind TEXT NOT NULL CHECK (kind IN ('receipt', 'challan')),"
               " period_year INTEGER NOT NULL,"
               " period_month INTEGER NOT NULL,"
               " numbers INTEGER NOT NULL,"
               " UNIQUE (archive_id, kind, period_year, period_month));",
               // Numbering reads the months of one sequence of one kind across every archive.
               "CREATE INDEX idx_archived_numbers_month"
               " ON archived_numbers (kind, period_year, period_month);",
           });
}

// There is one row per archive, receipt number and date, so a receipt whose rows bear several
// dates is recorded once per date. The index serves lookups by number and date across every
// archive. contents_read starts at 0 for each existing archive.
void MigrationSteps::version17(Database& database) {
    runAll(database,
           {
               // Every receipt number an archive took out of the live data, with the date its
               // rows bear: a number an archive holds is never handed out again, and a receipt
               // an archive holds in part is never voided in part. Start-up reads them from the
               // files of archives recorded before.
               "CREATE TABLE archived_receipts ("
               " archive_id INTEGER NOT NULL REFERENCES archived_sessions(id) ON DELETE CASCADE,"
               " receipt_no TEXT NOT NULL,"
               " paid_on TEXT NOT NULL,"
               " UNIQUE (archive_id, receipt_no, paid_on));",
               "CREATE INDEX idx_archived_receipts_receipt"
               " ON archived_receipts (receipt_no, paid_on);",
               // Whether the record's dates, numbers and receipts have been read from its file.
               // An archive records them as it is written; those recorded before are read once
               // at start-up, also when their file cannot be upgraded.
               "ALTER TABLE archived_sessions ADD COLUMN contents_read INTEGER NOT NULL"
               " DEFAULT 0;",
           });
}

// archived_challans is unique per archive and number, and indexed by student and month and by
// number. The last UPDATE gives every existing archive the highest student id now present, or 0
// when there are no students.
void MigrationSteps::version18(Database& database) {
    // last_student_id is added NOT NULL with DEFAULT 0, since ALTER TABLE needs a default for a
    // NOT NULL column; the UPDATE then replaces the 0.
    runAll(database,
           {
               // Every challan an archive took out of the live data: its number, its student
               // and its month. A month an archive billed is never billed again, a student
               // with challans in an archive is never deleted, and a number an archive holds
               // is never given again. Start-up reads them from the files of archives
               // recorded before.
               "CREATE TABLE archived_challans ("
               " archive_id INTEGER NOT NULL REFERENCES archived_sessions(id) ON DELETE CASCADE,"
               " challan_no TEXT NOT NULL,"
               " student_id INTEGER NOT NULL,"
               " period_year INTEGER NOT NULL,"
               " period_month INTEGER NOT NULL,"
               " UNIQUE (archive_id, challan_no));",
               "CREATE INDEX idx_archived_challans_student"
               " ON archived_challans (student_id, period_year, period_month);",
               "CREATE INDEX idx_archived_challans_number ON archived_challans (challan_no);",
               // Whether the record's challans have been read from its file.
               "ALTER TABLE archived_sessions ADD COLUMN challans_read INTEGER NOT NULL"
               " DEFAULT 0;",
               // The last student the archive can hold: no student admitted after it was made
               // has a challan in it. Archives recorded before are given the last student of
               // now, which no student admitted from here on can be.
               "ALTER TABLE archived_sessions ADD COLUMN last_student_id INTEGER NOT NULL"
               " DEFAULT 0;",
               "UPDATE archived_sessions"
               " SET last_student_id = (SELECT COALESCE(MAX(id), 0) FROM students);",
           });
}

}  // namespace nivora
