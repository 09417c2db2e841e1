#pragma once

#include <QList>
#include <QString>

namespace nivora {

class Database;

// The challans an archive took out of the live data, each with its student and month. A
// month an archive billed stays billed, a student whose challans an archive holds keeps their
// record, and a challan number an archive holds is never given again, since the live checks
// that guard these cannot see an archive's rows.
class ArchivedChallans {
public:
    struct Challan {
        QString number;
        qint64 studentId = 0;
        int year = 0;
        int month = 0;

        bool operator==(const Challan&) const = default;
    };

    // Stores the challans of the archive recorded as `archiveId`, in place of any stored for
    // it before, inside the caller's write.
    static void record(Database& live, qint64 archiveId, const QList<Challan>& challans);
};

}  // namespace nivora
