/*
 * Records the receipt numbers, by date, that each archive took from the live data, and finds the
 * archives or archived sessions that may hold a given receipt. record replaces one archive's rows;
 * archivesThatMayHold also adds archives that ArchiveDoubt lists from the receipt's day.
 */
#include "core/database/archived_receipts.h"

#include "core/database/archive_doubt.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"

#include <algorithm>

namespace nivora {

void ArchivedReceipts::record(Database& live, qint64 archiveId, const QList<Receipt>& receipts) {
    live.execute(QStringLiteral("DELETE FROM archived_receipts WHERE archive_id = ?;"), archiveId);
    for (const Receipt& receipt : receipts) {
        live.cached(QStringLiteral("INSERT OR IGNORE INTO archived_receipts (archive_id,"
                                   " receipt_no, paid_on) VALUES (?, ?, ?);"))
            .bindAll(archiveId, receipt.number, receipt.date)
            .run();
    }
}

QList<qint64> ArchivedReceipts::archivesThatMayHold(const Database& live, const QString& number,
                                                    const QDate& date) {
    QList<qint64> archives;
    Statement holding = live.prepare(
        QStringLiteral("SELECT DISTINCT archive_id FROM archived_receipts"
                       " WHERE receipt_no = ? AND paid_on = ?;"));
    // Bound in ISO form so it compares equal to paid_on as the rows store it.
    holding.bindAll(number, Fmt::iso(date));
    while (holding.step()) {
        archives.append(holding.integer(0));
    }
    // An archive whose file has not been read for its receipts has no rows here, so each doubt
    // dated from this day adds its archive as one that may hold it.
    for (const ArchiveDoubt& doubt : ArchiveDoubt::allDatedFrom(live, date)) {
        archives.append(doubt.archiveId);
    }
    // Ascending ids put the oldest archive first.
    std::sort(archives.begin(), archives.end());
    return archives;
}

QStringList ArchivedReceipts::sessionsHolding(const Database& live, const QString& number,
                                              const QDate& date) {
    // EXISTS names each session once even when its archive holds several rows for the receipt;
    // ordering by id lists older archives first.
    Statement holding = live.prepare(
        QStringLiteral("SELECT s.session_name FROM archived_sessions s"
                       " WHERE EXISTS (SELECT 1 FROM archived_receipts r"
                       " WHERE r.archive_id = s.id AND r.receipt_no = ? AND r.paid_on = ?)"
                       " ORDER BY s.id;"));
    holding.bindAll(number, Fmt::iso(date));
    QStringList sessions;
    while (holding.step()) {
        sessions.append(holding.text(0));
    }
    return sessions;
}

}  // namespace nivora
