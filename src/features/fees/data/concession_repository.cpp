/*
 * Reads and writes student discounts in the concessions table, together with the fee heads each
 * one comes off, which live in concession_heads. Every reader selects the same columns, maps each
 * row through _concession, and lets _withHeads attach the head ids through batched queries. save,
 * replace and end each run inside writeInTransaction with their own message prefix. save and
 * replace first check the terms with _check and stamp approver and time through _approved, and
 * writeWithin does the insert or update along with its heads. Month ranges are compared either as
 * month indexes or as ISO date text.
 */
#include "features/fees/data/concession_repository.h"

#include "core/database/archive_doubt.h"
#include "core/database/database.h"
#include "core/database/database_exception.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/security/verified_approval.h"
#include "core/utils/clock.h"
#include "features/fees/domain/concession_write_exception.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace nivora {

namespace {

// The columns every reader selects, in table order.
const QString columns = QStringLiteral(
    "id, student_id, kind, value, reason, active_from, active_to, covers_extra, source,"
    " approver_id, approved_at");

// Bound parameters per statement stay well below SQLite's limit however many rows a read
// returns.
constexpr qsizetype headBatch = 500;

// Takes day one of the month, adds a month and steps back a day, so February 2024 gives 2024-02-29
// whatever day `month` holds.
QDate lastDayOf(const QDate& month) {
    return QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1);
}

// Only the year and month of the argument count.
QDate firstDayOf(const QDate& month) {
    return QDate(month.year(), month.month(), 1);
}

// An absent date is stored as NULL, not as empty text.
std::optional<QString> storedDate(const std::optional<QDate>& date) {
    return date ? std::optional<QString>(Fmt::iso(*date)) : std::nullopt;
}

std::optional<QString> storedMoment(const std::optional<QDateTime>& moment) {
    return moment ? std::optional<QString>(Fmt::stamp(*moment)) : std::nullopt;
}

// The active rows of one month: started on or before its last day and not ended before its
// first. Stored dates compare correctly as text.
const QString activeInMonth =
    QStringLiteral("active_from <= ? AND (active_to IS NULL OR active_to = '' OR active_to >= ?)");

}  // namespace

// Returns every discount of the student, ended ones included, newest start first, with the larger
// id first on equal starts.
QList<Concession> ConcessionRepository::forStudent(qint64 studentId) const {
    Statement rows = m_database.prepare(QStringLiteral("SELECT ") + columns +
                                        QStringLiteral(" FROM concessions WHERE student_id = ?"
                                                       " ORDER BY active_from DESC, id DESC;"));
    rows.bindAll(studentId);
    return _withHeads(rows);
}

// Binds the month's last day against active_from and its first day against active_to. A discount
// running 2025-03-01 to 2025-03-31 therefore counts for March 2025 but not for April.
StudentConcessions ConcessionRepository::activeFor(qint64 studentId, const QDate& month) const {
    Statement rows =
        m_database.prepare(QStringLiteral("SELECT ") + columns +
                           QStringLiteral(" FROM concessions WHERE student_id = ?"
                                          " AND ") +
                           activeInMonth + QStringLiteral(" ORDER BY active_from, id;"));
    rows.bindAll(studentId, Fmt::iso(lastDayOf(month)), Fmt::iso(firstDayOf(month)));
    return StudentConcessions{_withHeads(rows)};
}

// Applies the same month test as activeFor across all students, grouped by student id. A student
// with no active discount gets no entry.
QHash<qint64, StudentConcessions> ConcessionRepository::activeOn(const QDate& month) const {
    Statement rows = m_database.prepare(QStringLiteral("SELECT ") + columns +
                                        QStringLiteral(" FROM concessions WHERE ") + activeInMonth +
                                        QStringLiteral(" ORDER BY active_from, id;"));
    rows.bindAll(Fmt::iso(lastDayOf(month)), Fmt::iso(firstDayOf(month)));
    QHash<qint64, StudentConcessions> byStudent;
    for (const Concession& concession : _withHeads(rows)) {
        byStudent[concession.studentId].list.append(concession);
    }
    return byStudent;
}

// There is no bound on the start: a sibling discount starting after the month still qualifies if
// it has not ended before the month's first day. Rows come newest start first per student, so only
// the first one seen for each student is kept.
QHash<qint64, Concession> ConcessionRepository::currentSiblingDiscounts(const QDate& month) const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT ") + columns +
        QStringLiteral(" FROM concessions WHERE source = 'sibling'"
                       " AND (active_to IS NULL OR active_to = '' OR active_to >= ?)"
                       " ORDER BY student_id, active_from DESC, id DESC;"));
    rows.bindAll(Fmt::iso(firstDayOf(month)));
    QHash<qint64, Concession> newest;
    for (const Concession& concession : _withHeads(rows)) {
        if (!newest.contains(concession.studentId)) {
            newest.insert(concession.studentId, concession);
        }
    }
    return newest;
}

