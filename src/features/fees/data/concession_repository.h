#pragma once

#include "features/fees/domain/concession.h"
#include "features/fees/domain/student_concessions.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace nivora {

class Clock;
class Database;
class Statement;
class VerifiedApproval;

// The store of standing discounts. It keeps history: a discount changed from a later month
// ends the old row and starts a new one, and nothing here touches challans already issued,
// which keep their own copy of every share. Refusals and failed writes are
// ConcessionWriteException; reads pass database errors on.
class ConcessionRepository {
public:
    ConcessionRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // Every discount of the student with its heads, newest first (start, then id, descending).
    QList<Concession> forStudent(qint64 studentId) const;
    // The student's discounts active in the month of `month`, by start, then id.
    StudentConcessions activeFor(qint64 studentId, const QDate& month) const;
    // The discounts active in the month of `month` of every student who has one, each list by
    // start, then id.
    QHash<qint64, StudentConcessions> activeOn(const QDate& month) const;
    // For every student who has one, the newest sibling discount (latest start, then highest
    // id) that has not ended before the month of `month`, one that starts later included: the
    // discount a family's sibling review sets against the rule.
    QHash<qint64, Concession> currentSiblingDiscounts(const QDate& month) const;

    // Checks, then stores a new or changed discount in its own transaction, recorded as
    // approved by `approval` now; returns its id.
    qint64 save(const Concession& concession, const VerifiedApproval& approval);
    // Changes a stored discount as of `updated`'s start month: from a later month the old row
    // ends on the last day of the month before (never later than it already ended) and
    // `updated` becomes a new row; from the same or an earlier month the old row is
    // overwritten. Returns the id of the row that now carries the discount.
    qint64 replace(const Concession& current, const Concession& updated,
                   const VerifiedApproval& approval);
    // Ends a discount with the month of `lastMonth`, or deletes it when that month lies before
    // its start month; shares already on challans stay. A discount that a billed month already
    // carries is never deleted: that is refused with a sentence naming the month.
    void end(qint64 concessionId, const QDate& lastMonth, const VerifiedApproval& approval);

    // Stores one discount inside the caller's transaction, checking nothing and opening no
    // transaction of its own; returns its id. Database errors pass on for the caller to roll
    // back.
    qint64 writeWithin(const Concession& concession);

    // The sentence for a discount whose row is gone.
    static QString missingMessage() { return QStringLiteral("That discount no longer exists."); }

private:
    QList<Concession> _withHeads(Statement& rows) const;
    static Concession _concession(const Statement& row);
    static void _check(const Concession& concession);
    Concession _approved(const Concession& concession, const VerifiedApproval& approval) const;
    bool _exists(qint64 concessionId) const;
    // The first month billed for the student among those the discount covers, or carrying a
    // share of it; nothing when none was.
    std::optional<QDate> _firstBilledMonth(qint64 concessionId, qint64 studentId,
                                           const QDate& start,
                                           const std::optional<QDate>& end) const;

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
