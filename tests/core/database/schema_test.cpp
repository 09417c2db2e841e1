#include "core/database/app_database.h"
#include "core/database/database_exception.h"
#include "core/database/migrations.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <vector>

namespace nivora {
namespace {

// The physical column order of every table is part of the file format: archive files are
// filled by copying whole rows, so a fresh database must match this list exactly.
const std::map<QString, QStringList>& expectedTables() {
    // Built once on first call as a function-local static and handed out by reference, so every
    // test compares against the same map.
    static const std::map<QString, QStringList> tables = {
        {"app_settings", {"key", "value"}},
        {"school_profile", {"id", "name", "address", "principal_name", "logo_path"}},
        {"school_phones", {"id", "label", "phone", "sort_order"}},
        {"sessions", {"id", "name", "wing", "start_date", "end_date", "is_active"}},
        {"classes", {"id", "name", "section", "session_id", "sort_order"}},
        {"fee_heads",
         {"id", "name", "kind", "default_amount", "is_active", "sort_order", "active_months",
          "short_code"}},
        {"class_fees", {"id", "class_id", "fee_head_id", "amount"}},
        {"fee_head_class_months", {"id", "fee_head_id", "class_id", "months"}},
        {"terms",
         {"id", "session_id", "name", "billing_year", "billing_month", "sort_order", "start_year",
          "start_month", "end_year", "end_month"}},
        {"term_charges", {"id", "term_id", "class_id", "fee_head_id", "amount"}},
        {"term_class_periods",
         {"id", "term_id", "class_id", "start_year", "start_month", "end_year", "end_month",
          "billing_year", "billing_month"}},
        {"students",
         {"id", "gr_no", "roll_no", "full_name", "father_name", "father_cnic", "b_form_no",
          "guardian_phone", "gender", "dob", "address", "class_id", "admission_date", "status",
          "notes", "left_on", "leaving_note", "family_id", "sibling_order"}},
        {"families",
         {"id", "name", "guardian_name", "guardian_cnic", "phone", "address", "notes", "created_at",
          "updated_at", "sibling_basis"}},
        {"sibling_tiers", {"position", "kind", "value"}},
        {"sibling_tier_heads", {"fee_head_id"}},
        {"approvers",
         {"id", "name", "role", "pin_hash", "is_active", "failed_attempts", "locked_until",
          "created_at"}},
        {"archived_sessions",
         {"id", "session_name", "file_path", "start_date", "end_date", "archived_at", "row_counts",
          "session_id", "contents_read", "challans_read", "last_student_id"}},
        {"archived_numbers", {"archive_id", "kind", "period_year", "period_month", "numbers"}},
        {"archived_receipts", {"archive_id", "receipt_no", "paid_on"}},
        {"archived_challans",
         {"archive_id", "challan_no", "student_id", "period_year", "period_month"}},
        {"expense_categories", {"id", "name", "is_active", "sort_order"}},
        {"expenses",
         {"id", "category_id", "recurring_expense_id", "amount", "expense_date", "paid_to",
          "method", "reference", "receipt_path", "notes", "created_at", "updated_at"}},
        {"recurring_expenses",
         {"id", "category_id", "description", "amount", "day_of_month", "is_active", "notes"}},
        {"challans",
         {"id", "challan_no", "student_id", "session_id", "period_year", "period_month",
          "issue_date", "due_date", "gross_total", "concession_total", "arrears", "fine",
          "net_payable", "notes", "created_at", "updated_at"}},
        {"challan_items",
         {"id", "challan_id", "fee_head_id", "description", "amount", "concession"}},
        {"challan_concessions",
         {"id", "challan_item_id", "concession_id", "source", "reason", "amount"}},
        {"challan_item_edits",
         {"id", "challan_id", "challan_item_id", "description", "action", "old_amount",
          "new_amount", "reason", "changed_by", "changed_at"}},
        {"challan_adjustments",
         {"id", "kind", "challan_no", "student_id", "student_name", "gr_no", "class_name",
          "period_year", "period_month", "amount", "detail", "reason", "done_by", "approver_id",
          "done_at"}},
        {"payments",
         {"id", "challan_id", "amount", "paid_on", "method", "reference", "received_by", "notes",
          "receipt_no", "credit_id", "created_at"}},
        {"payment_allocations", {"id", "payment_id", "challan_item_id", "amount"}},
        {"payment_waivers", {"id", "receipt_no", "challan_item_id", "amount", "given_on"}},
        {"advance_credits",
         {"id", "student_id", "session_id", "receipt_no", "amount", "received_on", "method",
          "reference", "received_by", "note", "created_at"}},
        {"advance_refunds",
         {"id", "credit_id", "student_id", "amount", "refunded_on", "method", "reason",
          "refunded_by", "approver_id", "created_at"}},
        {"concessions",
         {"id", "student_id", "kind", "value", "reason", "active_from", "active_to", "scope",
          "covers_extra", "source", "approver_id", "approved_at"}},
        {"concession_heads", {"concession_id", "fee_head_id"}},
        {"installment_plans", {"id", "student_id", "challan_id", "created_on", "note"}},
        {"installment_plan_items", {"id", "plan_id", "seq", "due_date", "amount"}},
        {"voided_receipts",
         {"id", "receipt_no", "student_id", "student_name", "gr_no", "class_name", "paid_on",
          "entered_at", "method", "amount", "discounts", "detail", "reason", "voided_by",
          "voided_at", "approver_id"}},
    };
    return tables;
}

QStringList columnsOf(Database& database, const QString& table) {
    QStringList columns;
    Statement info = database.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?);"));
    info.bind(1, table);
    while (info.step()) {
        columns.append(info.text(0));
    }
    return columns;
}

// Lists every sqlite_master object of one type ('table', 'view' or 'index') in name order. Names
// starting with sqlite_ are filtered out, which drops SQLite's own objects such as automatic
// indexes for UNIQUE and PRIMARY KEY constraints, so only explicitly created objects are compared.
QStringList namesOf(Database& database, const QString& type) {
    QStringList names;
    Statement read = database.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite_%' "
                       "ORDER BY name;"));
    read.bind(1, type);
    while (read.step()) {
        names.append(read.text(0));
    }
    return names;
}

