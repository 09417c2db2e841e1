#pragma once

#include <QDate>
#include <QList>

namespace nivora {

class Database;

// The receipt and challan numbers an archive took out of the live data, counted by month: a
// receipt number in each month a payment, an advance or a counter discount carrying it is dated
// in, a challan number in its billing month. Numbering starts after the numbers the live data
// and the archives hold together in the months it numbers as one sequence, so no number an
// archive holds is handed out again.
class ArchivedNumbers {
public:
    enum class Kind { receipt, challan };

    // How many distinct numbers of one kind, dated in one month, an archive holds.
    struct Month {
        Kind kind = Kind::receipt;
        int year = 0;
        int month = 0;
        qint64 numbers = 0;
    };

    // Stores the counts of the archive recorded as `archiveId`, in place of any stored for it
    // before, inside the caller's write.
    static void record(Database& live, qint64 archiveId, const QList<Month>& months);
    // The numbers of `kind` dated in the months from `first` to `last`, both included, that the
    // archives hold together.
    static qint64 in(Database& live, Kind kind, const QDate& first, const QDate& last);
};

}  // namespace nivora
