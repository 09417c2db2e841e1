#include "features/fees/data/receipt_numbering.h"

#include "core/database/archive_doubt.h"
#include "core/database/archived_numbers.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/settings/app_settings.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/domain/challan_builder.h"
#include "features/fees/domain/fee_write_exception.h"

#include <sqlite3.h>

namespace nivora {

QString ReceiptNumbering::next(const QDate& paidOn, const QString& format) {
    if (m_version != _version()) {
        m_counts.clear();
        m_heldElsewhere.clear();
        Statement held = m_database.prepare(QStringLiteral(
            "SELECT receipt_no FROM advance_credits WHERE receipt_no IS NOT NULL"
            " UNION SELECT receipt_no FROM voided_receipts WHERE receipt_no IS NOT NULL;"));
        while (held.step()) {
            m_heldElsewhere.insert(held.text(0));
        }
        m_archiveUnread = keptScalar(m_database,
                                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM archived_sessions"
                                                    " WHERE contents_read = 0);")) != 0;
        m_version = _version();
    }
    const ChallanBuilder::Sequence sequence =
        ChallanBuilder::sequenceOf(format, paidOn.year(), paidOn.month());
    // An archive whose file has not been read may hold any number of its days: neither the
    // count nor the search could see it.
    if (const std::optional<ArchiveDoubt> doubt =
            m_archiveUnread ? ArchiveDoubt::datedFrom(m_database, sequence.first) : std::nullopt) {
        throw FeeWriteException(QStringLiteral("No receipt dated %1 can be numbered yet: the "
                                               "archive of the session %2 may hold the numbers "
                                               "it would be given, and ")
                                    .arg(Fmt::date(paidOn), doubt->name) +
                                doubt->unreadFile());
    }
    // The count is only where the search starts: numbers freed by deleted rows or a changed
    // format can have put a row on that number already.
    qint64 seq = _countIn(sequence) + 1;
    QString number = ChallanBuilder::number(format, paidOn.year(), paidOn.month(), seq);
    while (_taken(number)) {
        if (!format.contains(AppSettings::sequencePlaceholder())) {
            throw FeeWriteException(QStringLiteral(
                "The receipt number format has no {seq}, so this receipt would get a number "
                "already given. Add {seq} to the receipt number format, then record again."));
        }
        number = ChallanBuilder::number(format, paidOn.year(), paidOn.month(), ++seq);
    }
    return number;
}

void ReceiptNumbering::issued(const QDate& paidOn, const QString& format, const QString& number,
                              bool advance) {
    // The kept figures describe the database as it was before this receipt only when nothing
    // else was written in between; then the receipt adds one new number to its sequence.
    const ChallanBuilder::Sequence sequence =
        ChallanBuilder::sequenceOf(format, paidOn.year(), paidOn.month());
    const Months months{sequence.first, sequence.last};
    if (!m_version || !m_counts.contains(months)) {
        m_version.reset();
        return;
    }
    m_counts[months] += 1;
    if (advance) {
        m_heldElsewhere.insert(number);
    }
    m_version = _version();
}

std::pair<qint64, qint64> ReceiptNumbering::_version() const {
    return {sqlite3_total_changes64(m_database.handle()),
            keptScalar(m_database, QStringLiteral("PRAGMA data_version;"))};
}

bool ReceiptNumbering::_taken(const QString& number) {
    // A number an archive took is as taken as a live one: the archive still holds its receipt.
    return m_heldElsewhere.contains(number) ||
           keptScalar(m_database,
                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM payments WHERE receipt_no = ?)"
                                     " OR EXISTS (SELECT 1 FROM payment_waivers"
                                     " WHERE receipt_no = ?)"
                                     " OR EXISTS (SELECT 1 FROM archived_receipts"
                                     " WHERE receipt_no = ?);"),
                      number, number, number) != 0;
}

qint64 ReceiptNumbering::_countIn(const ChallanBuilder::Sequence& sequence) {
    const Months months{sequence.first, sequence.last};
    if (!m_counts.contains(months)) {
        const QString from = Fmt::iso(sequence.first);
        const QString to = Fmt::iso(sequence.last.addMonths(1).addDays(-1));
        // Every number dated in the sequence's months counts, a voided one included. Dates
        // compare as a range, so the payments' date index serves the count.
        const qint64 live = keptScalar(
            m_database,
            QStringLiteral("SELECT COUNT(*) FROM ("
                           " SELECT receipt_no FROM payments WHERE receipt_no IS NOT NULL"
                           " AND paid_on >= ? AND paid_on <= ?"
                           " UNION SELECT receipt_no FROM advance_credits"
                           " WHERE receipt_no IS NOT NULL"
                           " AND received_on >= ? AND received_on <= ?"
                           " UNION SELECT receipt_no FROM payment_waivers"
                           " WHERE given_on >= ? AND given_on <= ?"
                           " UNION SELECT receipt_no FROM voided_receipts"
                           " WHERE receipt_no IS NOT NULL AND paid_on >= ? AND paid_on <= ?);"),
            from, to, from, to, from, to, from, to);
        // So does every number an archive took out of them, which the search in next() cannot
        // see. A number with rows both live and archived counts twice: that leaves a gap in
        // the numbers, never a number given twice.
        m_counts.insert(months,
                        live + ArchivedNumbers::in(m_database, ArchivedNumbers::Kind::receipt,
                                                   sequence.first, sequence.last));
    }
    return m_counts.value(months);
}

}  // namespace nivora
