#include "core/database/archived_receipts.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"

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

bool ArchivedReceipts::mayHold(const Database& live, const QString& number, const QDate& date) {
    const QString day = Fmt::iso(date);
    return live.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM archived_receipts"
                                      " WHERE receipt_no = ? AND paid_on = ?)"
                                      " OR EXISTS (SELECT 1 FROM archived_sessions"
                                      " WHERE contents_read = 0 AND start_date <= ?"
                                      " AND end_date >= ?);"),
                       number, day, day, day) != 0;
}

QStringList ArchivedReceipts::sessionsHolding(const Database& live, const QString& number,
                                              const QDate& date) {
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