// Members initialise in declaration order: the folder must exist before AppDatabase takes its
// path, and app must exist before open() is called. Reordering these fields would use an
// unconstructed member.
class SchemaTest : public ::testing::Test {
protected:
    testing::TempFolder folder;
    AppDatabase app{folder.path()};
    Database& database = app.open();
};

TEST_F(SchemaTest, FreshDatabaseHasEveryTableInItsColumnOrder) {
    // userVersion reports how far Migrations has brought the file. A fresh database is expected at
    // 18, so adding a migration changes this number together with the table list below.
    EXPECT_EQ(Migrations::userVersion(database), 18);
    // foreign_keys is a per-connection SQLite setting, so reading 1 here shows that open() turned
    // it on. The constraint and cascade tests further down depend on it.
    EXPECT_EQ(database.scalarText(QStringLiteral("PRAGMA journal_mode;")), QStringLiteral("wal"));
    EXPECT_EQ(database.scalar(QStringLiteral("PRAGMA foreign_keys;")), 1);

    QStringList expectedNames;
    // Each table's columns are checked separately, with the table name streamed into the failure
    // message. The full name comparison that follows also catches tables that exist but are not
    // listed in the map.
    for (const auto& [table, columns] : expectedTables()) {
        expectedNames.append(table);
        EXPECT_EQ(columnsOf(database, table), columns) << table.toStdString();
    }
    // namesOf returns names in ORDER BY name order, so the expected list is sorted before the
    // order-sensitive comparison.
    expectedNames.sort();
    EXPECT_EQ(namesOf(database, QStringLiteral("table")), expectedNames);
}

// Each view must list every column of its base table in the same order, followed by its computed
// columns. For example, challan_balances is the 16 challans columns plus paid and balance, for 18
// in all.
TEST_F(SchemaTest, ViewsAppendTheirSumsToEveryBaseColumn) {
    const QStringList views = {"advance_balances", "challan_balances", "challan_item_balances"};
    EXPECT_EQ(namesOf(database, QStringLiteral("view")), views);
    EXPECT_EQ(columnsOf(database, QStringLiteral("challan_balances")),
              expectedTables().at("challans") + QStringList({"paid", "balance"}));
    EXPECT_EQ(columnsOf(database, QStringLiteral("challan_item_balances")),
              expectedTables().at("challan_items") + QStringList({"paid", "balance"}));
    EXPECT_EQ(
        columnsOf(database, QStringLiteral("advance_balances")),
        expectedTables().at("advance_credits") + QStringList({"applied", "refunded", "remaining"}));
}

