/*
 * Builds the SQL for cash that moved in or out over a date range. movements() unions three
 * SELECTs: counter payments with no credit_id, advances received, and refunds with their amount
 * negated. Each SELECT filters its own date column with BETWEEN. byMonth() wraps that union and
 * sums it by month. arguments() supplies the six placeholders, and byMonthIn() runs byMonth()
 * against one database with {db} set to "main".
 */
#include "features/fees/data/cash_collected.h"

#include "core/database/database.h"
#include "core/fmt.h"

namespace nivora {

QString CashCollected::movements() {
    return QStringLiteral(
        "SELECT p.paid_on AS day, p.amount, p.method, p.reference, p.received_by,"
        " p.created_at, p.challan_id, NULL AS student_id, NULL AS entry"
        " FROM {db}.payments p WHERE p.credit_id IS NULL AND p.paid_on BETWEEN ? AND ?"
        " UNION ALL"
        " SELECT a.received_on, a.amount, a.method, a.reference, a.received_by, a.created_at,"
        " NULL, a.student_id, 'Advance'"
        " FROM {db}.advance_credits a WHERE a.received_on BETWEEN ? AND ?"
        " UNION ALL"
        " SELECT r.refunded_on, -r.amount, r.method, r.reason, r.refunded_by, r.created_at,"
        " NULL, r.student_id, 'Refund'"
        " FROM {db}.advance_refunds r WHERE r.refunded_on BETWEEN ? AND ?");
}

QString CashCollected::byMonth() {
    // The day is "yyyy-MM-dd", so its first seven characters are the month: "2025-03-14" groups
    // under "2025-03".
    return QStringLiteral("SELECT substr(day, 1, 7) m, SUM(amount) t FROM (") + movements() +
           QStringLiteral(") GROUP BY m;");
}

QVariantList CashCollected::arguments(const QDate& from, const QDate& to) {
    const QString first = Fmt::iso(from);
    const QString last = Fmt::iso(to);
    // Each of the three SELECTs has its own BETWEEN ? AND ?, so the range is repeated three times
    // in the order payments, advances, refunds.
    return {first, last, first, last, first, last};
}

QHash<QString, qint64> CashCollected::byMonthIn(const Database& database, const QDate& from,
                                                const QDate& to) {
    Statement sums = database.prepare(
        QString(byMonth()).replace(QStringLiteral("{db}"), QStringLiteral("main")));
    int index = 1;
    for (const QVariant& argument : arguments(from, to)) {
        // Bind positions start at 1, and every date is bound as its ISO text to match the stored
        // day strings.
        sums.bind(index++, argument.toString());
    }
    QHash<QString, qint64> months;
    while (sums.step()) {
        // GROUP BY m gives one row per month, so each key is inserted once.
        months.insert(sums.text(QStringLiteral("m")), sums.integer(QStringLiteral("t")));
    }
    return months;
}

}  // namespace nivora
