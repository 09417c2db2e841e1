#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>

namespace nivora {

class Database;

// The cash the school took in over a range of days, written once for the dashboard and for
// every report that shows money collected, so they can never disagree on the same money:
// money taken at the counter against a challan, advances on the day they were received, and
// advances paid back, as a negative amount. A payment drawn from an advance is left out: the
// advance was counted when it came in.
//
// The statements write every table "{db}.name", as ArchiveQueryService runs them over the live
// data and the archives; both take the parameters arguments(from, to).
class CashCollected {
public:
    CashCollected() = delete;

    // One row per movement of cash in the range, in the order payments, advances, refunds:
    //   day          the day it moved ("yyyy-MM-dd")
    //   amount       paisa; a refund below zero
    //   method, reference, received_by, created_at
    //                as recorded; a refund's reason is its reference and who paid it back
    //                received it
    //   challan_id   the challan a payment was taken against; NULL for the others
    //   student_id   whose advance came in or went back; NULL for a payment (its challan says)
    //   entry        NULL for a payment, else "Advance" or "Refund"
    static QString movements();
    // The sums by month over the same range, one row per month of each database it is run
    // over: m, the month ("yyyy-MM"), and t, paisa. Run over the live database and its
    // archives, a month has a row of each that holds it; add them up.
    static QString byMonth();
    static QVariantList arguments(const QDate& from, const QDate& to);

    // byMonth() over the live database alone, by month ("2025-03").
    static QHash<QString, qint64> byMonthIn(const Database& database, const QDate& from,
                                            const QDate& to);
};

}  // namespace nivora
