#pragma once

#include "core/academics/academic_maps.h"
#include "core/academics/fee_head.h"
#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/academics/term.h"
#include "core/money.h"

#include <QList>

#include <optional>

namespace nivora {

class Database;
class Statement;

// The one gateway to the academic structure: sessions, classes, fee heads, the class fee
// grid, the months of seasonal heads per class, terms with their charges and class dates, and
// the copying of a session's classes and fees into a new session.
//
// Database errors reach the caller unchanged (a unique name taken, a class that still has
// students). Writes of several rows run in one transaction; every other write is a single
// statement, so a failed write changes nothing.
class AcademicsRepository {
public:
    explicit AcademicsRepository(Database& database) : m_database(database) {}

    // Every session, the latest start date first, then by wing.
    QList<Session> sessions() const;
    // The classes of one session, or of every session; by sort order, name, section.
    QList<SchoolClass> classes(std::optional<qint64> sessionId = std::nullopt) const;
    // Every fee head, or only the active ones; by sort order, then name.
    QList<FeeHead> feeHeads(bool activeOnly = false) const;

    // Insert when the value has no id and return the new id; otherwise update the row with
    // that id and return the id. Updating an id that no row has throws AcademicsException and
    // writes nothing. A session whose name and wing another session has is refused with a
    // sentence that names them.
    qint64 upsertSession(const Session& session);
    // A class moved to another session leaves the terms of every other session behind: its
    // charges and own dates of those terms go with the move, so that no bill of the session it
    // left reaches it.
    qint64 upsertClass(const SchoolClass& schoolClass);
    // Several sessions or classes written as one, in the order given; their ids in that order.
    // Rows among them may trade names (or, for classes, sections and sessions), as long as no
    // two end up in one place: each stored row leaves its name before any takes a new one.
    // Anything refused refuses the whole write.
    QList<qint64> upsertSessions(const QList<Session>& sessions);
    QList<qint64> upsertClasses(const QList<SchoolClass>& classes);
    // The short code is stored trimmed and upper-cased, NULL when blank.
    qint64 upsertFeeHead(const FeeHead& feeHead);
    // A term never moves to another session: an update leaves its session as it is.
    qint64 upsertTerm(const Term& term);

    // Its fee amounts, months, term charges and term dates go with it; refused while a
    // student is in the class (see classInUse).
    void deleteClass(qint64 classId);
    // Whether a student, on the roll or not, is in the class, so that it cannot be deleted.
    bool classInUse(qint64 classId) const;
    // Its charges and class dates go with it.
    void deleteTerm(qint64 termId);

    // Every row of class_fees.
    FeeGrid feeGrid() const;
    // Writes every amount of the grid in one transaction; cells it does not name stay.
    void saveFeeGrid(const FeeGrid& grid);

    // The active seasonal heads charged to each class in `month` (1 to 12): a class's own
    // months for a head when it has them, otherwise the head's.
    SeasonalMap seasonalHeadsIn(int month) const;
    // The classes that have their own months for the head.
    MonthMap feeHeadClassMonths(qint64 feeHeadId) const;
    // An empty set clears the class's own months, so the head's own apply again.
    void setFeeHeadClassMonths(qint64 classId, qint64 feeHeadId, const MonthSet& months);
    void clearFeeHeadClassMonths(qint64 classId, qint64 feeHeadId);

    // Every term of every session, by start, sort order and id.
    QList<Term> terms() const;
    // The term charges billed in that year and month, over every session, summed per class
    // and head; a class's own billing month for a term replaces the term's.
    FeeGrid termChargesIn(int year, int month) const;
    // A zero amount is stored as 0.
    void setTermCharge(Money amount, qint64 classId, qint64 feeHeadId, qint64 termId);
    FeeGrid termChargeGrid(qint64 termId) const;
    void setTermClassPeriod(qint64 termId, qint64 classId, const TermPeriod& period);
    void clearTermClassPeriod(qint64 termId, qint64 classId);
    PeriodMap termClassPeriods(qint64 termId) const;

    // Copies the classes of the source session, with their fee amounts, into the target
    // session in one transaction and returns how many classes were copied (0, writing
    // nothing, when the source has none). A `percentage` other than 0 raises every amount:
    // whole rupees times (100 + percentage) / 100, rounded to the nearest rupee with halves
    // away from zero. Throws AcademicsException, before writing, for a change of -100% or
    // less, a percentage that is not a number, or an amount that would grow out of range.
    int cloneStructureInto(double percentage, qint64 sourceSessionId, qint64 targetSessionId);

    // The amount a cloned class pays: see cloneStructureInto. `hundredths` is the change in
    // hundredths of a percent (250 = 2.5%).
    static Money raisedAmount(Money amount, qint64 hundredths);

private:
    static Session _session(const Statement& row);
    static SchoolClass _class(const Statement& row);
    static FeeHead _feeHead(const Statement& row);
    static Term _term(const Statement& row);
    static TermPeriod _period(const Statement& row);
    FeeGrid readGrid(Statement& statement) const;

    Database& m_database;
};

}  // namespace nivora
