/*
 * Runs one report statement against the live database and then against archived session files,
 * handing each source's prepared statement to the caller's reader together with that source's
 * name. Each archive is checked first: it must lie inside the storage directory, exist, and have a
 * sound header; one that fails is noted once in the unread list. The rest are attached read-only
 * in batches of batchSize under fixed aliases, with query_only switched on while the statement
 * runs, and AttachedBatch undoes both however the batch ends. The {db} placeholder in the
 * statement is replaced by each source's schema name.
 */
#include "core/database/archive_query_service.h"

#include "core/database/archive_service.h"
#include "core/database/archived_session.h"
#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/database_file_header.h"
#include "core/fmt.h"
#include "core/utils/storage_paths.h"

#include <QDate>
#include <QFileInfo>
#include <QMetaType>
#include <QUrl>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace nivora {

namespace {

// The schema names of one batch; nothing else is ever spliced into the statements.
constexpr std::array<const char*, ArchiveQueryService::batchSize> kAliases = {
    "arc0", "arc1", "arc2", "arc3", "arc4", "arc5", "arc6", "arc7"};

// Chooses the bind by the QVariant's type. Integers of every width go in as 64-bit and a null goes
// in as SQL NULL; any type not listed throws invalid_argument naming that type.
void bindArgument(Statement& statement, int index, const QVariant& value) {
    if (value.isNull()) {
        statement.bind(index, nullptr);
        return;
    }
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            statement.bind(index, value.toLongLong());
            return;
        case QMetaType::Bool:
            statement.bind(index, value.toBool());
            return;
        case QMetaType::Double:
            statement.bind(index, value.toDouble());
            return;
        case QMetaType::QString:
            statement.bind(index, value.toString());
            return;
        case QMetaType::QDate:
            // Dates travel as they are stored, so a range takes in both end days.
            statement.bind(index, Fmt::iso(value.toDate()));
            return;
        default:
            throw std::invalid_argument(
                std::string("A report parameter has a type the database does not take: ") +
                value.typeName());
    }
}

// A read-only URI: the path percent-encoded, so no character of it can be read as a query.
QString readOnlyUri(const QString& path) {
    // A '#' or '?' in the file name is percent-encoded, so only the appended mode=ro is read as
    // the URI's query.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=ro");
}

// A sound header maps to an empty string; callers ask only about headers that are not sound.
QString headerProblem(DatabaseFileHeader::Condition condition) {
    switch (condition) {
        case DatabaseFileHeader::Condition::Empty:
            return QStringLiteral("the file is empty");
        case DatabaseFileHeader::Condition::NotADatabase:
            return QStringLiteral("the file is not a database");
        case DatabaseFileHeader::Condition::Damaged:
            return QStringLiteral("the file is cut short");
        case DatabaseFileHeader::Condition::Unreadable:
            return QStringLiteral("the file could not be opened");
        case DatabaseFileHeader::Condition::Sound:
            break;
    }
    return {};
}

// An archive is known by both path and name, so one already noted by an earlier read that shares
// this list is not noted again.
void noteOnce(QList<UnreadArchive>& unread, UnreadArchive archive) {
    for (const UnreadArchive& known : unread) {
        if (known.filePath == archive.filePath && known.name == archive.name) {
            return;
        }
    }
    unread.append(std::move(archive));
}

UnreadArchive unreadable(const ArchivedSession& archive, const QString& detail) {
    return {archive.name, archive.filePath, UnreadArchive::Reason::unreadable, detail};
}

// Undoes a batch on every way out: "PRAGMA query_only" off and each attached archive detached.
// finish() does it on the way out that succeeded, passing on a failure to switch the pragma
// off; after a failure the destructor does it and ignores errors, so the first error is the
// one the caller sees.
class AttachedBatch {
public:
    explicit AttachedBatch(Database& database) : m_database(database) {}
    AttachedBatch(const AttachedBatch&) = delete;
    AttachedBatch& operator=(const AttachedBatch&) = delete;
    ~AttachedBatch() {
        try {
            release();
        } catch (const std::exception&) {
        }
    }

    // Only aliases that attached are recorded, so detachAll never detaches a name that was not
    // attached.
    void attached(const char* alias) { m_aliases.append(alias); }
    void setReadOnly() {
        m_database.execute(QStringLiteral("PRAGMA query_only = ON;"));
        m_readOnly = true;
    }
    void finish() { release(); }

private:
    void release() {
        if (m_readOnly) {
            m_readOnly = false;
            try {
                m_database.execute(QStringLiteral("PRAGMA query_only = OFF;"));
            } catch (const std::exception&) {
                detachAll();
                throw;
            }
        }
        detachAll();
    }

    // The list is emptied first, so a second release detaches nothing. Each DETACH failure is
    // ignored so that the remaining aliases are still detached.
    void detachAll() {
        const QList<const char*> aliases = std::exchange(m_aliases, {});
        for (const char* alias : aliases) {
            try {
                m_database.execute(QStringLiteral("DETACH DATABASE %1;").arg(QLatin1String(alias)));
            } catch (const std::exception&) {
            }
        }
    }

    Database& m_database;
    QList<const char*> m_aliases;
    bool m_readOnly = false;
};

}  // namespace

QString ArchiveQueryService::liveSource() {
    return QStringLiteral("main");
}

QString ArchiveQueryService::currentDataLabel() {
    return QStringLiteral("Current data");
}

ArchiveQueryService::ArchiveQueryService(Database& database,
                                         std::shared_ptr<const ArchiveService> archives,
                                         QString storageDirectory)
    : m_database(database),
      m_archives(std::move(archives)),
      m_storageDirectory(std::move(storageDirectory)) {}