// Steps the row statement to its end before querying any heads, then looks up heads in chunks of
// headBatch ids. For example, 1,200 ids make three queries of 500, 500 and 200. A discount with no
// head rows gets an empty set.
QList<Concession> ConcessionRepository::_withHeads(Statement& rows) const {
    QList<Concession> concessions;
    QList<qint64> ids;
    while (rows.step()) {
        concessions.append(_concession(rows));
        ids.append(*concessions.constLast().id);
    }
    QHash<qint64, std::set<qint64>> heads;
    for (qsizetype first = 0; first < ids.size(); first += headBatch) {
        const QList<qint64> batch = ids.mid(first, headBatch);
        // One placeholder per id in this chunk. Parameters bind from 1, hence index + 1.
        QStringList marks(batch.size(), QStringLiteral("?"));
        Statement headRows = m_database.prepare(
            QStringLiteral("SELECT concession_id, fee_head_id FROM concession_heads"
                           " WHERE concession_id IN (") +
            marks.join(QStringLiteral(", ")) + QStringLiteral(");"));
        for (qsizetype index = 0; index < batch.size(); ++index) {
            headRows.bind(static_cast<int>(index + 1), batch.at(index));
        }
        while (headRows.step()) {
            heads[headRows.integer(QStringLiteral("concession_id"))].insert(
                headRows.integer(QStringLiteral("fee_head_id")));
        }
    }
    for (Concession& concession : concessions) {
        concession.headIds = heads.value(*concession.id);
    }
    return concessions;
}

// An empty active_to is read as no end, matching the SQL filters, and covers_extra counts as true
// only when it is 1.
Concession ConcessionRepository::_concession(const Statement& row) {
    const std::optional<QString> activeTo = row.optionalText(QStringLiteral("active_to"));
    return Concession{
        .id = row.integer(QStringLiteral("id")),
        .studentId = row.integer(QStringLiteral("student_id")),
        .kind = ConcessionKind::fromDb(row.text(QStringLiteral("kind"))),
        .value = row.integer(QStringLiteral("value")),
        .headIds = {},
        .coversExtra = row.integer(QStringLiteral("covers_extra")) == 1,
        .source = ConcessionSource::fromDb(row.text(QStringLiteral("source"))),
        .reason = row.optionalText(QStringLiteral("reason")),
        .activeFrom = *Fmt::parseIso(row.text(QStringLiteral("active_from"))),
        .activeTo = activeTo && !activeTo->isEmpty() ? Fmt::parseIso(activeTo) : std::nullopt,
        .approverId = row.optionalInteger(QStringLiteral("approver_id")),
        .approvedAt = Fmt::parseStamp(row.optionalText(QStringLiteral("approved_at"))),
    };
}

// Rules are checked in order, so only the first broken one is reported. The percent ceiling is
// 10000, which the message treats as 100%. The end check compares months, so an end on an earlier
// day of the start month passes.
void ConcessionRepository::_check(const Concession& concession) {
    if (concession.headIds.empty() && !concession.coversExtra) {
        throw ConcessionWriteException(
            QStringLiteral("Pick at least one charge the discount comes off."));
    }
    if (concession.value < 1) {
        throw ConcessionWriteException(QStringLiteral("Enter how much the discount is."));
    }
    if (concession.kind == ConcessionKind::percent && concession.value > 10000) {
        throw ConcessionWriteException(
            QStringLiteral("A percentage discount cannot be more than 100%."));
    }
    if (concession.activeTo && Concession::monthIndex(*concession.activeTo) <
                                   Concession::monthIndex(concession.activeFrom)) {
        throw ConcessionWriteException(QStringLiteral("The discount ends before it starts."));
    }
}

// Returns a copy of the terms with the approver from the verified approval and the clock's current
// time; the given concession is left as it was.
Concession ConcessionRepository::_approved(const Concession& concession,
                                           const VerifiedApproval& approval) const {
    Concession approved = concession;
    approved.approverId = approval.approverId();
    approved.approvedAt = m_clock.now();
    return approved;
}

bool ConcessionRepository::_exists(qint64 concessionId) const {
    return m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM concessions WHERE id = ?;"),
                             concessionId) > 0;
}

