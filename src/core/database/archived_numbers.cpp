/*
 * Keeps monthly counts of the receipt and challan numbers that archives hold, in the live
 * archived_numbers table: record replaces one archive's counts, and in sums one kind's counts over
 * all archives across a span of months.
 */
#include "core/database/archived_numbers.h"

#include "core/database/database.h"
#include "core/database/statement.h"

namespace nivora {

namespace {

// Gives the text stored in the kind column; every kind but challan is stored as "receipt".
QString kindText(ArchivedNumbers::Kind kind) {
    return kind == ArchivedNumbers::Kind::challan ? QStringLiteral("challan")
                                                  : QStringLiteral("receipt");
}

}  // namespace

void ArchivedNumbers::record(Database& live, qint64 archiveId, const QList<Month>& months) {
    live.execute(QStringLiteral("DELETE FROM archived_numbers WHERE archive_id = ?;"), archiveId);
    for (const Month& month : months) {
        live.cached(QStringLiteral("INSERT INTO archived_numbers (archive_id, kind, period_year,"
                                   " period_month, numbers) VALUES (?, ?, ?, ?, ?);"))
            .bindAll(archiveId, kindText(month.kind), month.year, month.month, month.numbers)
            .run();
    }
}

qint64 ArchivedNumbers::in(Database& live, Kind kind, const QDate& first, const QDate& last) {
    // Row values compare year first, then month, so first 2023-11 and last 2024-02 take in
    // 2023-11, 2023-12, 2024-01 and 2024-02, whatever the days.
    Statement& sum = live.cached(
        QStringLiteral("SELECT COALESCE(SUM(numbers), 0) FROM archived_numbers WHERE kind = ?"
                       " AND (period_year, period_month) BETWEEN (?, ?) AND (?, ?);"));
    sum.bindAll(kindText(kind), first.year(), first.month(), last.year(), last.month());
    // SUM over no matching rows is NULL, which COALESCE turns into 0.
    const qint64 numbers = sum.step() ? sum.integer(0) : 0;
    // Reset at once: a statement left on its row would hold the connection's read open.
    sum.reset();
    return numbers;
}

}  // namespace nivora
