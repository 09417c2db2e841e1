#pragma once

#include "core/database/archived_session.h"
#include "core/database/statement.h"
#include "core/database/unread_archive.h"
#include "core/utils/date_range.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace nivora {

class ArchiveService;
class Database;

// Runs one report statement over the live database and, for a date range, over the archive
// file of every archived session the range touches, and returns the rows of all sources as one
// list: the live rows first, then each archive's, newest session first, each part in the
// statement's own order. Every table or view in the statement is written "{db}.name"; "{db}"
// becomes the schema of the source being read ("main", or "arc0" to "arc7" while an archive is
// attached). The same parameters are bound for every source.
//
// Archives are attached read-only, at most eight at a time, with "PRAGMA query_only" on while
// they are read, and are always detached before run() returns or throws. Only files recorded
// in archived_sessions and lying inside the storage folder are ever attached. An archive that
// is missing, outside that folder or unreadable is left out and reported in `unread`, so the
// report says what it lacks instead of failing; a failure on the live data is thrown.
class ArchiveQueryService {
public:
    // How many archives are attached at once.
    static constexpr int batchSize = 8;
    // The source name a mapper gets for a live row.
    static QString liveSource();
    // The first entry of sourcesFor().
    static QString currentDataLabel();

    // `storageDirectory` is the folder outside of which no archive file is opened.
    ArchiveQueryService(Database& database, std::shared_ptr<const ArchiveService> archives,
                        QString storageDirectory);

    // The statement over the live data only. `mapper(row, source)` makes one result of each
    // row; the source is liveSource().
    template <typename Mapper>
    auto run(Mapper mapper, const QString& sql, const QVariantList& args = {}) const {
        QList<RowOf<Mapper>> rows;
        read(sql, args, nullptr, nullptr, collector(mapper, rows));
        return rows;
    }

    // The statement over the live data and every readable archive whose session overlaps the
    // range; an archive's rows reach the mapper with the session's name as their source. The
    // archives left out are added to `unread` (each once, however many statements a report
    // runs).
    template <typename Mapper>
    auto run(Mapper mapper, const QString& sql, const QVariantList& args, const DateRange& range,
             QList<UnreadArchive>& unread) const {
        QList<RowOf<Mapper>> rows;
        QList<ArchivedSession> inRange = archivesIn(range);
        read(sql, args, &inRange, &unread, collector(mapper, rows));
        return rows;
    }

    // The statement over the live data and the archives recorded under `archiveIds` (those
    // of them that are readable), as run() over a range does.
    template <typename Mapper>
    auto run(Mapper mapper, const QString& sql, const QVariantList& args,
             const QList<qint64>& archiveIds, QList<UnreadArchive>& unread) const {
        QList<RowOf<Mapper>> rows;
        QList<ArchivedSession> chosen = archivesAmong(archiveIds);
        read(sql, args, &chosen, &unread, collector(mapper, rows));
        return rows;
    }

    // "Current data", then the name of every archived session that overlaps the range, newest
    // start first, less those in `unread`. Looks at no file.
    QStringList sourcesFor(const DateRange& range, const QList<UnreadArchive>& unread = {}) const;

    // A list of ids to splice into a statement as "IN (...)": written from the integers
    // themselves, so no text can ever reach the SQL; "NULL" for no ids, which matches nothing.
    static QString idList(const QList<qint64>& ids);

private:
    template <typename Mapper>
    using RowOf = std::decay_t<std::invoke_result_t<Mapper&, const Statement&, const QString&>>;
    // Reads one source's prepared statement to its end.
    using SourceReader = std::function<void(Statement& statement, const QString& source)>;

    // Rows of one source are kept only once the whole source has been read, so an archive
    // that fails half way adds nothing.
    template <typename Mapper, typename Row>
    static SourceReader collector(Mapper& mapper, QList<Row>& rows) {
        return [&mapper, &rows](Statement& statement, const QString& source) {
            QList<Row> part;
            while (statement.step()) {
                part.append(mapper(static_cast<const Statement&>(statement), source));
            }
            rows.append(std::move(part));
        };
    }

    QList<ArchivedSession> archivesIn(const DateRange& range) const;
    QList<ArchivedSession> archivesAmong(const QList<qint64>& archiveIds) const;
    // The live data, then `archives` when given.
    void read(const QString& sql, const QVariantList& args,
              const QList<ArchivedSession>* archives, QList<UnreadArchive>* unread,
              const SourceReader& reader) const;
    void readBatch(const QList<ArchivedSession>& archives, const QString& sql,
                   const QVariantList& args, QList<UnreadArchive>& unread,
                   const SourceReader& reader) const;
    Statement prepared(const QString& sql, const QString& schema, const QVariantList& args) const;
    // Why the archive's file must not or cannot be attached; nothing when it may be.
    std::optional<UnreadArchive> problemWith(const ArchivedSession& archive) const;

    Database& m_database;
    std::shared_ptr<const ArchiveService> m_archives;
    QString m_storageDirectory;
};

}  // namespace nivora
