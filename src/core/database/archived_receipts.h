#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace nivora {

class Database;

// The receipt numbers an archive took out of the live data, each with the date its rows bear.
// One number on one date is one receipt, whichever students it paid for. A number an archive
// holds is never handed out again, and a receipt an archive holds in part is never voided in
// part, since no archive is ever written into.
class ArchivedReceipts {
public:
    struct Receipt {
        QString number;
        // As the rows store it, "yyyy-MM-dd".
        QString date;

        bool operator==(const Receipt&) const = default;
    };

    // Stores the receipts of the archive recorded as `archiveId`, in place of any stored for it
    // before, inside the caller's write.
    static void record(Database& live, qint64 archiveId, const QList<Receipt>& receipts);
    // The ids of the archives that may hold part of the receipt numbered `number` and dated
    // `date`, oldest first: those that hold it, and those whose files have not been read for
    // their receipts that may hold anything of that day.
    static QList<qint64> archivesThatMayHold(const Database& live, const QString& number,
                                             const QDate& date);
    // The recorded names of the archived sessions that hold part of the receipt numbered
    // `number` and dated `date`, oldest archive first; none when no archive holds any of it.
    static QStringList sessionsHolding(const Database& live, const QString& number,
                                       const QDate& date);
};

}  // namespace nivora
