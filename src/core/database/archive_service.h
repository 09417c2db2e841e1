#pragma once

#include "core/academics/session.h"
#include "core/database/archive_preview.h"
#include "core/database/archive_contents.h"
#include "core/database/archived_session.h"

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

private:
    struct SessionRow {
        QString name;
        QString wing;
        QString startDate;
        QString endDate;
    };
    struct Copied {
        QMap<QString, qint64> counts;
        ArchiveContents contents;
    };

    SessionRow sessionRow(qint64 sessionId) const;
    QString archivePath(const SessionRow& session) const;
    Copied copyInto(const QString& path, qint64 sessionId);
    void verify(const QString& path, qint64 sessionId, const QMap<QString, qint64>& counts);
    void removeLiveAndRecord(qint64 sessionId, const ArchivedSession& record,
                             const QString& archivedAt, const QString& rowCounts,
                             const ArchiveContents& contents);

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