// Validation and stamping happen before the transaction is opened, so a refused discount starts no
// transaction.
qint64 ConcessionRepository::save(const Concession& concession, const VerifiedApproval& approval) {
    _check(concession);
    const Concession approved = _approved(concession, approval);
    return writeInTransaction<ConcessionWriteException>(
        m_database, QStringLiteral("Could not save the discount: "),
        [&] { return writeWithin(approved); });
}

// The current row's existence is checked inside the transaction. When the new start falls in the
// same month as the old start or earlier, the row is overwritten in place and keeps its id. A
// later start splits the discount instead: for example, old from January and new from April leaves
// the old row ending on the last day of March, plus a new row from April.
qint64 ConcessionRepository::replace(const Concession& current, const Concession& updated,
                                     const VerifiedApproval& approval) {
    _check(updated);
    const Concession approved = _approved(updated, approval);
    return writeInTransaction<ConcessionWriteException>(
        m_database, QStringLiteral("Could not change the discount: "), [&] {
            if (!current.id || !_exists(*current.id)) {
                throw ConcessionWriteException(missingMessage());
            }
            if (Concession::monthIndex(updated.activeFrom) <=
                Concession::monthIndex(current.activeFrom)) {
                Concession overwrite = approved;
                overwrite.id = current.id;
                return writeWithin(overwrite);
            }
            // The old terms stay on the months before the new start. A discount that had
            // already ended earlier keeps its own end: it is never lengthened.
            const QString dayBefore = Fmt::iso(firstDayOf(updated.activeFrom).addDays(-1));
            m_database.execute(
                QStringLiteral("UPDATE concessions SET active_to = CASE"
                               " WHEN active_to IS NOT NULL AND active_to <> '' AND active_to < ?"
                               " THEN active_to ELSE ? END WHERE id = ?;"),
                dayBefore, dayBefore, *current.id);
            // The new terms go in as a new row and belong to the current discount's student,
            // whatever studentId `updated` carries.
            Concession fresh = approved;
            fresh.id.reset();
            fresh.studentId = current.studentId;
            return writeWithin(fresh);
        });
}

// Reads the row first and throws missingMessage when it is gone. An end month before the start
// month deletes the discount, but only when no challan, live or archived, covers its months or
// carries a share of it, and no archive is in doubt. Otherwise active_to becomes the last day of
// lastMonth.
void ConcessionRepository::end(qint64 concessionId, const QDate& lastMonth,
                               [[maybe_unused]] const VerifiedApproval& approval) {
    writeInTransaction<ConcessionWriteException>(
        m_database, QStringLiteral("Could not end the discount: "), [&] {
            Statement start = m_database.prepare(QStringLiteral(
                "SELECT student_id, active_from, active_to FROM concessions WHERE id = ?;"));
            start.bindAll(concessionId);
            if (!start.step()) {
                throw ConcessionWriteException(missingMessage());
            }
            const QDate startDate = *Fmt::parseIso(start.text(QStringLiteral("active_from")));
            const std::optional<QString> activeTo = start.optionalText(QStringLiteral("active_to"));
            const std::optional<QDate> storedEnd =
                activeTo && !activeTo->isEmpty() ? Fmt::parseIso(activeTo) : std::nullopt;
            // Any day of lastMonth stands for the whole month, because the end is stored as its
            // last day.
            const QDate endDate = lastDayOf(lastMonth);
            // Ending only ever shortens a discount: a later month would give months off that
            // nobody approved.
            if (storedEnd && Concession::monthIndex(endDate) > Concession::monthIndex(*storedEnd)) {
                const QString stored = Fmt::monthYear(*storedEnd);
                throw ConcessionWriteException(QStringLiteral("This discount already ends with ") +
                                               stored + QStringLiteral(". End it with ") + stored +
                                               QStringLiteral(" or an earlier month."));
            }
            // One statement either way; the heads of a deleted discount go with it.
            if (Concession::monthIndex(endDate) < Concession::monthIndex(startDate)) {
                if (const std::optional<QDate> billed =
                        _firstBilledMonth(concessionId, start.integer(QStringLiteral("student_id")),
                                          startDate, storedEnd)) {
                    // Deleting it would take its approval off the record of months billed.
                    throw ConcessionWriteException(
                        Fmt::monthYear(*billed) +
                        QStringLiteral(" has already been billed, so this discount stays on "
                                       "record. End it with ") +
                        Fmt::monthYear(std::max(*billed, firstDayOf(startDate))) +
                        QStringLiteral(" or a later month."));
                }
                // Even when no billed month is found, an archive in doubt blocks the delete. The
                // message names the archive's session and adds the doubt's unreadFile text.
                if (const std::optional<ArchiveDoubt> doubt = ArchiveDoubt::challansIn(
                        m_database, start.integer(QStringLiteral("student_id")), startDate,
                        storedEnd)) {
                    throw ConcessionWriteException(
                        QStringLiteral("This discount cannot be taken off the record yet: the "
                                       "archive of the session %1 may hold months billed with "
                                       "it, and ")
                            .arg(doubt->name) +
                        doubt->unreadFile());
                }
                m_database.execute(QStringLiteral("DELETE FROM concessions WHERE id = ?;"),
                                   concessionId);
            } else {
                m_database.execute(
                    QStringLiteral("UPDATE concessions SET active_to = ? WHERE id = ?;"),
                    Fmt::iso(endDate), concessionId);
            }
        });
}

