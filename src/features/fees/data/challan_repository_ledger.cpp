/*
 * Reads a student's charge lines and the log of edits to them, both grouped by challan id for a
 * ledger view. Lines come in id order, and edits come newest first, with the id breaking ties
 * between edits made at the same time. A challan with no lines or no edits has no entry in the
 * returned hash.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"

namespace nivora {

QHash<qint64, QList<ChallanItem>> ChallanRepository::itemsForStudent(qint64 studentId) const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT i.* FROM challan_item_balances i"
                                          " JOIN challans c ON c.id = i.challan_id"
                                          " WHERE c.student_id = ? ORDER BY i.id;"));
    rows.bindAll(studentId);
    QHash<qint64, QList<ChallanItem>> items;
    while (rows.step()) {
        const ChallanItem item = _item(rows);
        items[item.challanId].append(item);
    }
    return items;
}

QHash<qint64, QList<ChallanItemEdit>> ChallanRepository::chargeEditsForStudent(
    qint64 studentId) const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT e.* FROM challan_item_edits e"
                       " JOIN challans c ON c.id = e.challan_id"
                       " WHERE c.student_id = ? ORDER BY e.changed_at DESC, e.id DESC;"));
    rows.bindAll(studentId);
    QHash<qint64, QList<ChallanItemEdit>> edits;
    while (rows.step()) {
        // Edits are grouped by their challan_id column, so a removed line's edits still appear
        // under its challan.
        edits[rows.integer(QStringLiteral("challan_id"))].append(_edit(rows));
    }
    return edits;
}

}  // namespace nivora
