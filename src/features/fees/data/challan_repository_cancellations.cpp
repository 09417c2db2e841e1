/*
 * Cancels a challan, but only once a reason and an approver are given and nothing was paid or
 * discounted on it at the counter. cancelChallan makes those checks and snapshots the student
 * outside the write. Inside the transaction, _cancel reads the challan again, deletes the payments
 * drawn from advances, logs a cancelled adjustment carrying the lines as a JSON list, and deletes
 * the challan. The logged row keeps the challan number and billing month, which billing's
 * numbering counts and then steps past.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/security/verified_approval.h"
#include "core/utils/clock.h"
#include "features/fees/data/fee_store.h"
#include "core/database/write_in_transaction.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace nivora {

// Every refusal comes before the transaction opens, so a refused cancellation writes nothing.
// _cancel reads the challan again inside the write.
void ChallanRepository::cancelChallan(qint64 challanId, const QString& reason,
                                      const VerifiedApproval& approval) {
    // Trimmed so that a reason or name made only of spaces counts as empty.
    const QString why = reason.trimmed();
    const QString doneBy = approval.name().trimmed();
    if (why.isEmpty() || doneBy.isEmpty()) {
        refuse(QStringLiteral("Say why the challan is being cancelled, and who approved it."));
    }
    const std::optional<Challan> challan = byId(challanId);
    if (!challan) {
        refuse(QStringLiteral("That challan no longer exists."));
    }
    const LeavingChallan sums = _leavingChallan(*challan);
    // Only cash, meaning payments with no credit, blocks a cancellation. Money drawn from advances
    // is given back by _cancel instead.
    if (sums.cash != Money()) {
        refuse(_paidOverCounter(sums));
    }
    if (const std::optional<QString> discounted = _discountedOverCounter(*challan)) {
        refuse(*discounted);
    }
    // The log keeps the student's name, grNo and class as they stand now, so they are read before
    // the write.
    const StudentSnapshot snapshot = _studentSnapshot(challan->studentId);
    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not cancel this challan: "),
        [&] { _cancel(challanId, snapshot, why, doneBy, approval.approverId()); });
}

// Sums in one row: payments without a credit as cash, payments with a credit as drawn, and waivers
// on the challan's lines as discounted. COALESCE makes each of them 0 when there are none. An
// aggregate with no GROUP BY yields one row, so the single step always has data.
LeavingChallan ChallanRepository::_leavingChallan(const Challan& challan) const {
    Statement& sums = m_database.cached(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN credit_id IS NULL THEN amount END), 0),"
                       " COALESCE(SUM(CASE WHEN credit_id IS NOT NULL THEN amount END), 0),"
                       " (SELECT COALESCE(SUM(w.amount), 0) FROM payment_waivers w"
                       " JOIN challan_items i ON i.id = w.challan_item_id"
                       " WHERE i.challan_id = ?)"
                       " FROM payments WHERE challan_id = ?;"));
    sums.bindAll(challan.id, challan.id);
    sums.step();
    LeavingChallan leaving{.challan = challan,
                           .cash = Money(sums.integer(0)),
                           .drawn = Money(sums.integer(1)),
                           .discounted = Money(sums.integer(2))};
    sums.reset();
    return leaving;
}

QString ChallanRepository::_paidOverCounter(const LeavingChallan& challan) {
    return challan.challan.challanNo + QStringLiteral(" has ") + challan.cash.format() +
           QStringLiteral(
               " paid on it over the counter. Void that receipt first if it was a "
               "mistake, or keep the challan.");
}

// Lists each receipt that waived money off this challan's lines, ordered by its first waiver, with
// their combined total. Returns nothing when there are none.
std::optional<QString> ChallanRepository::_discountedOverCounter(const Challan& challan) const {
    // The counter discounts go with the challan's lines, and a receipt that gave nothing
    // else would be left without a row or a void, its number free to be issued again.
    Statement& given = m_database.cached(
        QStringLiteral("SELECT w.receipt_no, SUM(w.amount) FROM payment_waivers w"
                       " JOIN challan_items i ON i.id = w.challan_item_id"
                       " WHERE i.challan_id = ? GROUP BY w.receipt_no ORDER BY MIN(w.id);"));
    given.bindAll(challan.id);
    QStringList receipts;
    Money total;
    while (given.step()) {
        receipts << given.text(0);
        total += Money(given.integer(1));
    }
    given.reset();
    if (receipts.isEmpty()) {
        return std::nullopt;
    }
    // Picks singular or plural wording for the closing instruction.
    const bool one = receipts.size() == 1;
    return challan.challanNo + QStringLiteral(" has ") + total.format() +
           QStringLiteral(" given off it at the counter on ") + receiptsNamed(receipts) +
           (one ? QStringLiteral(". Void that receipt first if it was a mistake, or keep the "
                                 "challan.")
                : QStringLiteral(". Void those receipts first if they were a mistake, or keep "
                                 "the challan."));
}

ChallanRepository::StudentSnapshot ChallanRepository::_studentSnapshot(qint64 studentId) const {
    Statement& student = m_database.cached(
        QStringLiteral("SELECT s.full_name, s.gr_no, k.name, k.section FROM students s"
                       " JOIN classes k ON k.id = s.class_id WHERE s.id = ?;"));
    student.bindAll(studentId);
    // Reset before refusing, so the cached statement is left ready for its next use.
    if (!student.step()) {
        student.reset();
        refuse(QStringLiteral("That student no longer exists."));
    }
    // The class is stored as its name and section joined by a dash.
    StudentSnapshot snapshot{
        .className = student.text(2) + QStringLiteral(" - ") + student.text(3),
        .grNo = student.text(1),
        .name = student.text(0),
    };
    student.reset();
    return snapshot;
}

// The challan and its lines are read before anything is deleted, because the log needs them and
// they cannot be read back once the row is gone.
void ChallanRepository::_cancel(qint64 challanId, const StudentSnapshot& snapshot,
                                const QString& reason, const QString& doneBy,
                                std::optional<qint64> approverId) {
    Statement& row =
        m_database.cached(QStringLiteral("SELECT * FROM challan_balances WHERE id = ?;"));
    row.bindAll(challanId);
    if (!row.step()) {
        row.reset();
        refuse(QStringLiteral("That challan no longer exists."));
    }
    const Challan challan = _challan(row);
    row.reset();

    QStringList detail;
    for (const ChallanItem& item : _items(challanId)) {
        // Each line is recorded as its description and its amount less its concession.
        detail << item.description + QStringLiteral("  \u00b7  ") +
                      (item.amount - item.concession).format();
    }
    // Nothing paid or discounted over the counter is left here: the callers refuse both, so
    // the cascades below take no receipt's rows. Deleting what was drawn from the advances
    // gives that money back to them.
    m_database
        .cached(QStringLiteral("DELETE FROM payments WHERE challan_id = ?"
                               " AND credit_id IS NOT NULL;"))
        .bindAll(challanId)
        .run();
    // The logged amount is the challan's net payable, and it is written before the challan row is
    // deleted.
    _logAdjustment(QStringLiteral("cancelled"), challan, challan.netPayable, detail, snapshot,
                   reason, doneBy, approverId);
    m_database.cached(QStringLiteral("DELETE FROM challans WHERE id = ?;"))
        .bindAll(challanId)
        .run();
}

void ChallanRepository::_logAdjustment(const QString& kind, const Challan& challan, Money amount,
                                       const QStringList& detail, const StudentSnapshot& snapshot,
                                       const QString& reason, const QString& doneBy,
                                       std::optional<qint64> approverId) {
    // detail goes in as a compact JSON array of the line strings, and done_at takes the clock's
    // stamp at the moment of insert.
    Statement& insert = m_database.cached(QStringLiteral(
        "INSERT INTO challan_adjustments (kind, challan_no, student_id, student_name, gr_no,"
        " class_name, period_year, period_month, amount, detail, reason, done_by, approver_id,"
        " done_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"));
    insert.bindAll(
        kind, challan.challanNo, challan.studentId, snapshot.name, snapshot.grNo,
        snapshot.className, challan.periodYear, challan.periodMonth, amount.paisa(),
        QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(detail)).toJson(QJsonDocument::Compact)),
        reason, doneBy, approverId, Fmt::stamp(m_clock));
    insert.run();
}

}  // namespace nivora
