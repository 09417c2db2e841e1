#pragma once

#include "features/families/domain/family.h"
#include "features/families/domain/family_candidate.h"
#include "features/families/domain/family_dues.h"
#include "features/families/domain/family_summary.h"
#include "features/families/domain/sibling_match.h"
#include "features/students/domain/student.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class Clock;
class Database;
class Statement;

// The store of families and of the students' places in them: the only writer of the families
// table (but for the sibling basis) and of students.family_id and students.sibling_order.
// Members are always in family order: sibling_order with unset places last, then admission
// date, then id. A student who joins goes to the end; the family a student leaves is numbered
// 1, 2, 3, ... again. Refusals and failed multi-row writes are FamilyWriteException; a single
// statement and every read pass database errors on unchanged.
class FamilyRepository {
public:
    FamilyRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // A Family from the current row of a query that selects the family's columns by name.
    static Family fromRow(const Statement& row);

    std::optional<Family> byId(qint64 familyId) const;
    // Every family, by name without regard to case, with its counts and what its children
    // owe. A search text (trimmed) keeps the families whose name, guardian's name or phone, or
    // some child's full name or GR number, contains it.
    QList<FamilySummary> list(const QString& search) const;
    // The family's students of every status, in family order.
    QList<Student> members(qint64 familyId) const;

    // Stores a new family (returning its new id) or the fields of a stored one (returning its
    // id). Texts are stored trimmed, blank ones as nothing.
    qint64 save(const Family& family);
    // Stores a new family and moves the students into it in the order given, in one write;
    // returns the new id.
    qint64 create(const Family& family, const QList<qint64>& studentIds);
    // Moves the student to the end of the family; nothing when already in it.
    void link(qint64 studentId, qint64 familyId);
    // Moves each student to the end of the family in the order given, in one write.
    void linkAll(qint64 familyId, const QList<qint64>& studentIds);
    // Takes the student out of their family; a student without one is left alone.
    void unlink(qint64 studentId);
    // Gives the k-th student of the list place k. An id no longer in the family is passed
    // over and leaves its place unused; members missing from the list keep their places.
    void reorder(qint64 familyId, const QList<qint64>& studentIds);
    // Deletes the family; its former members stay with their places and their sibling
    // discounts, in no family.
    void remove(qint64 familyId);

    // What each member owes, seen from the month of `asOf`; nothing when the family is gone.
    std::optional<FamilyDues> dues(qint64 familyId, const QDateTime& asOf) const;

    // The students on the roll (other than `excludeStudentId`) whose father's CNIC has the
    // key of `cnic`, or else whose guardian phone has the key of `phone`, each once with its
    // family: the CNIC matches first, each reason in admission order. Nothing, and no query,
    // when neither text has a key.
    QList<SiblingMatch> suggestMatches(const std::optional<QString>& cnic,
                                       const std::optional<QString>& phone,
                                       std::optional<qint64> excludeStudentId = std::nullopt) const;
    // Households among the students on the roll: students joined by a shared father-CNIC or
    // guardian-phone key, directly or through a chain of either, that are not already one
    // family and do not touch two; in the order of their earliest-admitted student.
    QList<FamilyCandidate> candidates() const;

    // The sentences of this store's refusals.
    static QString missingFamilyMessage() {
        return QStringLiteral("That family no longer exists.");
    }
    static QString missingStudentMessage() {
        return QStringLiteral("That student no longer exists.");
    }

private:
    void _checkName(const Family& family) const;
    qint64 _insert(const Family& family, const QString& stamp);
    void _requireFamily(qint64 familyId) const;
    std::optional<qint64> _familyOf(qint64 studentId) const;
    void _join(qint64 studentId, qint64 familyId);
    void _joinAll(qint64 familyId, const QList<qint64>& studentIds);
    void _renumber(qint64 familyId);
    // The students on the roll, but for one, in admission order: the columns and the further
    // condition (" AND ...") are fixed texts of this class.
    Statement _onRoll(const QString& columns, const QString& condition,
                      std::optional<qint64> excludeStudentId) const;

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
