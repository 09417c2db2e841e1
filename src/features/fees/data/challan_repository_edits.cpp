/*
 * Adds, re-prices and removes the hand-entered charge lines of a challan, and keeps the challan's
 * totals and an edit log in step with them. Each public method checks its input first, reading the
 * line through _chargeLine or the owning student through _studentIdOf. It then does all its writes
 * inside one writeInTransaction, so a refusal or a failed write leaves nothing half-done. Inside,
 * the line row is written first, then _moveChallanTotals shifts the challan's gross, concession
 * and net by matching amounts, and _logEdit records the old and new amounts. A new charge picks up
 * the student's standing percentage concessions, and a rise in what is owed lets held advances be
 * drawn down at once.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/utils/clock.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/domain/challan_builder.h"
#include "features/fees/domain/fee_write_exception.h"

namespace nivora {

// The figures of one line as challan_item_balances reports them, used to check an edit or removal
// and to reverse the line's share of the challan totals.
struct ChallanRepository::ChargeLine {
    qint64 challanId = 0;
    QString description;
    Money amount;
    // Discount already on the line. Together with paid it sets the floor an edited amount cannot
    // go below.
    Money concession;
    // Money already allocated to the line from payments. Any amount above zero blocks removal.
    Money paid;
};

namespace {

// The late fee's line is the payment screen's alone, whatever the case or blanks of a text.
bool isFineName(const QString& text) {
    return text.trimmed().toLower() == lateFeeDescription().toLower();
}

// Used by editCharge and removeCharge, which go on only if it returns. The fine line is added and
// settled by the payment code, not here.
void guardFineLine(const QString& description) {
    if (isFineName(description)) {
        refuse(QStringLiteral("A late fine is added and cleared by the payment screen, not here."));
    }
}

// Trimmed, and nothing when nothing is left.
std::optional<QString> trimmedOrNothing(const std::optional<QString>& text) {
    // An absent, empty or whitespace-only text becomes nullopt, so the edit log stores NULL rather
    // than an empty reason or name.
    if (!text || text->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text->trimmed();
}

}  // namespace

// Adds a new line to an existing challan. Its percentage concession is worked out before the
// transaction, and its figures and log entry are written inside it.
void ChallanRepository::addCharge(const NewCharge& charge) {
    const QString description = charge.description.trimmed();
    if (description.isEmpty()) {
        refuse(QStringLiteral("Give the charge a description."));
    }
    // Money(1) is the smallest positive amount, so zero and negative charges are both refused.
    if (charge.amount < Money(1)) {
        refuse(QStringLiteral("A charge has to be more than zero."));
    }
    // The check runs on the trimmed text, so padding the late fee's name with spaces or changing
    // its case does not get past it.
    if (isFineName(description)) {
        refuse(
            QStringLiteral("\"Late fee\" is the name the app gives a late fine. Give this "
                           "charge a different description."));
    }
    // _studentIdOf refuses if the challan is gone, so the concession lookup below always has a
    // real student.
    const qint64 studentId = _studentIdOf(charge.challanId);
    // The returned item carries the concession and the shares the builder worked out for this
    // amount alone.
    const ChallanItem line =
        _standingConcessionOn(charge.challanId, studentId, charge.feeHeadId, charge.amount);

    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not add the charge: "), [&] {
            const QString stamp = Fmt::stamp(m_clock);
            m_database
                .cached(QStringLiteral("INSERT INTO challan_items (challan_id, fee_head_id,"
                                       " description, amount, concession) VALUES (?, ?, ?, ?, ?);"))
                .bindAll(charge.challanId, charge.feeHeadId, description, charge.amount.paisa(),
                         line.concession.paisa())
                .run();
            // The new row's id links its concession shares and its log entry to the line.
            const qint64 lineId = m_database.lastInsertRowId();
            _writeShares(lineId, line.shares);
            // Gross rises by the full amount and concession by the line's discount, so net rises
            // by the difference. If the builder gives 100 off a charge of 1000, net rises by 900.
            _moveChallanTotals(charge.challanId, charge.amount, line.concession, Money(), stamp);
            // The old amount is zero because the line did not exist before.
            _logEdit(charge.challanId, lineId, description, ChargeEdit::added, Money(),
                     charge.amount, charge.reason, charge.addedBy, stamp);
            // Money held for the student goes to the grown challan, or an older open one, at
            // once.
            _drawDownAdvances(studentId);
        });
}

// Sets a line to a new amount, refusing to go below what has been paid or discounted on it, and
// leaves the line's concession as it is.
void ChallanRepository::editCharge(qint64 lineId, Money newAmount) {
    if (newAmount.isNegative()) {
        refuse(QStringLiteral("A charge cannot be negative."));
    }
    const ChargeLine line = _chargeLine(lineId);
    guardFineLine(line.description);
    // With 300 paid and 200 discounted, settled is 500. A new amount of 400 is refused, and 500 is
    // accepted and leaves the line owing nothing.
    const Money settled = line.paid + line.concession;
    if (newAmount < settled) {
        refuse(settled.format() +
               QStringLiteral(" has already been paid or waived against this charge, so it "
                              "cannot be billed at less than that. Record a refund first if "
                              "the money really has to come back."));
    }
    // An unchanged amount returns before the transaction, so no log entry is written.
    if (newAmount == line.amount) {
        return;
    }
    // Signed difference. Going from 1200 to 900 gives -300, so gross and net both fall by 300.
    const Money delta = newAmount - line.amount;
    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not change the charge: "), [&] {
            const QString stamp = Fmt::stamp(m_clock);
            m_database.cached(QStringLiteral("UPDATE challan_items SET amount = ? WHERE id = ?;"))
                .bindAll(newAmount.paisa(), lineId)
                .run();
            // The line's discounts stay as they were; a percentage is not worked out again.
            _moveChallanTotals(line.challanId, delta, Money(), Money(), stamp);
            _logEdit(line.challanId, lineId, line.description, ChargeEdit::changed, line.amount,
                     newAmount, std::nullopt, std::nullopt, stamp);
            // Only a rise can leave new balance for held advances to cover.
            if (delta > Money()) {
                _drawDownAdvances(_studentIdOf(line.challanId));
            }
        });
}

// Deletes a line that has no payment on it and reverses its share of the challan totals. Counter
// discounts alone do not block removal, unless a receipt would be left holding nothing.
void ChallanRepository::removeCharge(qint64 lineId, const std::optional<QString>& removedBy,
                                     const std::optional<QString>& reason) {
    const ChargeLine line = _chargeLine(lineId);
    guardFineLine(line.description);
    // Any payment on the line blocks removal. Discounts alone are handled by the receipt check
    // below.
    if (line.paid > Money()) {
        refuse(
            QStringLiteral("Money has already been paid against this charge, so it cannot be "
                           "removed. Lower the amount instead, or delete the payment first."));
    }
    // The line's counter discounts go with it; a receipt that holds nothing else would be left
    // without a row or a void, and its number free to be issued again. Rows an archive holds
    // of the same receipt keep it, as they did before the archive took them.
    Statement only = m_database.prepare(QStringLiteral(
        "SELECT w.receipt_no, SUM(w.amount) FROM payment_waivers w WHERE w.challan_item_id = ?"
        " AND NOT EXISTS (SELECT 1 FROM payment_waivers o WHERE o.receipt_no = w.receipt_no"
        " AND o.challan_item_id <> w.challan_item_id)"
        " AND NOT EXISTS (SELECT 1 FROM payments p WHERE p.receipt_no = w.receipt_no)"
        " AND NOT EXISTS (SELECT 1 FROM advance_credits c WHERE c.receipt_no = w.receipt_no)"
        " AND NOT EXISTS (SELECT 1 FROM archived_receipts a WHERE a.receipt_no = w.receipt_no"
        " AND a.paid_on = w.given_on)"
        " GROUP BY w.receipt_no ORDER BY MIN(w.id);"));
    // The query returns one row per receipt whose counter discounts touch only this line and which
    // has no payment, advance credit, or archived copy of the same date. Each row carries the
    // receipt's total discount, in order of its first discount.
    only.bindAll(lineId);
    QStringList receipts;
    Money given;
    // The totals of all such receipts are added into one figure for the refusal message.
    while (only.step()) {
        receipts << only.text(0);
        given += Money(only.integer(1));
    }
    if (!receipts.isEmpty()) {
        refuse(given.format() +
               QStringLiteral(" given off this charge at the counter is all that ") +
               receiptsNamed(receipts) +
               (receipts.size() == 1
                    ? QStringLiteral(" holds, so removing the charge would lose the receipt. "
                                     "Void that receipt first if it was a mistake, or keep the "
                                     "charge.")
                    : QStringLiteral(" hold, so removing the charge would lose them. Void those "
                                     "receipts first if they were a mistake, or keep the "
                                     "charge.")));
    }
    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not remove the charge: "), [&] {
            const QString stamp = Fmt::stamp(m_clock);
            // Its discount shares and the discounts given on it at the counter go with it.
            m_database.cached(QStringLiteral("DELETE FROM challan_items WHERE id = ?;"))
                .bindAll(lineId)
                .run();
            // Reverses both the full amount and the discount, so net falls by amount minus
            // concession. A line of 1000 with 100 off takes 900 off net.
            _moveChallanTotals(line.challanId, -line.amount, -line.concession, Money(), stamp);
            // There is no line id to log because the row is gone, and the new amount is zero.
            _logEdit(line.challanId, std::nullopt, line.description, ChargeEdit::removed,
                     line.amount, Money(), reason, removedBy, stamp);
        });
}

// Reads one line through the balances view, which supplies the paid figure. It refuses when the id
// has no row, so callers never see an empty line.
ChallanRepository::ChargeLine ChallanRepository::_chargeLine(qint64 lineId) const {
    Statement row =
        m_database.prepare(QStringLiteral("SELECT challan_id, description, amount, concession, paid"
                                          " FROM challan_item_balances WHERE id = ?;"));
    row.bindAll(lineId);
    if (!row.step()) {
        refuse(QStringLiteral("That charge no longer exists."));
    }
    return ChargeLine{.challanId = row.integer(0),
                      .description = row.text(1),
                      .amount = Money(row.integer(2)),
                      .concession = Money(row.integer(3)),
                      .paid = Money(row.integer(4))};
}

// Refuses when the challan id has no row, so every caller gets a real student id.
qint64 ChallanRepository::_studentIdOf(qint64 challanId) const {
    Statement row =
        m_database.prepare(QStringLiteral("SELECT student_id FROM challans WHERE id = ?;"));
    row.bindAll(challanId);
    if (!row.step()) {
        refuse(QStringLiteral("That challan no longer exists."));
    }
    return row.integer(0);
}

// Runs the builder's concession logic over a single new item, counting only the student's
// percentage concessions active on the challan's issue date. The one item it returns carries the
// concession and its shares.
ChallanItem ChallanRepository::_standingConcessionOn(qint64 challanId, qint64 studentId,
                                                     std::optional<qint64> feeHeadId,
                                                     Money amount) const {
    // The challan's issue date, not today, decides which concessions count as active.
    const QDate issueDate = *Fmt::parseIso(m_database.scalarText(
        QStringLiteral("SELECT issue_date FROM challans WHERE id = ?;"), challanId));
    // Fixed amounts are worked out per month over the lines billed, so only percentages come
    // off a charge added later.
    StudentConcessions percentages;
    for (const Concession& concession :
         ConcessionRepository(m_database, m_clock).activeFor(studentId, issueDate).list) {
        if (concession.kind == ConcessionKind::percent) {
            percentages.list.append(concession);
        }
    }
    const ChallanItem line{.challanId = challanId, .feeHeadId = feeHeadId, .amount = amount};
    return ChallanBuilder::applyConcessions({line}, percentages, issueDate).constFirst();
}

// Writes one log row per add, change or removal, with both amounts in paisa. The reason and the
// name are trimmed, and stored as NULL when blank.
void ChallanRepository::_logEdit(qint64 challanId, std::optional<qint64> lineId,
                                 const QString& description, ChargeEdit action, Money oldAmount,
                                 Money newAmount, const std::optional<QString>& reason,
                                 const std::optional<QString>& changedBy, const QString& stamp) {
    m_database
        .cached(QStringLiteral("INSERT INTO challan_item_edits (challan_id, challan_item_id,"
                               " description, action, old_amount, new_amount, reason,"
                               " changed_by, changed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);"))
        .bindAll(challanId, lineId, description, action.dbValue(), oldAmount.paisa(),
                 newAmount.paisa(), trimmedOrNothing(reason), trimmedOrNothing(changedBy), stamp)
        .run();
}

}  // namespace nivora
