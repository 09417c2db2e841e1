#include "core/database/archived_numbers.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/transaction.h"

namespace nivora {

namespace {

QString kindText(ArchivedNumbers::Kind kind) {
    return kind == ArchivedNumbers::Kind::challan ? QStringLiteral("challan")
                                                  : QStringLiteral("receipt");
}

// The distinct receipt numbers of each month, counted as the receipt numbering counts the live
// ones; "{s}" is the archive's schema, one of the names its callers give. Text that is no
// stored date is passed over.
constexpr const char* kReceiptsByMonth =
    "SELECT CAST(substr(day, 1, 4) AS INTEGER), CAST(substr(day, 6, 2) AS INTEGER),"
    " COUNT(DISTINCT receipt_no) FROM ("
    " SELECT receipt_no, paid_on AS day FROM {s}.payments WHERE receipt_no IS NOT NULL"
    " UNION ALL SELECT receipt_no, received_on FROM {s}.advance_credits"
    "  WHERE receipt_no IS NOT NULL"
    " UNION ALL SELECT receipt_no, given_on FROM {s}.payment_waivers)"
    " WHERE day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"
    " GROUP BY 1, 2 ORDER BY 1, 2;";

constexpr const char* kChallansByMonth =
    "SELECT period_year, period_month, COUNT(DISTINCT challan_no) FROM {s}.challans"
    " GROUP BY 1, 2 ORDER BY 1, 2;";

}  // namespace

QList<ArchivedNumbers::Month> ArchivedNumbers::countIn(const Database& database,
                                                       QLatin1String schema) {
    QList<Month> months;
    for (const Kind kind : {Kind::receipt, Kind::challan}) {
        const char* text = kind == Kind::receipt ? kReceiptsByMonth : kChallansByMonth;
        Statement rows =
            database.prepare(QString::fromUtf8(text).replace(QStringLiteral("{s}"), schema));
        while (rows.step()) {
            months.append(Month{.kind = kind,
                                .year = static_cast<int>(rows.integer(0)),
                                .month = static_cast<int>(rows.integer(1)),
                                .numbers = rows.integer(2)});
        }
    }
    return months;
}

void ArchivedNumbers::record(Database& live, qint64 archiveId, const QList<Month>& months) {
    // A savepoint inside the archive's own write, a write of its own at start-up.
    Transaction transaction(live);
    for (const Month& month : months) {
        live.cached(QStringLiteral("INSERT INTO archived_numbers (archive_id, kind, period_year,"
                                   " period_month, numbers) VALUES (?, ?, ?, ?, ?);"))
            .bindAll(archiveId, kindText(month.kind), month.year, month.month, month.numbers)
            .run();
    }
    transaction.commit();
}

bool ArchivedNumbers::isRecorded(const Database& live, qint64 archiveId) {
    return live.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM archived_numbers"
                                      " WHERE archive_id = ?);"),
                       archiveId) != 0;
}

qint64 ArchivedNumbers::in(Database& live, Kind kind, const QDate& first, const QDate& last) {
    Statement& sum = live.cached(
        QStringLiteral("SELECT COALESCE(SUM(numbers), 0) FROM archived_numbers WHERE kind = ?"
                       " AND (period_year, period_month) BETWEEN (?, ?) AND (?, ?);"));
    sum.bindAll(kindText(kind), first.year(), first.month(), last.year(), last.month());
    const qint64 numbers = sum.step() ? sum.integer(0) : 0;
    // Reset at once: a statement left on its row would hold the connection's read open.
    sum.reset();
    return numbers;
}

}  // namespace nivora
