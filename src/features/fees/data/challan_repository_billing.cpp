/*
 * Generates a month's challans for a list of students, writes them, and then spends any advance
 * credit those students hold on their open challans. preview builds a draft for each student from
 * the fee settings, the months already billed, that month's cancellations and any carried arrears,
 * and refuses months that an unread archive might already cover. commit runs the archive checks
 * again inside one write, numbers each billable draft through Numbering, and inserts the challan
 * with its lines and concession shares. Only after every challan exists does it draw advances
 * down. Several cached statements are reset by scope guards so the connection can reuse them
 * across many calls.
 */
#include "features/fees/data/challan_repository.h"

#include "core/database/archive_doubt.h"
#include "core/database/archived_numbers.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/write_in_transaction.h"
#include "core/fmt.h"
#include "core/settings/app_settings.h"
#include "core/utils/clock.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/domain/challan_builder.h"
#include "features/fees/domain/fee_write_exception.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>

namespace nivora {

namespace {

// Hands out the challan numbers of one run. A month's sequence (the months its format numbers
// as one, that month alone under the usual format) starts after the numbers it has given: its
// challans, its cancelled challans whose rows are gone, and its challans an archive took out
// of the live data. It then moves past every number still taken: by a challan, by a cancelled
// challan, or by a challan an archive holds, so no number is ever given twice. A number
// counted twice leaves a gap, never a repeat. The format holds "{seq}", so every sequence
// number spells a different number and the search always ends.
class Numbering {
public:
    // Reads every cancellation once. Each later number check and each month's starting count then
    // works from memory instead of running another query. Both lists stay fixed for the life of
    // the object, which is one commit run.
    Numbering(Database& database, QString format)
        : m_database(database), m_format(std::move(format)) {
        Statement cancelled = m_database.prepare(
            QStringLiteral("SELECT challan_no, period_year, period_month FROM challan_adjustments"
                           " WHERE kind = 'cancelled';"));
        while (cancelled.step()) {
            m_cancelled.insert(cancelled.text(0));
            // Months are kept as the first day so that the range test in next compares whole
            // months against a sequence's first and last days.
            m_cancelledMonths.append(QDate(static_cast<int>(cancelled.integer(1)),
                                           static_cast<int>(cancelled.integer(2)), 1));
        }
    }

    // Works out the starting sequence only once per month key, then steps past taken numbers.
    // Example: a sequence span with 40 billed challans, 2 cancelled and 3 archived starts at 46.
    // If 46 is found taken, 47 is tried, and the key then stores 48 for the month's next challan.
    QString next(int year, int month) {
        // Month numbers run from 1 to 12, so year * 12 + month gives each calendar month its own
        // key.
        const int key = year * 12 + month;
        if (!m_nextSeq.contains(key)) {
            const ChallanBuilder::Sequence sequence =
                ChallanBuilder::sequenceOf(m_format, year, month);
            // The row-value BETWEEN compares year first and then month, so a sequence span that
            // crosses a year end is still one range.
            const qint64 billed = m_database.scalar(
                QStringLiteral("SELECT COUNT(*) FROM challans WHERE (period_year, period_month)"
                               " BETWEEN (?, ?) AND (?, ?);"),
                sequence.first.year(), sequence.first.month(), sequence.last.year(),
                sequence.last.month());
            const qint64 cancelled = std::count_if(
                m_cancelledMonths.cbegin(), m_cancelledMonths.cend(),
                [&](const QDate& cancelledIn) {
                    return cancelledIn >= sequence.first && cancelledIn <= sequence.last;
                });
            const qint64 archived = ArchivedNumbers::in(m_database, ArchivedNumbers::Kind::challan,
                                                        sequence.first, sequence.last);
            // Plus one because sequence numbers start at 1: with nothing given yet, the first
            // number is 1.
            m_nextSeq.insert(key, billed + cancelled + archived + 1);
        }
        qint64 seq = m_nextSeq.value(key);
        QString number = ChallanBuilder::number(m_format, year, month, seq);
        // Each taken number costs one isTaken call, so a run of taken numbers is walked one at a
        // time.
        while (isTaken(number)) {
            number = ChallanBuilder::number(m_format, year, month, ++seq);
        }
        // Stores the number after the one just returned, so the next call for this month starts
        // past it without checking it again.
        m_nextSeq.insert(key, seq + 1);
        return number;
    }

private:
    // Checks the in-memory cancelled set first, and asks the live and archived challan tables in
    // one query only when that misses.
    bool isTaken(const QString& number) {
        if (m_cancelled.contains(number)) {
            return true;
        }
        return keptScalar(m_database,
                          QStringLiteral("SELECT EXISTS (SELECT 1 FROM challans"
                                         " WHERE challan_no = ?)"
                                         " OR EXISTS (SELECT 1 FROM archived_challans"
                                         " WHERE challan_no = ?);"),
                          number, number) != 0;
    }

