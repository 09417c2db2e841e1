/*
 * Turns table rows into comparable lines of text, so two snapshots can be checked for equality or
 * diffed. of() fixes the list of fee tables, withStudents() appends the students table, and
 * ofEveryTable() reads the table names from sqlite_master; all three end in ofTables(), which does
 * the reading. Skipped columns let a test ignore values it expects to change, such as timestamps.
 */
#include "support/fee_snapshot.h"

#include "core/database/statement.h"

namespace nivora::testing {

FeeSnapshot FeeSnapshot::of(Database& database, const QStringList& skipped) {
    // Built once, on the first call, and shared by every later call.
    static const QStringList tables = {QStringLiteral("challans"),
                                       QStringLiteral("challan_items"),
                                       QStringLiteral("challan_concessions"),
                                       QStringLiteral("challan_item_edits"),
                                       QStringLiteral("challan_adjustments"),
                                       QStringLiteral("payments"),
                                       QStringLiteral("payment_allocations"),
                                       QStringLiteral("payment_waivers"),
                                       QStringLiteral("advance_credits"),
                                       QStringLiteral("advance_refunds"),
                                       QStringLiteral("voided_receipts"),
                                       QStringLiteral("installment_plans"),
                                       QStringLiteral("installment_plan_items")};
    return ofTables(database, tables, skipped);
}

FeeSnapshot FeeSnapshot::withStudents(Database& database) {
    FeeSnapshot snapshot = of(database);
    // Student lines are appended after all the fee lines, and no columns are skipped for them.
    snapshot.rows += ofTables(database, {QStringLiteral("students")}).rows;
    return snapshot;
}

FeeSnapshot FeeSnapshot::ofTables(Database& database, const QStringList& tables,
                                  const QStringList& skipped) {
    FeeSnapshot snapshot;
    for (const QString& table : tables) {
        // The table name is joined into the SQL text rather than bound, since a name cannot be a
        // bound parameter; ORDER BY rowid keeps the order the same between two snapshots.
        Statement rows = database.prepare(QStringLiteral("SELECT * FROM ") + table +
                                          QStringLiteral(" ORDER BY rowid;"));
        while (rows.step()) {
            QStringList values;
            for (int column = 0; column < rows.columnCount(); ++column) {
                // A skipped column leaves the values but not the prefix, which always takes column
                // 0.
                if (skipped.contains(rows.columnName(column))) {
                    continue;
                }
                values << rows.columnName(column) + QLatin1Char('=') +
                              (rows.isNull(column) ? QStringLiteral("NULL") : rows.text(column));
            }
            // Column 0 is taken as the row's id, for example "payments#7: id=7, amount=...".
            snapshot.rows << table + QLatin1Char('#') + rows.text(0) + QStringLiteral(": ") +
                                 values.join(QStringLiteral(", "));
        }
    }
    return snapshot;
}

FeeSnapshot FeeSnapshot::ofEveryTable(Database& database, const QStringList& skipped) {
    QStringList tables;
    // Leaving out names that start with sqlite_ excludes SQLite's own tables, such as
    // sqlite_sequence.
    Statement names =
        database.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                        " AND name NOT LIKE 'sqlite_%' ORDER BY name;"));
    while (names.step()) {
        tables << names.text(0);
    }
    return ofTables(database, tables, skipped);
}

// Lines only in `before` are listed first, in their order, then lines only in `after`. The test is
// membership, so a line present in both lists a different number of times is not reported.
QStringList FeeSnapshot::differences(const QStringList& before, const QStringList& after) {
    QStringList lines;
    for (const QString& line : before) {
        if (!after.contains(line)) {
            lines << QStringLiteral("- ") + line;
        }
    }
    for (const QString& line : after) {
        if (!before.contains(line)) {
            lines << QStringLiteral("+ ") + line;
        }
    }
    return lines;
}

}  // namespace nivora::testing
