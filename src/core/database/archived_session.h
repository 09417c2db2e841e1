#pragma once

#include "core/academics/session.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora {

// One archived session: a row of archived_sessions, pointing at the SQLite file that holds
// the session's fee records.
struct ArchivedSession {
    // Nothing on the value that ArchiveService::archive returns.
    std::optional<qint64> id;
    // The session's name, with " (" + wing + ")" when it has a wing.
    QString name;
    // The archive file's full path.
    QString filePath;
    QDate startDate;
    QDate endDate;
    QDateTime archivedAt;
    // Rows per table in the archive file, as counted when it was written.
    QMap<QString, qint64> rowCounts;

    // Whether a file is at filePath now.
    bool fileExists() const;
    // True unless `from` is after endDate or `to` is before startDate; both ends count.
    bool overlaps(const QDate& from, const QDate& to) const;
    // Whether this is the record of that session: the archive names the session by its label
    // and keeps its dates, and no two sessions share a name and wing.
    bool isOf(const Session& session) const;

    bool operator==(const ArchivedSession&) const = default;
};

}  // namespace nivora