TEST_F(SchemaTest, IndexesCarryTheirNames) {
    // Kept in alphabetical order because namesOf sorts by name and the comparison is
    // order-sensitive. Automatic indexes are filtered out, so these 42 names are exactly the
    // indexes the migrations create by name.
    const QStringList expected = {"idx_advance_credits_receipt",
                                  "idx_advance_credits_student",
                                  "idx_advance_refunds_credit",
                                  "idx_advance_refunds_date",
                                  "idx_archived_challans_number",
                                  "idx_archived_challans_student",
                                  "idx_archived_numbers_month",
                                  "idx_archived_receipts_receipt",
                                  "idx_challan_adjustments_done_at",
                                  "idx_challan_concessions_item",
                                  "idx_challan_item_edits_challan",
                                  "idx_challan_items_challan",
                                  "idx_challans_due",
                                  "idx_challans_month",
                                  "idx_challans_period",
                                  "idx_challans_student",
                                  "idx_class_fees_class",
                                  "idx_concession_heads_head",
                                  "idx_concessions_student",
                                  "idx_expenses_category",
                                  "idx_expenses_date",
                                  "idx_fee_head_class_months_head",
                                  "idx_installment_plans_student",
                                  "idx_payment_allocations_item",
                                  "idx_payment_allocations_payment",
                                  "idx_payment_waivers_item",
                                  "idx_payment_waivers_receipt",
                                  "idx_payments_challan",
                                  "idx_payments_credit",
                                  "idx_payments_date",
                                  "idx_payments_receipt",
                                  "idx_recurring_expenses_active",
                                  "idx_students_class",
                                  "idx_students_family",
                                  "idx_students_father_cnic",
                                  "idx_students_guardian_phone",
                                  "idx_students_status",
                                  "idx_term_charges_class",
                                  "idx_term_charges_term",
                                  "idx_terms_session",
                                  "idx_voided_receipts_receipt",
                                  "idx_voided_receipts_voided_at"};
    EXPECT_EQ(namesOf(database, QStringLiteral("index")), expected);
}

// The fresh database must hold exactly 29 active expense categories, whose sort_order counts up
// from 0 in id order. The app_settings and school_profile tables must be empty, which shows the
// migrations leave those tables unseeded.
TEST_F(SchemaTest, SeedsTheExpenseCategoriesInOrderAndNothingElse) {
    Statement read = database.prepare(
        QStringLiteral("SELECT name, sort_order, is_active FROM expense_categories ORDER BY id;"));
    QStringList names;
    int expectedOrder = 0;
    while (read.step()) {
        // expectedOrder starts at 0, so the first row by id must have sort_order 0, the second 1,
        // and so on. This ties the display order to the insertion order.
        EXPECT_EQ(read.integer(QStringLiteral("sort_order")), expectedOrder++);
        EXPECT_EQ(read.integer(QStringLiteral("is_active")), 1);
        names.append(read.text(QStringLiteral("name")));
    }
    // ASSERT rather than EXPECT stops the test here on a wrong count, before first(), at(8) or
    // last() could read past a shorter list.
    ASSERT_EQ(names.size(), 29);
    EXPECT_EQ(names.first(), QStringLiteral("Staff Salaries - Teaching"));
    EXPECT_EQ(names.at(8), QStringLiteral("Internet & Telephone"));
    EXPECT_EQ(names.last(), QStringLiteral("Miscellaneous/Petty Cash"));
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM app_settings;")), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM school_profile;")), 0);
}

