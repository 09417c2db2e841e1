/*
 * Queries the live archived_sessions table for archives whose contents were never read, so callers
 * can refuse to treat a date, number or student's challan as free. NIVORA_LAST_DAY bounds what
 * such an archive may hold by the later of its session's end and the day it was archived.
 * doubtFrom maps the first three columns of each query into an ArchiveDoubt, and firstOf turns a
 * query limited to one row into an optional.
 */
#include "core/database/archive_doubt.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"

#include <QDir>

namespace nivora {

namespace {

// The last day an archive may hold anything of.
#define NIVORA_LAST_DAY "MAX(end_date, substr(archived_at, 1, 10))"

ArchiveDoubt doubtFrom(const Statement& row) {
    return ArchiveDoubt{row.integer(0), row.text(1), row.text(2)};
}

std::optional<ArchiveDoubt> firstOf(Statement& read) {
    return read.step() ? std::optional(doubtFrom(read)) : std::nullopt;
}

}  // namespace

// The path is shown with the platform's own separators so the office can find the file as named.
QString ArchiveDoubt::unreadFile() const {
    return QStringLiteral(
               "its file %1 has not been read. Put that file back in the program's folder, from "
               "a backup if need be, then close and reopen Nivora.")
        .arg(QDir::toNativeSeparators(filePath));
}

// The comparison is on ISO text: '2024-03-05' <= '2024-06-30' holds as strings exactly as it does
// as dates, so the bound relies on stored dates in yyyy-MM-dd form.
QList<ArchiveDoubt> ArchiveDoubt::allDatedFrom(const Database& live, const QDate& day) {
    Statement read = live.prepare(QStringLiteral(
        "SELECT id, session_name, file_path FROM archived_sessions"
        " WHERE contents_read = 0 AND ? <= " NIVORA_LAST_DAY " ORDER BY id;"));
    read.bindAll(Fmt::iso(day));
    QList<ArchiveDoubt> doubts;
    while (read.step()) {
        doubts.append(doubtFrom(read));
    }
    return doubts;
}

std::optional<ArchiveDoubt> ArchiveDoubt::datedFrom(const Database& live, const QDate& day) {
    const QList<ArchiveDoubt> doubts = allDatedFrom(live, day);
    // The list is ordered by id, so the first entry is the oldest archive that may hold the day.
    return doubts.isEmpty() ? std::nullopt : std::optional(doubts.constFirst());
}

std::optional<ArchiveDoubt> ArchiveDoubt::challansIn(const Database& live, qint64 studentId,
                                                     const QDate& firstMonth,
                                                     const std::optional<QDate>& lastMonth) {
    // An archive read for its numbers knows the months it billed; one never read may have
    // billed any month up to its last day.
    Statement read = live.prepare(QStringLiteral(
        "SELECT s.id, s.session_name, s.file_path FROM archived_sessions s"
        " WHERE s.challans_read = 0 AND s.last_student_id >= ?"
        " AND CASE WHEN s.contents_read = 1"
        "  THEN EXISTS (SELECT 1 FROM archived_numbers n WHERE n.archive_id = s.id"
        "   AND n.kind = 'challan' AND n.period_year * 12 + n.period_month >= ?"
        "   AND (? IS NULL OR n.period_year * 12 + n.period_month <= ?))"
        "  ELSE ? <= " NIVORA_LAST_DAY " END"
        " ORDER BY s.id LIMIT 1;"));
    // Months are numbered on one line: March 2024 is 2024*12+3 = 24291, so a range that crosses a
    // year boundary compares as plain integers.
    const auto index = [](const QDate& month) { return month.year() * 12 + month.month(); };
    const std::optional<int> last =
        lastMonth ? std::optional<int>(index(*lastMonth)) : std::nullopt;
    // Binds in placeholder order: the student, the first month's index, the last month's index
    // twice (once for its NULL test, once as the bound), then the first day of the first month for
    // the date test of a never-read archive.
    read.bindAll(studentId, index(firstMonth), last, last,
                 Fmt::iso(QDate(firstMonth.year(), firstMonth.month(), 1)));
    return firstOf(read);
}

std::optional<ArchiveDoubt> ArchiveDoubt::challansOf(const Database& live, qint64 studentId) {
    Statement read = live.prepare(
        QStringLiteral("SELECT id, session_name, file_path FROM archived_sessions"
                       " WHERE challans_read = 0 AND last_student_id >= ? ORDER BY id LIMIT 1;"));
    read.bindAll(studentId);
    return firstOf(read);
}

bool ArchiveDoubt::anyChallansUnread(const Database& live) {
    return live.scalar(QStringLiteral(
               "SELECT EXISTS (SELECT 1 FROM archived_sessions WHERE challans_read = 0);")) != 0;
}

}  // namespace nivora

#undef NIVORA_LAST_DAY
