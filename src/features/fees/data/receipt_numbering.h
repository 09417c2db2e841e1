#pragma once

#include "features/fees/domain/challan_builder.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

class Database;

// Hands out receipt numbers. A receipt dated in a month starts from the count of the
// distinct numbers dated in the months its format numbers as one sequence (that month alone
// under the usual format), live and archived, plus one, and moves on past every number that
// any live row of any receipt carries, voided ones included, and every number an archive
// holds, so no number is ever given twice.
//
// Counting a month reads every payment of it, so the counts are kept between receipts, with
// the numbers held only by advances and voids and whether any archive is unread, for as long
// as the database has not changed since: any write on this connection other than the receipts
// this class is told of, or any commit by another connection, drops them and they are read
// again.
class ReceiptNumbering {
public:
    explicit ReceiptNumbering(Database& database) : m_database(database) {}

    // The number of the next receipt dated `paidOn` under `format`. Refuses as
    // FeeWriteException a format without "{seq}" whose only number is taken, and a receipt
    // whose numbers an archive whose file has not been read may hold.
    QString next(const QDate& paidOn, const QString& format);
    // Called once the receipt numbered `number` under `format`, dated `paidOn`, is committed;
    // `advance` says whether it holds an advance credit.
    void issued(const QDate& paidOn, const QString& format, const QString& number, bool advance);

private:
    // The first and the last month of one sequence of numbers.
    using Months = std::pair<QDate, QDate>;

    // What the connection has written and what other connections have committed, as now.
    std::pair<qint64, qint64> _version() const;
    bool _taken(const QString& number);
    qint64 _countIn(const ChallanBuilder::Sequence& sequence);

    Database& m_database;
    // The version of the database the kept counts and numbers describe.
    std::optional<std::pair<qint64, qint64>> m_version;
    // The months of a sequence -> distinct receipt numbers dated in them, live and archived.
    QHash<Months, qint64> m_counts;
    // The numbers on advance credits and voided receipts, which have no index to look in.
    QSet<QString> m_heldElsewhere;
    // Whether an archive has not had its file read for its numbers; most databases have none.
    bool m_archiveUnread = false;
};

}  // namespace nivora
