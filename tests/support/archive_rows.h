#pragma once

#include "core/database/archived_session.h"
#include "core/database/database.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

namespace nivora::testing {

// Records the archive file at `path` in archived_sessions, named after the file, as archiving
// a session would, so that start-up repairs its path and upgrades it.
inline void recordArchive(Database& database, const QString& path) {
    database.execute(
        QStringLiteral("INSERT INTO archived_sessions (session_name, file_path, start_date, "
                       "end_date, archived_at, row_counts) VALUES (?, ?, '2023-04-01', "
                       "'2024-03-31', '2024-05-01T10:00:00.000', '{}');"),
        QFileInfo(path).fileName(), path);
}

// How much of what an archive holds its record has forgotten.
enum class Forgotten {
    // As a record written before the live data kept anything of what archives hold: only its
    // session's dates, no numbers, receipts or challans.
    everything,
    // As a record read for its numbers and receipts but not yet for its challans.
    challans,
};

// Makes the record of the archive read as an older one whose file has not been
// read since, as when a database is carried to another PC without its archives folder: the
// record forgets what it holds, it was made on `archivedAt` ("yyyy-MM-ddThh:mm:ss.zzz"), and
// its file is gone.
inline void forgetArchiveContents(Database& database, const ArchivedSession& archive,
                                  const QString& archivedAt, Forgotten forgotten) {
    const qint64 archiveId = archive.id.value_or(0);
    database.execute(QStringLiteral("DELETE FROM archived_challans WHERE archive_id = ?;"),
                     archiveId);
    database.execute(QStringLiteral("UPDATE archived_sessions SET challans_read = 0,"
                                    " archived_at = ? WHERE id = ?;"),
                     archivedAt, archiveId);
    if (forgotten == Forgotten::everything) {
        database.execute(QStringLiteral("DELETE FROM archived_receipts WHERE archive_id = ?;"),
                         archiveId);
        database.execute(QStringLiteral("DELETE FROM archived_numbers WHERE archive_id = ?;"),
                         archiveId);
        database.execute(
            QStringLiteral("UPDATE archived_sessions SET contents_read = 0,"
                           " start_date = (SELECT start_date FROM sessions WHERE id = session_id),"
                           " end_date = (SELECT end_date FROM sessions WHERE id = session_id)"
                           " WHERE id = ?;"),
            archiveId);
    }
    QFile::remove(archive.filePath);
}

}  // namespace nivora::testing
