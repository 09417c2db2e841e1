#include "core/database/archive_service.h"

#include "core/database/app_database.h"
#include "core/database/archive_contents.h"
#include "core/database/archive_exception.h"
#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/migrations.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/utils/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace nivora {

namespace {

// The advances that leave with a session: its own, used up, and drawn by no challan of another
// session. The preview, the copy and the removal all use this one rule, so an advance is
// never copied and kept, or removed while a live payment still draws on it. Both "?" take the
// session id. A literal, so the copy steps below can be spelled with it at compile time.
#define NIVORA_ADVANCES_LEAVING_WITH_SESSION                                               \
    "SELECT a.id FROM main.advance_balances a WHERE a.session_id = ? AND a.remaining <= 0" \
    " AND a.id NOT IN (SELECT p.credit_id FROM main.payments p"                            \
    "  JOIN main.challans c ON c.id = p.challan_id"                                        \
    "  WHERE c.session_id <> ? AND p.credit_id IS NOT NULL)"

// One copy step: every column of a live table into the same table of the archive, for the
// rows the filter picks. A filter that names "archive." reads the rows copied before it, so
// children follow their parents. `sessionParameters` is how many "?" take the session id.
struct CopyStep {
    const char* sql;
    int sessionParameters;
};

// Parents before children: the archive enforces its foreign keys during the copy.
constexpr CopyStep kCopySteps[] = {
    {"INSERT INTO archive.school_profile SELECT * FROM main.school_profile;", 0},
    {"INSERT INTO archive.sessions SELECT * FROM main.sessions;", 0},
    {"INSERT INTO archive.classes SELECT * FROM main.classes;", 0},
    {"INSERT INTO archive.fee_heads SELECT * FROM main.fee_heads;", 0},
    {"INSERT INTO archive.class_fees SELECT * FROM main.class_fees;", 0},
    {"INSERT INTO archive.terms SELECT * FROM main.terms WHERE session_id = ?;", 1},
    {"INSERT INTO archive.term_charges SELECT * FROM main.term_charges"
     " WHERE term_id IN (SELECT id FROM archive.terms);",
     0},
    {"INSERT INTO archive.families SELECT * FROM main.families;", 0},
    {"INSERT INTO archive.sibling_tiers SELECT * FROM main.sibling_tiers;", 0},
    {"INSERT INTO archive.sibling_tier_heads SELECT * FROM main.sibling_tier_heads;", 0},
    // The billed students, and the holders of the advances copied below.
    {"INSERT INTO archive.students SELECT * FROM main.students"
     " WHERE id IN (SELECT student_id FROM main.challans WHERE session_id = ?)"
     " OR id IN (SELECT student_id FROM main.advance_credits"
     "  WHERE id IN (" NIVORA_ADVANCES_LEAVING_WITH_SESSION "));",
     3},
    {"INSERT INTO archive.concessions SELECT * FROM main.concessions"
     " WHERE student_id IN (SELECT id FROM archive.students);",
     0},
    {"INSERT INTO archive.concession_heads SELECT * FROM main.concession_heads"
     " WHERE concession_id IN (SELECT id FROM archive.concessions);",
     0},
    // The advances that leave with the session: its own, used up here and drawn by no other
    // session. Every advance a payment of the session draws on is one of them (archiving is
    // refused otherwise); an advance still holding money stays live only, so no report over
    // the live data and the archive counts it twice.
    {"INSERT INTO archive.advance_credits SELECT * FROM main.advance_credits"
     " WHERE id IN (" NIVORA_ADVANCES_LEAVING_WITH_SESSION ");",
     2},
    {"INSERT INTO archive.advance_refunds SELECT * FROM main.advance_refunds"
     " WHERE credit_id IN (SELECT id FROM archive.advance_credits);",
     0},
    {"INSERT INTO archive.challans SELECT * FROM main.challans WHERE session_id = ?;", 1},
    {"INSERT INTO archive.challan_items SELECT * FROM main.challan_items"
     " WHERE challan_id IN (SELECT id FROM archive.challans);",
     0},
    {"INSERT INTO archive.challan_item_edits SELECT * FROM main.challan_item_edits"
     " WHERE challan_id IN (SELECT id FROM archive.challans);",
     0},
    {"INSERT INTO archive.challan_concessions SELECT * FROM main.challan_concessions"
     " WHERE challan_item_id IN (SELECT id FROM archive.challan_items);",
     0},
    {"INSERT INTO archive.payment_waivers SELECT * FROM main.payment_waivers"
     " WHERE challan_item_id IN (SELECT id FROM archive.challan_items);",
     0},
    {"INSERT INTO archive.payments SELECT * FROM main.payments"
     " WHERE challan_id IN (SELECT id FROM archive.challans);",
     0},
    {"INSERT INTO archive.payment_allocations SELECT * FROM main.payment_allocations"
     " WHERE payment_id IN (SELECT id FROM archive.payments);",
     0},
    {"INSERT INTO archive.installment_plans SELECT * FROM main.installment_plans"
     " WHERE challan_id IN (SELECT id FROM archive.challans);",
     0},
    {"INSERT INTO archive.installment_plan_items SELECT * FROM main.installment_plan_items"
     " WHERE plan_id IN (SELECT id FROM archive.installment_plans);",
     0},
};

// One figure of the check: the session's live rows against the whole archive.
struct Check {
    const char* what;
    const char* live;
    const char* archived;
};

constexpr Check kChecks[] = {
    {"challan count", "SELECT COUNT(*) FROM main.challans WHERE session_id = ?;",
     "SELECT COUNT(*) FROM verify.challans;"},
    {"challan total",
     "SELECT COALESCE(SUM(net_payable), 0) FROM main.challans WHERE session_id = ?;",
     "SELECT COALESCE(SUM(net_payable), 0) FROM verify.challans;"},
    {"payment count",
     "SELECT COUNT(*) FROM main.payments p JOIN main.challans c ON c.id = p.challan_id"
     " WHERE c.session_id = ?;",
     "SELECT COUNT(*) FROM verify.payments;"},
    {"payment total",
     "SELECT COALESCE(SUM(p.amount), 0) FROM main.payments p"
     " JOIN main.challans c ON c.id = p.challan_id WHERE c.session_id = ?;",
     "SELECT COALESCE(SUM(amount), 0) FROM verify.payments;"},
    {"allocated total",
     "SELECT COALESCE(SUM(a.amount), 0) FROM main.payment_allocations a"
     " JOIN main.payments p ON p.id = a.payment_id"
     " JOIN main.challans c ON c.id = p.challan_id WHERE c.session_id = ?;",
     "SELECT COALESCE(SUM(amount), 0) FROM verify.payment_allocations;"},
    {"charge edit count",
     "SELECT COUNT(*) FROM main.challan_item_edits e JOIN main.challans c ON c.id = e.challan_id"
     " WHERE c.session_id = ?;",
     "SELECT COUNT(*) FROM verify.challan_item_edits;"},
};

// Counting statements for the recorded tables, written out so no table name is spliced.
constexpr std::pair<const char*, const char*> kCounts[] = {
    {"students", "SELECT COUNT(*) FROM archive.students;"},
    {"challans", "SELECT COUNT(*) FROM archive.challans;"},
    {"challan_items", "SELECT COUNT(*) FROM archive.challan_items;"},
    {"payments", "SELECT COUNT(*) FROM archive.payments;"},
    {"payment_allocations", "SELECT COUNT(*) FROM archive.payment_allocations;"},
    {"challan_item_edits", "SELECT COUNT(*) FROM archive.challan_item_edits;"},
};

QString sql(const char* text) {
    return QString::fromUtf8(text);
}

qint64 scalarFor(Database& database, const char* text, qint64 sessionId, int parameters) {
    Statement statement = database.prepare(sql(text));
    for (int index = 1; index <= parameters; ++index) {
        statement.bind(index, sessionId);
    }
    if (!statement.step() || statement.isNull(0)) {
        return 0;
    }
    return statement.integer(0);
}

// Detaches a file attached for one step, after the step's transaction is over; a failure to
// detach leaves nothing to undo.
class Attachment {
public:
    Attachment(Database& database, const QString& path, const char* attach, const char* detach)
        : m_database(database), m_detach(detach) {
        m_database.execute(sql(attach), path);
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment() {
        try {
            m_database.execute(sql(m_detach));
        } catch (const std::exception&) {
        }
    }

private:
    Database& m_database;
    const char* m_detach;
};

void removeWithSideFiles(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile file(path + QString::fromLatin1(suffix));
        if (file.exists() && !file.remove()) {
            throw ArchiveException(
                QStringLiteral("Could not write the archive file: the old file %1 could not be "
                               "deleted (%2).")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        }
    }
}

QString rowCountsJson(const QMap<QString, qint64>& counts) {
    // Written by hand so the keys keep their order.
    QStringList parts;
    for (const auto& [table, statement] : kCounts) {
        static_cast<void>(statement);
        parts.append(QStringLiteral("\"%1\":%2")
                         .arg(QString::fromLatin1(table))
                         .arg(counts.value(QString::fromLatin1(table))));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

ArchivedSession sessionFrom(const Statement& row) {
    ArchivedSession session;
    session.id = row.integer(QStringLiteral("id"));
    session.name = row.text(QStringLiteral("session_name"));
    session.filePath = row.text(QStringLiteral("file_path"));
    session.sessionId = row.optionalInteger(QStringLiteral("session_id"));
    session.startDate = QDate::fromString(row.text(QStringLiteral("start_date")), Qt::ISODate);
    session.endDate = QDate::fromString(row.text(QStringLiteral("end_date")), Qt::ISODate);
    session.contentsRead = row.integer(QStringLiteral("contents_read")) != 0;
    try {
        session.archivedAt =
            Fmt::parseStamp(row.text(QStringLiteral("archived_at"))).value_or(QDateTime());
    } catch (const std::exception&) {
        // A damaged moment (a hand-edited or restored file) shows as unknown.
    }
    const QJsonObject counts =
        QJsonDocument::fromJson(row.text(QStringLiteral("row_counts")).toUtf8()).object();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        session.rowCounts.insert(it.key(), it.value().toInteger());
    }
    return session;
}

}  // namespace

const QStringList ArchiveService::countedTables = [] {
    QStringList tables;
    for (const auto& [table, statement] : kCounts) {
        static_cast<void>(statement);
        tables.append(QString::fromLatin1(table));
    }
    return tables;
}();

ArchiveService::ArchiveService(Database& database, const Clock& clock)
    : m_database(database), m_clock(clock) {}

QString ArchiveService::fileNameFor(const QString& name, const QString& wing) {
    QString base = name;
    if (!wing.isEmpty()) {
        base += QLatin1Char('-') + wing;
    }
    for (QChar& character : base) {
        const char16_t code = character.unicode();
        const bool plain = (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') ||
                           (code >= u'0' && code <= u'9') || code == u'-' || code == u'_';
        if (!plain) {
            character = QLatin1Char('_');
        }
    }
    return QStringLiteral("session_") + base + QStringLiteral(".db");
}

ArchiveService::SessionRow ArchiveService::sessionRow(qint64 sessionId) const {
    Statement read = m_database.prepare(
        QStringLiteral("SELECT name, wing, start_date, end_date FROM sessions WHERE id = ?;"));
    read.bind(1, sessionId);
    if (!read.step()) {
        throw ArchiveException(QStringLiteral("That session no longer exists."));
    }
    return {read.text(QStringLiteral("name")), read.text(QStringLiteral("wing")),
            read.text(QStringLiteral("start_date")), read.text(QStringLiteral("end_date"))};
}

ArchivePreview ArchiveService::preview(qint64 sessionId) const {
    const SessionRow session = sessionRow(sessionId);
    ArchivePreview preview;
    preview.name = session.name;
    Statement totals = m_database.prepare(QStringLiteral(
        "SELECT COUNT(*) AS challans, COUNT(DISTINCT student_id) AS students,"
        " COALESCE(SUM(net_payable), 0) AS billed, COALESCE(SUM(paid), 0) AS collected,"
        " COALESCE(SUM(CASE WHEN balance > 0 THEN balance ELSE 0 END), 0) AS outstanding"
        " FROM challan_balances WHERE session_id = ?;"));
    totals.bind(1, sessionId);
    if (totals.step()) {
        preview.challans = totals.integer(QStringLiteral("challans"));
        preview.students = totals.integer(QStringLiteral("students"));
        preview.billed = Money(totals.integer(QStringLiteral("billed")));
        preview.collected = Money(totals.integer(QStringLiteral("collected")));
        preview.outstanding = Money(totals.integer(QStringLiteral("outstanding")));
    }
    preview.payments = m_database.scalar(
        QStringLiteral("SELECT COUNT(*) FROM payments p JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.session_id = ?;"),
        sessionId);
    // An advance that stays live while payments drawn from it leave with the session would
    // show the archived draws as money still held, and the billing run could hand that money
    // out a second time. Only an advance of this session that is used up here, and drawn by
    // no other session, leaves with it (see removeLiveAndRecord).
    const qint64 splitAdvances = m_database.scalar(
        QStringLiteral("SELECT COUNT(DISTINCT p.credit_id) FROM payments p"
                       " JOIN challans c ON c.id = p.challan_id"
                       " WHERE c.session_id = ? AND p.credit_id IS NOT NULL"
                       " AND p.credit_id NOT IN (" NIVORA_ADVANCES_LEAVING_WITH_SESSION ");"),
        sessionId, sessionId, sessionId);
    // A session still running would go on being billed once its challans had left, and the
    // billing run looks for a month's challan in the live data only.
    const QDate endDate = QDate::fromString(session.endDate, Qt::ISODate);
    if (preview.challans == 0) {
        preview.blocker = QStringLiteral("This session has no challans to archive yet.");
    } else if (preview.outstanding.paisa() >= 1) {
        preview.blocker = preview.outstanding.format() +
                          QStringLiteral(
                              " is still outstanding in this session. Settle it, or "
                              "carry it forward into the current session, before "
                              "archiving.");
    } else if (endDate.isValid() && m_clock.today() <= endDate) {
        preview.blocker = QStringLiteral(
                              "This session has not ended yet: it runs until %1, and "
                              "can be archived from the day after.")
                              .arg(Fmt::date(endDate));
    } else if (splitAdvances > 0) {
        preview.blocker = QStringLiteral(
            "Some challans of this session were paid from advances that belong to another "
            "session, still hold money, or also pay challans of another session. Those "
            "advances must be used up or refunded within one session before it is archived.");
    }
    return preview;
}

QString ArchiveService::archivePath(const SessionRow& session) const {
    QString liveFile;
    Statement list = m_database.prepare(QStringLiteral("PRAGMA database_list;"));
    while (list.step()) {
        if (list.text(QStringLiteral("name")) == QLatin1String("main")) {
            liveFile = list.text(QStringLiteral("file"));
        }
    }
    if (liveFile.isEmpty()) {
        throw ArchiveException(
            QStringLiteral("Could not write the archive file: the live "
                           "database has no folder to put it in."));
    }
    const QDir folder = QFileInfo(liveFile).absoluteDir();

    // A file that an archived session records is never replaced: two sessions whose names
    // come out the same (also when only letter case tells them apart) each get a file.
    QSet<QString> recorded;
    Statement paths =
        m_database.prepare(QStringLiteral("SELECT file_path FROM archived_sessions;"));
    while (paths.step()) {
        QString name = paths.text(0);
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        recorded.insert(name.section(QLatin1Char('/'), -1).toLower());
    }
    const QString fileName = fileNameFor(session.name, session.wing);
    QString candidate = fileName;
    for (int number = 2; recorded.contains(candidate.toLower()); ++number) {
        candidate = fileName.chopped(3) + QStringLiteral("_%1.db").arg(number);
    }
    return folder.filePath(candidate);
}

ArchivedSession ArchiveService::archive(qint64 sessionId) {
    const ArchivePreview check = preview(sessionId);
    if (check.blocker) {
        throw ArchiveException(*check.blocker);
    }
    const SessionRow session = sessionRow(sessionId);
    const QString path = archivePath(session);
    // Not recorded, so left behind by an earlier run that stopped: write it afresh.
    removeWithSideFiles(path);

    const Copied copied = copyInto(path, sessionId);
    verify(path, sessionId, copied.counts);

    ArchivedSession record;
    record.name = session.wing.isEmpty()
                      ? session.name
                      : session.name + QStringLiteral(" (") + session.wing + QLatin1Char(')');
    record.filePath = path;
    record.sessionId = sessionId;
    record.startDate = QDate::fromString(session.startDate, Qt::ISODate);
    record.endDate = QDate::fromString(session.endDate, Qt::ISODate);
    // Everything on the session's challans moves, whatever its date: a March challan paid in
    // April, an advance taken before the session began, a refund after it ended. Reports pick
    // archives by these dates, so they must take in every one of them.
    if (const std::optional<DateRange> held = copied.contents.dates) {
        record.startDate = std::min(record.startDate, held->from);
        record.endDate = std::max(record.endDate, held->to);
    }
    const QString archivedAt = Fmt::stamp(m_clock.now());
    record.archivedAt = Fmt::parseStamp(archivedAt).value_or(QDateTime());
    record.rowCounts = copied.counts;

    removeLiveAndRecord(sessionId, record, archivedAt, rowCountsJson(copied.counts),
                        copied.contents);
    try {
        m_database.execute(QStringLiteral("VACUUM;"));
    } catch (const DatabaseException&) {
        // The archive is complete and recorded; only the compaction is missing, and the next
        // archive or backup does not need it.
    }
    return record;
}

ArchiveService::Copied ArchiveService::copyInto(const QString& path, qint64 sessionId) {
    const QString prefix = QStringLiteral("Could not write the archive file: ");
    try {
        Database file = Database::open(path);
        AppDatabase::configure(file);
        Migrations::apply(file);
        file.close();
    } catch (const AppException& error) {
        throw ArchiveException(prefix + error.message());
    }

    Copied copied;
    try {
        // Attached outside the write: SQLite attaches no file inside a transaction.
        Attachment attached(m_database, path, "ATTACH DATABASE ? AS archive;",
                            "DETACH DATABASE archive;");
        writeInTransaction<ArchiveException>(m_database, prefix, [&] {
            for (const CopyStep& step : kCopySteps) {
                Statement copy = m_database.prepare(sql(step.sql));
                for (int index = 1; index <= step.sessionParameters; ++index) {
                    copy.bind(index, sessionId);
                }
                copy.run();
            }
        });
        for (const auto& [table, statement] : kCounts) {
            copied.counts.insert(QString::fromLatin1(table), m_database.scalar(sql(statement)));
        }
        copied.contents = ArchiveContents::readFrom(m_database, QLatin1String("archive"));
    } catch (const DatabaseException& error) {
        throw ArchiveException(prefix + error.message());
    }
    return copied;
}

void ArchiveService::verify(const QString& path, qint64 sessionId,
                            const QMap<QString, qint64>& counts) {
    struct Difference {
        QString what;
        qint64 live;
        qint64 archived;
    };
    std::optional<Difference> difference;
    {
        Attachment attached(m_database, path, "ATTACH DATABASE ? AS verify;",
                            "DETACH DATABASE verify;");
        for (const Check& check : kChecks) {
            const qint64 live = scalarFor(m_database, check.live, sessionId, 1);
            const qint64 archived = scalarFor(m_database, check.archived, sessionId, 0);
            if (live != archived) {
                difference = Difference{QString::fromLatin1(check.what), live, archived};
                break;
            }
        }
        if (!difference) {
            const qint64 live = scalarFor(m_database, kChecks[0].live, sessionId, 1);
            const qint64 recorded = counts.value(QStringLiteral("challans"));
            if (live != recorded) {
                difference = Difference{QStringLiteral("recorded challan count"), live, recorded};
            }
        }
    }
    if (difference) {
        throw ArchiveException(
            QStringLiteral("The archive does not match the live data (%1: live %2, archive %3). "
                           "Nothing has been deleted. The file at %4 can be removed and the "
                           "archive run again.")
                .arg(difference->what)
                .arg(difference->live)
                .arg(difference->archived)
                .arg(QDir::toNativeSeparators(path)));
    }
}

void ArchiveService::removeLiveAndRecord(qint64 sessionId, const ArchivedSession& record,
                                         const QString& archivedAt, const QString& rowCounts,
                                         const ArchiveContents& contents) {
    const auto explain = [](const DatabaseException& error) {
        return QStringLiteral(
                   "The archive file was written and verified, but the live rows "
                   "could not be removed: %1. Nothing is lost. Run the archive again.")
            .arg(error.message());
    };
    // The record is written with the deletion, so no archived data is ever left without its
    // row in archived_sessions.
    writeInTransaction<ArchiveException>(m_database, explain, [&] {
        // A payment that stays live keeps the advance it was drawn from, or its receipt would
        // count the drawn money as money received.
        QList<qint64> usedUp;
        Statement read = m_database.prepare(QStringLiteral(
            "SELECT id FROM (" NIVORA_ADVANCES_LEAVING_WITH_SESSION ") ORDER BY id;"));
        read.bindAll(sessionId, sessionId);
        while (read.step()) {
            usedUp.append(read.integer(0));
        }
        m_database.execute(QStringLiteral("DELETE FROM challans WHERE session_id = ?;"), sessionId);
        for (qint64 id : std::as_const(usedUp)) {
            m_database.execute(QStringLiteral("DELETE FROM advance_credits WHERE id = ?;"), id);
        }
        m_database.execute(QStringLiteral("UPDATE sessions SET is_active = 0 WHERE id = ?;"),
                           sessionId);
        m_database.execute(
            QStringLiteral("INSERT INTO archived_sessions (session_name, file_path, start_date,"
                           " end_date, archived_at, row_counts, session_id, last_student_id)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?,"
                           " (SELECT COALESCE(MAX(id), 0) FROM students));"),
            record.name, record.filePath, Fmt::iso(record.startDate), Fmt::iso(record.endDate),
            archivedAt, rowCounts, sessionId);
        // The numbers leave the live data here, so numbering goes on counting them from now,
        // a receipt they hold in part is known to be held, and their months stay billed.
        contents.record(m_database, m_database.lastInsertRowId());
    });
}

QList<ArchivedSession> ArchiveService::archives() const {
    QList<ArchivedSession> sessions;
    Statement read = m_database.prepare(
        QStringLiteral("SELECT * FROM archived_sessions ORDER BY start_date DESC, id DESC;"));
    while (read.step()) {
        sessions.append(sessionFrom(read));
    }
    return sessions;
}

QList<ArchivedSession> ArchiveService::archivesInRange(const QDate& from, const QDate& to) const {
    QList<ArchivedSession> inRange;
    for (const ArchivedSession& session : archives()) {
        if (session.overlaps(from, to)) {
            inRange.append(session);
        }
    }
    return inRange;
}

QSet<qint64> ArchiveService::archivedAmong(const QList<Session>& sessions) const {
    QSet<qint64> archived;
    for (const ArchivedSession& record : archives()) {
        if (record.sessionId) {
            archived.insert(*record.sessionId);
        }
    }
    QSet<qint64> among;
    for (const Session& session : sessions) {
        if (session.id && archived.contains(*session.id)) {
            among.insert(*session.id);
        }
    }
    return among;
}

}  // namespace nivora

#undef NIVORA_ADVANCES_LEAVING_WITH_SESSION
