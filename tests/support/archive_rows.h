#pragma once

#include "core/database/database.h"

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

}  // namespace nivora::testing
