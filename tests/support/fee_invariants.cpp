/*
 * Checks the fee tables against a fixed list of rules, each a SQL query that returns one row per
 * breach. breaches() runs the rules in order, then, when issued numbers are given, binds them as
 * one JSON array to the vanished-receipt query. collect() turns each returned row into one
 * sentence, so a failure names the rule and every column of the offending row. expectHeld() wraps
 * this in a non-fatal test expectation that lists every breach at once.
 */
#include "support/fee_invariants.h"

#include "core/database/statement.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace nivora::testing {

namespace {

// Each rule is a query whose rows are its breaches, every column joined into one sentence
// after the rule's name.
struct Rule {
    // Printed before every breach this rule finds.
    const char* name;
    // A query whose every row is a breach; its column names label the values in the message.
    const char* sql;
};

// Breaches are reported in this order. Some edge cases: a payment with no allocations counts as
// allocated 0 through COALESCE, and a challan with no lines survives the LEFT JOIN with sums of 0.
// In the void check, two void rows for one receipt and one student give COUNT(DISTINCT student_id)
// = 1 < COUNT(*) = 2, so that is a breach.
const Rule rules[] = {
    {"payment amount differs from its allocations",
     "SELECT p.id, p.amount, COALESCE((SELECT SUM(a.amount) FROM payment_allocations a"
     " WHERE a.payment_id = p.id), 0) AS allocated FROM payments p"
     " WHERE p.amount <> allocated;"},
    {"line paid beyond its net, or with a negative concession",
     "SELECT id, description, amount, concession, paid FROM challan_item_balances"
     " WHERE paid > amount - concession OR concession < 0;"},
    {"challan totals differ from its lines",
     "SELECT c.id, c.gross_total, c.concession_total, c.fine, c.net_payable,"
     " COALESCE(SUM(i.amount), 0) AS lines_gross,"
     " COALESCE(SUM(i.concession), 0) AS lines_concession,"
     " COALESCE(SUM(CASE WHEN i.description = 'Late fee' THEN i.amount END), 0) AS lines_fine"
     " FROM challans c LEFT JOIN challan_items i ON i.challan_id = c.id GROUP BY c.id"
     " HAVING c.gross_total <> lines_gross OR c.concession_total <> lines_concession"
     " OR c.fine <> lines_fine OR c.net_payable <> c.gross_total - c.concession_total;"},
    {"advance remaining is wrong or negative",
     "SELECT b.id, b.amount, b.remaining,"
     " b.amount - COALESCE((SELECT SUM(p.amount) FROM payments p WHERE p.credit_id = b.id), 0)"
     " - COALESCE((SELECT SUM(r.amount) FROM advance_refunds r WHERE r.credit_id = b.id), 0)"
     " AS expected FROM advance_balances b WHERE b.remaining <> expected OR b.remaining < 0;"},
    {"challan number used twice",
     "SELECT challan_no, COUNT(*) FROM (SELECT challan_no FROM challans UNION ALL"
     " SELECT challan_no FROM challan_adjustments WHERE kind = 'cancelled')"
     " GROUP BY challan_no HAVING COUNT(*) > 1;"},
    {"receipt number on rows of different dates",
     "SELECT receipt_no, GROUP_CONCAT(DISTINCT day) FROM ("
     " SELECT receipt_no, paid_on AS day FROM payments WHERE receipt_no IS NOT NULL"
     " UNION ALL SELECT receipt_no, received_on FROM advance_credits"
     "  WHERE receipt_no IS NOT NULL"
     " UNION ALL SELECT receipt_no, given_on FROM payment_waivers)"
     " GROUP BY receipt_no HAVING COUNT(DISTINCT day) > 1;"},
    {"voided receipt number on a live row",
     "SELECT DISTINCT v.receipt_no FROM voided_receipts v WHERE v.receipt_no IN ("
     " SELECT receipt_no FROM payments UNION SELECT receipt_no FROM advance_credits"
     " UNION SELECT receipt_no FROM payment_waivers);"},
    {"receipt number voided twice",
     "SELECT receipt_no, COUNT(*) FROM voided_receipts WHERE receipt_no IS NOT NULL"
     " GROUP BY receipt_no HAVING COUNT(DISTINCT paid_on) > 1 OR COUNT(DISTINCT voided_at) > 1"
     " OR COUNT(DISTINCT student_id) < COUNT(*);"},
};

// The numbers given out, as one JSON array bound to the query, are each looked for among the
// rows a receipt can have and the log of voids.
const Rule vanishedReceipts{
    "issued receipt number has neither rows nor a void",
    "SELECT DISTINCT value AS receipt_no FROM json_each(?) WHERE value NOT IN ("
    " SELECT receipt_no FROM payments WHERE receipt_no IS NOT NULL"
    " UNION SELECT receipt_no FROM payment_waivers"
    " UNION SELECT receipt_no FROM advance_credits WHERE receipt_no IS NOT NULL"
    " UNION SELECT receipt_no FROM voided_receipts WHERE receipt_no IS NOT NULL);"};

// One sentence per row of the statement, every column named, after the rule's name.
void collect(const Rule& rule, Statement& rows, QStringList& found) {
    // Steps until the statement has no more rows; a rule that holds adds nothing.
    while (rows.step()) {
        QStringList values;
        // Every column is named, so a breach shows, for example, "allocated=" beside "amount="
        // without needing the query to read it.
        for (int column = 0; column < rows.columnCount(); ++column) {
            values << rows.columnName(column) + QLatin1Char('=') +
                          (rows.isNull(column) ? QStringLiteral("NULL") : rows.text(column));
        }
        // One line per row, such as "challan number used twice: challan_no=QV-2505-0001,
        // COUNT(*)=2".
        found << QString::fromUtf8(rule.name) + QStringLiteral(": ") +
                     values.join(QStringLiteral(", "));
    }
}

}  // namespace

// Every rule runs, even after earlier ones find breaches, so a single call reports all of them.
QStringList FeeInvariants::breaches(Database& database, const QStringList& issued) {
    QStringList found;
    for (const Rule& rule : rules) {
        Statement rows = database.prepare(QString::fromUtf8(rule.sql));
        collect(rule, rows, found);
    }
    // With no numbers there is nothing to look for, so the query is not prepared at all.
    if (!issued.isEmpty()) {
        Statement rows = database.prepare(QString::fromUtf8(vanishedReceipts.sql));
        // A compact array such as ["R-1","R-2"] fills the single ?, and json_each yields one value
        // per element.
        rows.bindAll(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(issued)).toJson(QJsonDocument::Compact)));
        collect(vanishedReceipts, rows, found);
    }
    return found;
}

void FeeInvariants::expectHeld(Database& database, const QStringList& issued) {
    const QStringList found = breaches(database, issued);
    // Each breach goes on its own line of the failure message.
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

}  // namespace nivora::testing
