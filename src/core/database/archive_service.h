#pragma once

#include "core/academics/session.h"
#include "core/database/archive_preview.h"
#include "core/database/archived_numbers.h"
#include "core/database/archived_session.h"
#include "core/utils/date_range.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace nivora {

class Clock;
class Database;

// Moves the fee records of a finished, fully settled session out of the live database into an
// SQLite file of their own beside it, after proving that the file holds the same challans and
// payments; lists the archived sessions and picks those a date range touches. Failures the
// user can act on are ArchiveException.
class ArchiveService {
public:
    // The tables whose row counts an archive records, in the order they are written.
    static const QStringList countedTables;

    // `clock` is the program's clock and must outlive the service.
    ArchiveService(Database& database, const Clock& clock);

    ArchivePreview preview(qint64 sessionId) const;

    // Archives the session and returns the record written for it (without its row id).
    ArchivedSession archive(qint64 sessionId);

    // Every archived session, newest start date first.
    QList<ArchivedSession> archives() const;
    // Those of archives() whose dates overlap from..to, in the same order.
    QList<ArchivedSession> archivesInRange(const QDate& from, const QDate& to) const;
    // The ids of those of `sessions` that have been archived: their months are never billed
    // again, so no student is put into one of their classes.
    QSet<qint64> archivedAmong(const QList<Session>& sessions) const;

    // "session_" + name, "-" + wing when there is one, with every character other than A-Z,
    // a-z, 0-9, "-" and "_" made "_", + ".db".
    static QString fileNameFor(const QString& name, const QString& wing);

    // What an archive file holds that its record must answer for: the first and last of the
    // dates that reports pick its rows by (nothing when it holds no such row), and the session
    // whose challans it holds.
    struct Holding {
        std::optional<DateRange> dates;
        std::optional<qint64> sessionId;
    };
    // Of an archive file opened on its own.
    static Holding holdingOf(const Database& archiveFile);
    // Widens the dates of the record of the archive at `filePath` to cover what it holds, and
    // names the session it holds. Start-up runs it for every archive it opens, which mends the
    // records written before they covered every date they moved.
    static void widenRecord(Database& live, const QString& filePath, const Holding& holding);

private:
    struct SessionRow {
        QString name;
        QString wing;
        QString startDate;
        QString endDate;
    };
    struct Copied {
        QMap<QString, qint64> counts;
        Holding holding;
        QList<ArchivedNumbers::Month> numbers;
    };

    SessionRow sessionRow(qint64 sessionId) const;
    QString archivePath(const SessionRow& session) const;
    Copied copyInto(const QString& path, qint64 sessionId);
    void verify(const QString& path, qint64 sessionId, const QMap<QString, qint64>& counts);
    void removeLiveAndRecord(qint64 sessionId, const ArchivedSession& record,
                             const QString& archivedAt, const QString& rowCounts,
                             const QList<ArchivedNumbers::Month>& numbers);

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