// Lists the current data first, then each archive in the range whose name and path are not among
// the unread, in the order archivesInRange gives them.
QStringList ArchiveQueryService::sourcesFor(const DateRange& range,
                                            const QList<UnreadArchive>& unread) const {
    QStringList sources{currentDataLabel()};
    for (const ArchivedSession& archive : m_archives->archivesInRange(range.from, range.to)) {
        const bool left = std::any_of(unread.begin(), unread.end(), [&](const UnreadArchive& u) {
            return u.filePath == archive.filePath && u.name == archive.name;
        });
        if (!left) {
            sources.append(archive.name);
        }
    }
    return sources;
}

// An empty list becomes 'NULL', so 'id IN (NULL)' matches no row instead of being a syntax error;
// otherwise the ids are joined as '1, 5, 9'.
QString ArchiveQueryService::idList(const QList<qint64>& ids) {
    if (ids.isEmpty()) {
        return QStringLiteral("NULL");
    }
    QStringList numbers;
    numbers.reserve(ids.size());
    for (const qint64 id : ids) {
        numbers.append(QString::number(id));
    }
    return numbers.join(QStringLiteral(", "));
}

Statement ArchiveQueryService::prepared(const QString& sql, const QString& schema,
                                        const QVariantList& args) const {
    // Every {db} becomes the schema, so '{db}.payments' read against arc3 becomes 'arc3.payments'.
    // Arguments bind from position 1 in list order.
    Statement statement = m_database.prepare(QString(sql).replace(QStringLiteral("{db}"), schema));
    for (int index = 0; index < args.size(); ++index) {
        bindArgument(statement, index + 1, args.at(index));
    }
    return statement;
}

std::optional<UnreadArchive> ArchiveQueryService::problemWith(
    const ArchivedSession& archive) const {
    if (!StoragePaths::isInside(m_storageDirectory, archive.filePath)) {
        return UnreadArchive{
            archive.name, archive.filePath, UnreadArchive::Reason::outsideStorage, {}};
    }
    if (!archive.fileExists()) {
        return UnreadArchive{archive.name, archive.filePath, UnreadArchive::Reason::missing, {}};
    }
    const DatabaseFileHeader header = DatabaseFileHeader::read(archive.filePath);
    if (!header.isSound()) {
        return unreadable(archive, headerProblem(header.condition()));
    }
    return std::nullopt;
}

QList<ArchivedSession> ArchiveQueryService::archivesIn(const DateRange& range) const {
    return m_archives->archivesInRange(range.from, range.to);
}

// Keeps the service's order of archives, not the order of the ids; an archive without an id is
// never chosen.
QList<ArchivedSession> ArchiveQueryService::archivesAmong(const QList<qint64>& archiveIds) const {
    QList<ArchivedSession> chosen;
    for (const ArchivedSession& archive : m_archives->archives()) {
        if (archive.id && archiveIds.contains(*archive.id)) {
            chosen.append(archive);
        }
    }
    return chosen;
}

// The live statement is read first, inside its own block, so it is destroyed before any archive is
// attached.
void ArchiveQueryService::read(const QString& sql, const QVariantList& args,
                               const QList<ArchivedSession>* archives,
                               QList<UnreadArchive>* unread, const SourceReader& reader) const {
    {
        Statement live = prepared(sql, liveSource(), args);
        reader(live, liveSource());
    }
    // A null archives list means live data only; unread is then never touched, so it may be null
    // too. Otherwise unread must not be null.
    if (archives == nullptr) {
        return;
    }
    QList<ArchivedSession> readable;
    for (const ArchivedSession& archive : *archives) {
        if (std::optional<UnreadArchive> problem = problemWith(archive)) {
            noteOnce(*unread, std::move(*problem));
        } else {
            readable.append(archive);
        }
    }
    // Twenty readable archives with a batchSize of 8 run as batches of 8, 8 and 4.
    for (qsizetype start = 0; start < readable.size(); start += batchSize) {
        readBatch(readable.mid(start, batchSize), sql, args, *unread, reader);
    }
}

void ArchiveQueryService::readBatch(const QList<ArchivedSession>& archives, const QString& sql,
                                    const QVariantList& args, QList<UnreadArchive>& unread,
                                    const SourceReader& reader) const {
    AttachedBatch batch(m_database);
    QList<std::pair<const char*, const ArchivedSession*>> attached;
    for (const ArchivedSession& archive : archives) {
        // The alias index counts only successful attaches, so a failed attach leaves its alias for
        // the next archive and a batch never needs more than batchSize aliases.
        const char* alias = kAliases.at(static_cast<size_t>(attached.size()));
        try {
            m_database.execute(QStringLiteral("ATTACH DATABASE ? AS %1;").arg(QLatin1String(alias)),
                               readOnlyUri(archive.filePath));
        } catch (const DatabaseException& error) {
            noteOnce(unread, unreadable(archive, error.message()));
            continue;
        }
        batch.attached(alias);
        attached.append({alias, &archive});
    }
    if (attached.isEmpty()) {
        return;
    }
    // Switched on after the attaches and before any archive statement runs, so the reader cannot
    // write through any source while archives are attached.
    batch.setReadOnly();
    for (const auto& [alias, archive] : attached) {
        try {
            Statement statement = prepared(sql, QLatin1String(alias), args);
            // A database failure while preparing or reading one archive marks only that archive
            // unread, and the others in the batch still run. Any other exception leaves the batch,
            // and the destructor cleans up.
            reader(statement, archive->name);
        } catch (const DatabaseException& error) {
            noteOnce(unread, unreadable(*archive, error.message()));
        }
    }
    // Reached only on success, so a failure switching query_only off reaches the caller.
    batch.finish();
}

}  // namespace nivora
