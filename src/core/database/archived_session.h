#pragma once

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
    // The session the archive holds; nothing for an old record whose session could not be
    // told, or whose session row is gone.
    std::optional<qint64> sessionId;
    // The days the archive answers for: the session's dates, widened to every date of what
    // moved into the archive (a payment after the session's end, an advance taken before
    // its start), so that a report over any of those dates reads it.
    QDate startDate;
    QDate endDate;
    QDateTime archivedAt;
    // Rows per table in the archive file, as counted when it was written.
    QMap<QString, qint64> rowCounts;
    // Whether the dates above have been read from the file. An old record whose file has not
    // been read since bears only its session's dates, while the file may hold rows dated
    // before them, or after them up to the day it was made.
    bool contentsRead = true;

    // Whether a file is at filePath now.
    bool fileExists() const;
    // True unless `from` is after endDate or `to` is before startDate; both ends count. For a
    // record not yet read, true unless `from` is after both endDate and the day it was made.
    bool overlaps(const QDate& from, const QDate& to) const;

    bool operator==(const ArchivedSession&) const = default;
};

}  // namespace nivora
