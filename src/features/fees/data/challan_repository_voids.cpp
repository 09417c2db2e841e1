/*
 * Voids a receipt by deleting its discounts, payments and advances for the student and for every
 * student sharing it. It also undoes the discounts' concessions, drops late fees that no longer
 * have support, and writes one voided_receipts row per student. voidReceipt makes every check
 * before writing: the reason, the approver name, whether the receipt still exists, whether part of
 * it is archived, and whether any of its advance has been refunded. Then, inside one transaction,
 * it calls _voidWithin for each student, so either every share of the receipt goes or none does.
 * archivedPartOf returns the refusal text when an archive holds, or may hold, part of the receipt.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/archive_doubt.h"
#include "core/database/archived_receipts.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/security/verified_approval.h"
#include "core/utils/clock.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/data/receipt_rows.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace nivora {

namespace {

// Collects the id field of any row type that has one.
template <typename Row>
QList<qint64> idsOf(const QList<Row>& rows) {
    QList<qint64> ids;
    for (const Row& row : rows) {
        ids.append(row.id);
    }
    return ids;
}

}  // namespace

void ChallanRepository::voidReceipt(qint64 studentId, const ReceiptRef& receipt,
                                    const QString& reason, const VerifiedApproval& approval) {
    const QString why = reason.trimmed();
    const QString voidedBy = approval.name().trimmed();
    if (why.isEmpty()) {
        refuse(QStringLiteral("Say why this receipt is being voided."));
    }
    if (voidedBy.isEmpty()) {
        refuse(QStringLiteral("Say who is voiding this receipt."));
    }
    // Only the caller's own rows are checked here. Siblings with no rows are skipped later inside
    // _voidWithin.
    if (_rowsOf(studentId, receipt).isEmpty()) {
        refuse(QStringLiteral("That receipt no longer exists. It may have been voided already."));
    }
    // Voiding only the live part would leave the rest of the money counted in reports of the
    // day it was received, for a receipt the office sees as voided.
    if (const std::optional<QString> archived = archivedPartOf(studentId, receipt)) {
        refuse(*archived);
    }
    // The caller comes first, followed by every other student found under the same number and
    // date.
    QList<qint64> students{studentId};
    students += _sharedWith(studentId, receipt);

    // Deleting an advance would take its refunds with it, as if the money handed back had
    // never left the school.
    QList<qint64> creditIds;
    // Gathers the advance credits of every sharing student, since a refund against any one of them
    // blocks the whole void.
    for (const qint64 student : students) {
        creditIds += idsOf(_rowsOf(student, receipt).advances);
    }
    if (!creditIds.isEmpty()) {
        Statement refunds =
            m_database.prepare(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM advance_refunds"
                                              " WHERE credit_id IN (") +
                               placeholders(creditIds.size()) + QStringLiteral(");"));
        bindIds(refunds, creditIds);
        // The aggregate with COALESCE always returns exactly one row, so a single step reads the
        // sum.
        refunds.step();
        const Money refunded(refunds.integer(0));
        if (refunded > Money()) {
            refuse(refunded.format() +
                   QStringLiteral(" of the advance taken on this receipt has already been "
                                  "refunded. Reverse that refund first, then void the receipt."));
        }
    }

    writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not void this receipt: "), [&] {
            // Taken once, so every student's void row and total update share the same time stamp.
            const QString stamp = Fmt::stamp(m_clock);
            for (const qint64 student : students) {
                _voidWithin(student, receipt, approval.approverId(), voidedBy, why, stamp);
            }
        });
}

std::optional<QString> ChallanRepository::archivedPartOf(qint64 studentId,
                                                         const ReceiptRef& receipt) const {
    // A payment entered without a number is one row, wholly live or wholly archived.
    if (!receipt.receiptNo) {
        return std::nullopt;
    }
    const ReceiptRows rows = _rowsOf(studentId, receipt);
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // The header date from _summarize is the one used to find this receipt's archived parts.
    const QDate date = _summarize(receipt, rows).date;
    const QStringList sessions =
        ArchivedReceipts::sessionsHolding(m_database, *receipt.receiptNo, date);
    if (sessions.isEmpty()) {
        // An archive whose file has not been read may hold the rest of it just the same.
        if (const std::optional<ArchiveDoubt> doubt = ArchiveDoubt::datedFrom(m_database, date)) {
            return QStringLiteral("Receipt %1 cannot be voided yet: part of it may be kept in the "
                                  "archive of the session %2, and ")
                       .arg(*receipt.receiptNo, doubt->name) +
                   doubt->unreadFile();
        }
        return std::nullopt;
    }
    // Says "session" or "sessions" according to how many archived sessions hold the receipt.
    return QStringLiteral(
               "Part of receipt %1 is kept in the archive of the %2 %3, which is "
               "never changed, so this receipt cannot be voided.")
        .arg(*receipt.receiptNo,
             sessions.size() == 1 ? QStringLiteral("session") : QStringLiteral("sessions"),
             namesJoined(sessions));
}

void ChallanRepository::_voidWithin(qint64 studentId, const ReceiptRef& receipt,
                                    std::optional<qint64> approverId, const QString& voidedBy,
                                    const QString& reason, const QString& stamp) {
    const ReceiptRows rows = _rowsOf(studentId, receipt);
    // A student with no rows left under this receipt is skipped, and no void row is written for
    // them.
    if (rows.isEmpty()) {
        return;
    }
    // Built before anything is deleted, because the void row records this summary and its lines.
    const ReceiptSummary summary = _summarize(receipt, rows);
    const StudentSnapshot student = _studentSnapshot(studentId);

    // Records every challan this receipt paid or discounted, so late fees can be checked once the
    // rows are gone.
    QList<qint64> touched;
    for (const ReceiptRows::Payment& payment : rows.payments) {
        appendOnce(touched, payment.challanId);
    }
    QHash<qint64, Money> givenBack;
    for (const ReceiptRows::Waiver& waiver : rows.waivers) {
        appendOnce(touched, waiver.challanId);
        // Lowers each item's concession by the discount given on this receipt. The per-challan
        // sums then go to _moveChallanTotals as a negated second money argument.
        Statement& lower = m_database.cached(
            QStringLiteral("UPDATE challan_items SET concession = concession - ? WHERE id = ?;"));
        lower.bindAll(waiver.amount.paisa(), waiver.itemId);
        lower.run();
        givenBack[waiver.challanId] += waiver.amount;
    }
    for (auto challan = givenBack.cbegin(); challan != givenBack.cend(); ++challan) {
        _moveChallanTotals(challan.key(), Money(), -challan.value(), Money(), stamp);
    }

    // Drawn payments are part of rows.payments, so they are deleted along with the advance they
    // came from.
    _deleteIds(QStringLiteral("payment_waivers"), idsOf(rows.waivers));
    _deleteIds(QStringLiteral("payments"), idsOf(rows.payments));
    _deleteIds(QStringLiteral("advance_credits"), idsOf(rows.advances));
    // Runs after the deletions, so the checks see only the rows that remain.
    for (const qint64 challanId : touched) {
        _dropFineIfUnpaidFor(challanId, stamp);
    }

    QJsonArray detail;
    for (const QString& line : summary.lines) {
        detail.append(line);
    }
    Statement& insertVoid = m_database.cached(QStringLiteral(
        "INSERT INTO voided_receipts (receipt_no, student_id, student_name, gr_no, class_name,"
        " paid_on, entered_at, method, amount, discounts, detail, reason, voided_by, voided_at,"
        " approver_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"));
    // receipt_no is null for an unnumbered payment. method becomes an empty string when no cash
    // payment or advance supplied one, as on a receipt holding only discounts.
    insertVoid.bindAll(
        receipt.receiptNo, studentId, student.name, student.grNo, student.className,
        Fmt::iso(summary.date),
        summary.createdAt ? std::optional<QString>(Fmt::stamp(*summary.createdAt)) : std::nullopt,
        summary.method ? summary.method->dbValue() : QStringLiteral(""), summary.amount.paisa(),
        summary.discounts.paisa(),
        QString::fromUtf8(QJsonDocument(detail).toJson(QJsonDocument::Compact)), reason, voidedBy,
        stamp, approverId);
    insertVoid.run();
}

// Keeps the late fee while any payment at all remains on the challan, or while any discount or
// allocation still sits on its late fee line. Otherwise it removes the late fee lines and takes
// them out of the challan totals.
void ChallanRepository::_dropFineIfUnpaidFor(qint64 challanId, const QString& stamp) {
    // A late fee stands while some payment, of any receipt, remains on its challan, and while
    // another receipt's money or counter discount is on it: deleting the line would take that
    // receipt's rows with it, and a receipt left without rows or a void frees its number.
    if (keptScalar(m_database,
                   QStringLiteral(
                       "SELECT EXISTS (SELECT 1 FROM payments WHERE challan_id = ?)"
                       " OR EXISTS (SELECT 1 FROM challan_items i JOIN payment_waivers w"
                       " ON w.challan_item_id = i.id WHERE i.challan_id = ? AND i.description = ?)"
                       " OR EXISTS (SELECT 1 FROM challan_items i JOIN payment_allocations a"
                       " ON a.challan_item_id = i.id WHERE i.challan_id = ?"
                       " AND i.description = ?);"),
                   challanId, challanId, lateFeeDescription(), challanId,
                   lateFeeDescription()) != 0) {
        return;
    }
    Statement& fine = m_database.cached(
        QStringLiteral("SELECT COALESCE(SUM(amount), 0), COALESCE(SUM(concession), 0)"
                       " FROM challan_items WHERE challan_id = ? AND description = ?;"));
    fine.bindAll(challanId, lateFeeDescription());
    fine.step();
    const Money amount(fine.integer(0));
    const Money concession(fine.integer(1));
    // Resets the cached statement so the next call can bind it again.
    fine.reset();
    // Nothing to remove when the challan has no late fee lines, or their amounts sum to zero.
    if (amount <= Money()) {
        return;
    }
    m_database
        .cached(QStringLiteral("DELETE FROM challan_items WHERE challan_id = ?"
                               " AND description = ?;"))
        .bindAll(challanId, lateFeeDescription())
        .run();
    // For example, a 200 fine with 50 concession lowers gross by 200, concession_total by 50 and
    // net_payable by 150, and sets fine to 0.
    m_database
        .cached(QStringLiteral("UPDATE challans SET fine = 0, gross_total = gross_total - ?,"
                               " concession_total = concession_total - ?,"
                               " net_payable = net_payable - ?, updated_at = ? WHERE id = ?;"))
        .bindAll(amount.paisa(), concession.paisa(), (amount - concession).paisa(), stamp,
                 challanId)
        .run();
}

// The table name is spliced straight into the SQL, while the ids are bound through one placeholder
// each.
void ChallanRepository::_deleteIds(const QString& table, const QList<qint64>& ids) {
    // An empty list returns early, so no statement with an empty IN () is ever built.
    if (ids.isEmpty()) {
        return;
    }
    Statement remove = m_database.prepare(QStringLiteral("DELETE FROM ") + table +
                                          QStringLiteral(" WHERE id IN (") +
                                          placeholders(ids.size()) + QStringLiteral(");"));
    bindIds(remove, ids);
    remove.run();
}

}  // namespace nivora