    Database& m_database;
    QString m_format;
    QSet<QString> m_cancelled;
    // The first day of the billing month of each cancelled challan.
    QList<QDate> m_cancelledMonths;
    // The next sequence number to try, keyed by year * 12 + month. A key is filled on its first
    // request and advanced on every call after that.
    QHash<int, qint64> m_nextSeq;
};

// One advance with money still unspent. remaining is lowered in memory as payments are drawn from
// it. receivedOn, method and receiptNo are copied onto each payment made from it.
struct HeldCredit {
    qint64 id = 0;
    Money remaining;
    QString receivedOn;
    QString method;
    std::optional<QString> receiptNo;
};

}  // namespace

// Shared text for the refusal that commit raises when the format lacks the sequence placeholder.
QString ChallanRepository::formatWithoutSequenceMessage() {
    return QStringLiteral(
        "The challan number format has no {seq}, so every challan of a month would get the "
        "same number. Add {seq} to the format in Settings, then generate again.");
}

// Names the archived session that already holds this student's challan for the month, taking the
// lowest archive row id when several do. Returns nothing if none does.
std::optional<QString> ChallanRepository::archivedChallanOf(qint64 studentId, int year,
                                                            int month) const {
    // Kept on the connection: a billing run asks it of every challan it writes.
    Statement& read = m_database.cached(QStringLiteral(
        "SELECT s.session_name FROM archived_challans c JOIN archived_sessions s"
        " ON s.id = c.archive_id WHERE c.student_id = ? AND c.period_year = ?"
        " AND c.period_month = ? ORDER BY s.id LIMIT 1;"));
    // Resets on every exit, including an exception thrown by step or text, so the cached statement
    // is never left mid-read for the next caller.
    const auto done = qScopeGuard([&read] { read.reset(); });
    read.bindAll(studentId, year, month);
    return read.step() ? std::optional(read.text(0)) : std::nullopt;
}

// Throws a FeeWriteException naming the month and the archive in doubt. For each draft, and only
// while some archive's challans are unread, it asks about that student and month. Then, once per
// month, it asks about an archive dated from the first month of the numbering sequence, since
// Numbering would hand out numbers from that whole span.
void ChallanRepository::_refuseWhatAnArchiveMayHold(const QList<const ChallanDraft*>& billable,
                                                    const QString& challanNoFormat) const {
    // Asked once for the whole run, so the per-student doubt query runs only when it can find
    // something.
    const bool challansUnread = ArchiveDoubt::anyChallansUnread(m_database);
    QSet<int> monthsAsked;
    for (const ChallanDraft* draft : billable) {
        const QDate month(draft->periodYear, draft->periodMonth, 1);
        if (challansUnread) {
            if (const std::optional<ArchiveDoubt> doubt = ArchiveDoubt::challansIn(
                    m_database, draft->student.id().value_or(0), month, month)) {
                throw FeeWriteException(QStringLiteral("%1 cannot be billed yet: the archive of "
                                                       "the session %2 may hold challans of that "
                                                       "month, and ")
                                            .arg(Fmt::monthYear(month), doubt->name) +
                                        doubt->unreadFile());
            }
        }
        // The student check above depends on each draft, but this numbering check depends only on
        // the month, so it is skipped for months already asked.
        const int key = month.year() * 12 + month.month();
        if (monthsAsked.contains(key)) {
            continue;
        }
        monthsAsked.insert(key);
        const ChallanBuilder::Sequence sequence =
            ChallanBuilder::sequenceOf(challanNoFormat, month.year(), month.month());
        if (const std::optional<ArchiveDoubt> doubt =
                ArchiveDoubt::datedFrom(m_database, sequence.first)) {
            throw FeeWriteException(QStringLiteral("%1 cannot be billed yet: the archive of the "
                                                   "session %2 may hold the challan numbers its "
                                                   "challans would be given, and ")
                                        .arg(Fmt::monthYear(month), doubt->name) +
                                    doubt->unreadFile());
        }
    }
}

// Returns the name of an archive made from this session, taking the lowest archive id when there
// are several. commit uses it to refuse writing into that session. A plain prepared statement is
// used because commit calls it once per distinct session.
std::optional<QString> ChallanRepository::archivedSessionName(qint64 sessionId) const {
    Statement read = m_database.prepare(
        QStringLiteral("SELECT session_name FROM archived_sessions WHERE session_id = ?"
                       " ORDER BY id LIMIT 1;"));
    read.bindAll(sessionId);
    return read.step() ? std::optional(read.text(0)) : std::nullopt;
}

// Returns a draft for every student, billable or not. It runs the archive refusal on the billable
// ones so that a run commit would refuse is stopped before it is shown. A student without an id is
// looked up as 0. Arrears are summed only when the setting carries them forward, and are zero
// otherwise.
QList<ChallanDraft> ChallanRepository::preview(
    const QList<Student>& students, const Session& session, int year, int month,
    const AppSettings& settings, const QList<FeeHead>& feeHeads, const FeeGrid& feeGrid,
    const FeeGrid& termCharges, const SeasonalMap& seasonalHeads,
    const QHash<qint64, StudentConcessions>& concessions) const {
    // One read for the month: the adjustments are not indexed by student.
    const QHash<qint64, CancelledMonth> cancelled = cancelledIn(year, month);
    QList<ChallanDraft> drafts;
    drafts.reserve(students.size());
    for (const Student& student : students) {
        const qint64 studentId = student.id().value_or(0);
        const qint64 classId = student.classId();
        drafts.append(ChallanBuilder::build(ChallanBuilder::Request{
            .student = student,
            .session = session,
            .year = year,
            .month = month,
            .dueDay = settings.challanDueDay(),
            .feeHeads = feeHeads,
            .classFees = feeGrid.value(classId),
            .termCharges = termCharges.value(classId),
            .seasonalHeads = seasonalHeads.value(classId),
            .billedPeriods = billedPeriods(studentId),
            .cancelled = cancelled.contains(studentId) ? std::optional(cancelled.value(studentId))
                                                       : std::nullopt,
            .concessions = concessions.value(studentId),
            .arrears =
                settings.arrearsCarryForward() ? arrearsFor(studentId, year, month) : Money(),
        }));
    }
    // Pointers into drafts stay valid because drafts is not changed again before it is returned.
    QList<const ChallanDraft*> billable;
    for (const ChallanDraft& draft : drafts) {
        if (draft.isBillable()) {
            billable.append(&draft);
        }
    }
    _refuseWhatAnArchiveMayHold(billable, settings.challanNoFormat());
    return drafts;
}

// Gives the period keys of every month billed to the student, live or archived, and they are
// handed to the builder as billedPeriods. UNION also drops a month that appears in both tables.
QSet<QString> ChallanRepository::billedPeriods(qint64 studentId) const {
    // A month an archive took the challan of is billed as much as a live one.
    Statement& rows = m_database.cached(
        QStringLiteral("SELECT period_year, period_month FROM challans WHERE student_id = ?"
                       " UNION SELECT period_year, period_month FROM archived_challans"
                       " WHERE student_id = ?;"));
    rows.bindAll(studentId, studentId);
    QSet<QString> periods;
    while (rows.step()) {
        periods.insert(ChallanBuilder::periodKey(static_cast<int>(rows.integer(0)),
                                                 static_cast<int>(rows.integer(1))));
    }
    return periods;
}

// Maps each student cancelled in the given month to the date and reason of that cancellation.
QHash<qint64, CancelledMonth> ChallanRepository::cancelledIn(int year, int month) const {
    Statement& rows = m_database.cached(
        QStringLiteral("SELECT student_id, done_at, reason FROM challan_adjustments"
                       " WHERE kind = 'cancelled' AND period_year = ? AND period_month = ?"
                       " ORDER BY done_at, id;"));
    rows.bindAll(year, month);
    QHash<qint64, CancelledMonth> students;
    while (rows.step()) {
        // Later rows replace earlier ones: a month cancelled twice shows its last cancellation.
        const std::optional<QDateTime> doneAt = Fmt::parseStamp(rows.text(1));
        students.insert(rows.integer(0),
                        CancelledMonth{.cancelledOn = doneAt ? doneAt->date() : QDate(),
                                       .reason = rows.text(2)});
    }
    return students;
}

// Sums only positive balances from months strictly before the given one, so overpaid months never
// reduce arrears. Example: for month 3, months 1 and 2 of the same year and every month of earlier
// years count, while month 3 and later months do not.
Money ChallanRepository::arrearsFor(qint64 studentId, int year, int month) const {
    return Money(keptScalar(
        m_database,
        QStringLiteral("SELECT COALESCE(SUM(balance), 0) FROM challan_balances WHERE student_id = ?"
                       " AND (period_year < ? OR (period_year = ? AND period_month < ?))"
                       " AND balance > 0;"),
        studentId, year, year, month));
}

// Returns the balance row of a student's challan for one month, or nothing if that month is not
// billed.
std::optional<Challan> ChallanRepository::forStudentPeriod(qint64 studentId, int year,
                                                           int month) const {
    // Kept on the connection, like the challan's lines: a month's family sheets ask for
    // thousands.
    Statement& row = m_database.cached(
        QStringLiteral("SELECT * FROM challan_balances WHERE student_id = ? AND period_year = ?"
                       " AND period_month = ?;"));
    const auto done = qScopeGuard([&row] { row.reset(); });
    row.bindAll(studentId, year, month);
    return row.step() ? std::optional<Challan>(_challan(row)) : std::nullopt;
}

// Returns how many challans were written, and returns 0 without opening a transaction when no
// draft is billable. The steps run in this order: placeholder check, archived sessions, archived
// challans per draft, archive doubt, numbering and inserts in draft order, and finally advances.
// Advances come last so a student's credit can reach every month written in the run.
int ChallanRepository::commit(const QList<ChallanDraft>& drafts, const AppSettings& settings) {
    QList<const ChallanDraft*> billable;
    for (const ChallanDraft& draft : drafts) {
        if (draft.isBillable()) {
            billable.append(&draft);
        }
    }
    if (billable.isEmpty()) {
        return 0;
    }
    // Refused before anything is written: without "{seq}" every number of a month is the
    // same, and the search for a free one could never end.
    if (!settings.challanNoFormat().contains(AppSettings::sequencePlaceholder())) {
        throw FeeWriteException(formatWithoutSequenceMessage());
    }
    return writeInTransaction<FeeWriteException>(
        m_database, QStringLiteral("Could not generate challans: "), [&] {
            // Whatever its active flag says: the flag can be switched on again by hand.
            QList<qint64> sessions;
            // Each session is checked once, however many drafts share it.
            for (const ChallanDraft* draft : billable) {
                if (sessions.contains(draft->sessionId)) {
                    continue;
                }
                sessions.append(draft->sessionId);
                if (const std::optional<QString> archived = archivedSessionName(draft->sessionId)) {
                    throw FeeWriteException(
                        QStringLiteral("The session %1 is archived, so no challan can be "
                                       "written in it.")
                            .arg(*archived));
                }
            }
            // Checked again inside the write: the drafts may have been built before an
            // archive took their months.
            for (const ChallanDraft* draft : billable) {
                if (const std::optional<QString> archived = archivedChallanOf(
                        draft->student.id().value_or(0), draft->periodYear, draft->periodMonth)) {
                    throw FeeWriteException(
                        QStringLiteral("%1 of %2 is billed already in the archive of the session "
                                       "%3, so it cannot be billed again.")
                            .arg(Fmt::monthYear(QDate(draft->periodYear, draft->periodMonth, 1)),
                                 draft->student.fullName(), *archived));
                }
            }
            _refuseWhatAnArchiveMayHold(billable, settings.challanNoFormat());
            // One instance serves the whole run, so numbers given to earlier drafts are skipped by
            // later ones, both through its counters and through the challans already inserted. It
            // is built only after every check passes.
            Numbering numbering(m_database, settings.challanNoFormat());
            // One stamp for the whole run, so every challan written now shares its created_at.
            const QString createdAt = Fmt::stamp(m_clock);
            // Students are kept in the order first seen, with no repeats, so each one's advances
            // are drawn once.
            QList<qint64> students;
            for (const ChallanDraft* draft : billable) {
                _writeChallan(*draft, numbering.next(draft->periodYear, draft->periodMonth),
                              createdAt);
                const qint64 studentId = draft->student.id().value_or(0);
                if (!students.contains(studentId)) {
                    students.append(studentId);
                }
            }
            // One query finds the few students who hold an advance; the others need none.
            const QSet<qint64> holding = _studentsHoldingAdvances();
            for (const qint64 studentId : students) {
                if (holding.contains(studentId)) {
                    _drawDownAdvances(studentId);
                }
            }
            return static_cast<int>(billable.size());
        });
}

// Inserts the challan with fine fixed at 0 and net payable taken from the draft. It then writes
// each line and that line's concession shares, keyed by the row ids just created, and returns the
// challan's id.
qint64 ChallanRepository::_writeChallan(const ChallanDraft& draft, const QString& challanNo,
                                        const QString& createdAt) {
    Statement& insertChallan = m_database.cached(QStringLiteral(
        "INSERT INTO challans (challan_no, student_id, session_id, period_year, period_month,"
        " issue_date, due_date, gross_total, concession_total, arrears, fine, net_payable,"
        " created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?);"));
    insertChallan.bindAll(challanNo, draft.student.id().value_or(0), draft.sessionId,
                          draft.periodYear, draft.periodMonth, Fmt::iso(draft.issueDate),
                          Fmt::iso(draft.dueDate), draft.gross.paisa(), draft.concession.paisa(),
                          draft.arrears.paisa(), draft.netPayable().paisa(), createdAt);
    insertChallan.run();
    // Read straight after the insert, before the line inserts replace the last row id.
    const qint64 challanId = m_database.lastInsertRowId();
    for (const ChallanItem& line : draft.items) {
        Statement& insertLine = m_database.cached(
            QStringLiteral("INSERT INTO challan_items (challan_id, fee_head_id, description,"
                           " amount, concession) VALUES (?, ?, ?, ?, ?);"));
        insertLine.bindAll(challanId, line.feeHeadId, line.description, line.amount.paisa(),
                           line.concession.paisa());
        insertLine.run();
        _writeShares(m_database.lastInsertRowId(), line.shares);
    }
    return challanId;
}

void ChallanRepository::_writeShares(qint64 lineId, const QList<ConcessionShare>& shares) {
    for (const ConcessionShare& share : shares) {
        // Shares under one paisa are skipped, so zero or negative shares leave no row.
        if (share.amount.paisa() < 1) {
            continue;
        }
        Statement& insertShare = m_database.cached(
            QStringLiteral("INSERT INTO challan_concessions (challan_item_id, concession_id,"
                           " source, reason, amount) VALUES (?, ?, ?, ?, ?);"));
        insertShare.bindAll(lineId, share.concessionId, share.source.dbValue(), share.reason,
                            share.amount.paisa());
        insertShare.run();
    }
}

// Gives each student with at least one advance that still has money left. DISTINCT keeps one entry
// per student however many such advances they hold.
QSet<qint64> ChallanRepository::_studentsHoldingAdvances() const {
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT DISTINCT student_id FROM advance_balances WHERE remaining > 0;"));
    QSet<qint64> students;
    while (rows.step()) {
        students.insert(rows.integer(0));
    }
    return students;
}

void ChallanRepository::_drawDownAdvances(qint64 studentId) {
    QList<HeldCredit> credits;
    Statement& held = m_database.cached(
        QStringLiteral("SELECT id, remaining, received_on, method, receipt_no FROM advance_balances"
                       " WHERE student_id = ? AND remaining > 0 ORDER BY received_on, id;"));
    held.bindAll(studentId);
    while (held.step()) {
        credits.append(HeldCredit{.id = held.integer(QStringLiteral("id")),
                                  .remaining = Money(held.integer(QStringLiteral("remaining"))),
                                  .receivedOn = held.text(QStringLiteral("received_on")),
                                  .method = held.text(QStringLiteral("method")),
                                  .receiptNo = held.optionalText(QStringLiteral("receipt_no"))});
    }
    // Nothing to spend, so the open challans are never read.
    if (credits.isEmpty()) {
        return;
    }
    QList<qint64> openChallans;
    Statement& open = m_database.cached(
        QStringLiteral("SELECT id FROM challan_balances WHERE student_id = ? AND balance > 0"
                       " ORDER BY period_year, period_month;"));
    open.bindAll(studentId);
    while (open.step()) {
        openChallans.append(open.integer(0));
    }
    const QString createdAt = Fmt::stamp(m_clock);
    for (const qint64 challanId : openChallans) {
        for (HeldCredit& credit : credits) {
            // Spent credits are passed over rather than removed, which keeps the list fixed while
            // it is walked by reference.
            if (credit.remaining.paisa() <= 0) {
                continue;
            }
            // Read fresh for each credit, because the previous payment on this challan has already
            // lowered it.
            const Money balance(keptScalar(
                m_database, QStringLiteral("SELECT balance FROM challan_balances WHERE id = ?;"),
                challanId));
            // A payment is never more than the lines can take, so it is always allocated in
            // full, even where a challan's totals and its lines disagree.
            const Money payable(keptScalar(
                m_database,
                QStringLiteral("SELECT COALESCE(SUM(balance), 0) FROM challan_item_balances"
                               " WHERE challan_id = ? AND balance > 0;"),
                challanId));
            const Money amount = std::min({balance, payable, credit.remaining});
            // Once nothing more fits, the break moves on to the next challan, and a credit that
            // still holds money carries it there.
            if (amount.paisa() < 1) {
                break;
            }
            Statement& insertPayment = m_database.cached(
                QStringLiteral("INSERT INTO payments (challan_id, amount, paid_on, method,"
                               " received_by, notes, receipt_no, credit_id, created_at)"
                               " VALUES (?, ?, ?, ?, NULL, 'Applied from advance', ?, ?, ?);"));
            // paid_on is the credit's received date, not today. credit_id marks the payment as
            // drawn from an advance, which is how cancelling the challan finds and deletes it.
            insertPayment.bindAll(challanId, amount.paisa(), credit.receivedOn, credit.method,
                                  credit.receiptNo, credit.id, createdAt);
            insertPayment.run();
            _allocateOldestFirst(m_database.lastInsertRowId(), challanId, amount);
            credit.remaining -= amount;
        }
    }
}

// Splits a payment over the challan's open lines in id order, each line taking up to its balance
// until the amount is used. Example: 300 over open lines of 200 and 150 gives 200 and 100.
// _drawDownAdvances keeps the amount within the open line total.
void ChallanRepository::_allocateOldestFirst(qint64 paymentId, qint64 challanId, Money amount) {
    QList<std::pair<qint64, Money>> lines;
    Statement& open = m_database.cached(
        QStringLiteral("SELECT id, balance FROM challan_item_balances WHERE challan_id = ?"
                       " AND balance > 0 ORDER BY id;"));
    open.bindAll(challanId);
    while (open.step()) {
        lines.append({open.integer(0), Money(open.integer(1))});
    }
    Money left = amount;
    for (const auto& [lineId, balance] : lines) {
        if (left.paisa() < 1) {
            break;
        }
        const Money part = std::min(balance, left);
        _allocate(paymentId, lineId, part);
        left -= part;
    }
}

}  // namespace nivora
