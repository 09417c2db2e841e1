/*
 * Replaces the challans stored for one archive in the live database with a given list, each row
 * keeping its student and billing month.
 */
#include "core/database/archived_challans.h"

#include "core/database/database.h"
#include "core/database/statement.h"

namespace nivora {

void ArchivedChallans::record(Database& live, qint64 archiveId, const QList<Challan>& challans) {
    // Deleting first makes a repeat call for the same archive replace its rows rather than add to
    // them.
    live.execute(QStringLiteral("DELETE FROM archived_challans WHERE archive_id = ?;"), archiveId);
    for (const Challan& challan : challans) {
        live.cached(QStringLiteral("INSERT OR IGNORE INTO archived_challans (archive_id,"
                                   " challan_no, student_id, period_year, period_month)"
                                   " VALUES (?, ?, ?, ?, ?);"))
            .bindAll(archiveId, challan.number, challan.studentId, challan.year, challan.month)
            .run();
    }
}

}  // namespace nivora