// Inserts valid parent rows first, so a refusal below comes from the value being tested and not
// from a missing reference. The fresh tables give them ids 1: session 1, class 1 in session 1, and
// fee head 1.
TEST_F(SchemaTest, ConstraintsRefuseBadRows) {
    database.execute(QStringLiteral(
        "INSERT INTO sessions (name, start_date, end_date) VALUES ('2026-27', '2026-04-01', "
        "'2027-03-31');"));
    database.execute(
        QStringLiteral("INSERT INTO classes (name, session_id) VALUES ('Class 1', 1);"));
    database.execute(
        QStringLiteral("INSERT INTO fee_heads (name, kind) VALUES ('Tuition Fee', 'tuition');"));
    // Each statement must throw on its own. The values tried are a second school_profile id, zero
    // months, day 29 of the month, is_active 2, an unknown fee head kind, an unknown student
    // status, and deleting session 1 while class 1 still points at it.
    const char* refused[] = {
        "INSERT INTO school_profile (id, name) VALUES (2, 'School');",
        "INSERT INTO fee_head_class_months (fee_head_id, class_id, months) VALUES (1, 1, 0);",
        "INSERT INTO recurring_expenses (description, day_of_month) VALUES ('Rent', 29);",
        "INSERT INTO sessions (name, start_date, end_date, is_active) VALUES ('x', 'a', 'b', 2);",
        "INSERT INTO fee_heads (name, kind) VALUES ('Bus', 'weekly');",
        "DELETE FROM sessions WHERE id = 1;",  // still has a class
        "INSERT INTO students (gr_no, full_name, father_name, class_id, admission_date, status)"
        " VALUES ('1', 'A', 'B', 1, '2026-04-01', 'expelled');",
    };
    // EXPECT_THROW lets the loop go on after one statement is wrongly accepted, so a single run
    // reports every rule that no longer holds.
    for (const char* statement : refused) {
        EXPECT_THROW(database.execute(QString::fromUtf8(statement)), DatabaseException)
            << statement;
    }
}

// A fee head referenced from three places must be deletable. Its class_fees and sibling_tier_heads
// rows go with it, while the challan item that billed it stays, with fee_head_id set to NULL.
TEST_F(SchemaTest, DeletingAFeeHeadCascadesAndLeavesBilledItemsHeadless) {
    database.execute(QStringLiteral(
        "INSERT INTO sessions (name, start_date, end_date) VALUES ('2026-27', '2026-04-01', "
        "'2027-03-31');"));
    database.execute(QStringLiteral("INSERT INTO classes (name, session_id) VALUES ('1', 1);"));
    database.execute(QStringLiteral(
        "INSERT INTO fee_heads (name, kind, active_months) VALUES ('Heating', 'seasonal', 3);"));
    database.execute(QStringLiteral(
        "INSERT INTO students (gr_no, full_name, father_name, class_id, admission_date) VALUES "
        "('1', 'A', 'B', 1, '2026-04-01');"));
    // A challan for student 1 in session 1, period April 2026. The challan item inserted next
    // hangs off it, and it keeps student 1 referenced until the end of the test.
    database.execute(QStringLiteral(
        "INSERT INTO challans (challan_no, student_id, session_id, period_year, period_month, "
        "issue_date, due_date) VALUES ('C1', 1, 1, 2026, 4, '2026-04-01', '2026-04-10');"));
    database.execute(QStringLiteral(
        "INSERT INTO challan_items (challan_id, fee_head_id, description, amount) VALUES "
        "(1, 1, 'Heating', 500);"));
    database.execute(QStringLiteral(
        "INSERT INTO class_fees (class_id, fee_head_id, amount) VALUES (1, 1, 500);"));
    database.execute(QStringLiteral("INSERT INTO sibling_tier_heads (fee_head_id) VALUES (1);"));

    // This single delete has to set off both the cascading deletes and the set-to-NULL on
    // challan_items, as the three counts below check.
    database.execute(QStringLiteral("DELETE FROM fee_heads WHERE id = 1;"));
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM class_fees;")), 0);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM sibling_tier_heads;")), 0);
    EXPECT_EQ(database.scalar(
                  QStringLiteral("SELECT COUNT(*) FROM challan_items WHERE fee_head_id IS NULL;")),
              1);
    // Student 1 still has challan 1, so deleting the student is refused rather than cascading to
    // the student's billing history.
    EXPECT_THROW(database.execute(QStringLiteral("DELETE FROM students WHERE id = 1;")),
                 DatabaseException);
}

}  // namespace
}  // namespace nivora