// Three selects joined by UNION are ordered by year, then month, and cut to one row, so the
// earliest billed month comes back. Months compare as year * 12 + month against the bound indexes.
// A null end index opens the upper bound through "? IS NULL", which is why each end index is bound
// twice per branch.
std::optional<QDate> ConcessionRepository::_firstBilledMonth(
    qint64 concessionId, qint64 studentId, const QDate& start,
    const std::optional<QDate>& end) const {
    // The student's challans of the months it covers, live or taken by an archive, and any
    // challan that carries a share of it whatever its month.
    Statement billed = m_database.prepare(QStringLiteral(
        "SELECT period_year, period_month FROM challans WHERE student_id = ?"
        " AND period_year * 12 + period_month >= ? AND (? IS NULL OR period_year * 12 +"
        " period_month <= ?)"
        " UNION SELECT period_year, period_month FROM archived_challans WHERE student_id = ?"
        " AND period_year * 12 + period_month >= ? AND (? IS NULL OR period_year * 12 +"
        " period_month <= ?)"
        " UNION SELECT c.period_year, c.period_month FROM challans c"
        " JOIN challan_items i ON i.challan_id = c.id"
        " JOIN challan_concessions s ON s.challan_item_id = i.id WHERE s.concession_id = ?"
        " ORDER BY 1, 2 LIMIT 1;"));
    const std::optional<int> endIndex =
        end ? std::optional<int>(Concession::monthIndex(*end)) : std::nullopt;
    const int startIndex = Concession::monthIndex(start);
    billed.bindAll(studentId, startIndex, endIndex, endIndex, studentId, startIndex, endIndex,
                   endIndex, concessionId);
    if (!billed.step()) {
        return std::nullopt;
    }
    // Columns are read by position, year then month, and the result is the first day of that
    // month.
    return QDate(static_cast<int>(billed.integer(0)), static_cast<int>(billed.integer(1)), 1);
}

// Without an id, inserts a row and takes the new row id. With an id, updates every column except
// student_id, throws when no row matched, and deletes the old heads so the head list is replaced
// rather than merged. Either way, each id in headIds is then inserted through one prepared
// statement that is reset between rows.
qint64 ConcessionRepository::writeWithin(const Concession& concession) {
    const QString kind = concession.kind.dbValue();
    const QString source = concession.source.dbValue();
    const QString activeFrom = Fmt::iso(concession.activeFrom);
    const std::optional<QString> activeTo = storedDate(concession.activeTo);
    const std::optional<QString> approvedAt = storedMoment(concession.approvedAt);
    qint64 id = 0;
    if (!concession.id) {
        m_database.execute(
            QStringLiteral("INSERT INTO concessions (student_id, kind, value, reason, active_from,"
                           " active_to, covers_extra, source, approver_id, approved_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
            concession.studentId, kind, concession.value, concession.reason, activeFrom, activeTo,
            concession.coversExtra, source, concession.approverId, approvedAt);
        id = m_database.lastInsertRowId();
    } else {
        id = *concession.id;
        const int changed = m_database.execute(
            QStringLiteral("UPDATE concessions SET kind = ?, value = ?, reason = ?,"
                           " active_from = ?, active_to = ?, covers_extra = ?, source = ?,"
                           " approver_id = ?, approved_at = ? WHERE id = ?;"),
            kind, concession.value, concession.reason, activeFrom, activeTo, concession.coversExtra,
            source, concession.approverId, approvedAt, id);
        if (changed == 0) {
            throw ConcessionWriteException(missingMessage());
        }
        m_database.execute(QStringLiteral("DELETE FROM concession_heads WHERE concession_id = ?;"),
                           id);
    }
    Statement insertHead = m_database.prepare(
        QStringLiteral("INSERT INTO concession_heads (concession_id, fee_head_id) VALUES (?, ?);"));
    for (const qint64 headId : concession.headIds) {
        insertHead.bindAll(id, headId);
        insertHead.run();
        insertHead.reset();
    }
    return id;
}

}  // namespace nivora
