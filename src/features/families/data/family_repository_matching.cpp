/*
 * Finds students on the roll who look like siblings, using the keys that matchKey makes of the
 * father's CNIC and the guardian phone. suggestMatches answers the numbers typed into one form: it
 * reads only ids and the two numbers through _onRoll, then loads the full student for each match
 * and each family only once. candidates reads the whole roll and joins students who share a CNIC
 * key or a phone key in a Households forest. It keeps the groups of two or more that are partly
 * outside a family and touch at most one family. Both methods read students in _onRoll's admission
 * order, and that order sets the order of their results.
 */
#include "features/families/data/family_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "features/families/domain/match_key.h"
#include "features/students/data/student_repository.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <set>

namespace nivora {

namespace {

// Students joined into households by shared keys: a disjoint-set forest over their indexes,
// each root standing for one group.
class Households {
public:
    // Every index starts as its own root, so each student is a household of one until joined.
    explicit Households(qsizetype size) : m_parent(size) {
        for (qsizetype index = 0; index < size; ++index) {
            m_parent[index] = index;
        }
    }

    // Follows parents up to the index that is its own parent; the index must be below the size
    // given at construction.
    qsizetype root(qsizetype index) {
        while (m_parent[index] != index) {
            // Path halving keeps the trees flat, so the whole roll is close to linear.
            m_parent[index] = m_parent[m_parent[index]];
            index = m_parent[index];
        }
        return index;
    }

    // Hangs the second's root under the first's. Joining two indexes already in one group changes
    // nothing, so the same pair may be joined any number of times.
    void join(qsizetype first, qsizetype second) {
        const qsizetype firstRoot = root(first);
        const qsizetype secondRoot = root(second);
        if (firstRoot != secondRoot) {
            m_parent[secondRoot] = firstRoot;
        }
    }

private:
    QList<qsizetype> m_parent;
};

// Enters the student's key, or joins the student to the one who entered it first.
void joinByKey(Households& households, QHash<QString, qsizetype>& firstWithKey,
               const std::optional<QString>& key, qsizetype index) {
    // A student without this key joins no one by it.
    if (!key) {
        return;
    }
    // Each later holder is joined to the first holder, not to the previous one, which gives one
    // group just the same. Indexes follow admission order, so the first holder is the earliest
    // admitted.
    const auto found = firstWithKey.constFind(*key);
    if (found == firstWithKey.constEnd()) {
        firstWithKey.insert(*key, index);
    } else {
        households.join(*found, index);
    }
}

}  // namespace

Statement FamilyRepository::_onRoll(const QString& columns, const QString& condition,
                                    std::optional<qint64> excludeStudentId) const {
    // On the roll means any status but struck off, passed out or left. The condition is pasted in
    // right after the exclusion, so it must be empty or begin with " AND".
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT ") + columns +
        QStringLiteral(" FROM students WHERE status NOT IN ('struck_off', 'passed_out', 'left')"
                       " AND (? IS NULL OR id <> ?)") +
        condition + QStringLiteral(" ORDER BY admission_date, id;"));
    // The excluded id is bound twice. With none, the first ? is NULL and every row passes; with an
    // id, every row but that one passes.
    rows.bindAll(excludeStudentId, excludeStudentId);
    return rows;
}

QList<SiblingMatch> FamilyRepository::suggestMatches(const std::optional<QString>& cnic,
                                                     const std::optional<QString>& phone,
                                                     std::optional<qint64> excludeStudentId) const {
    const std::optional<QString> cnicKey = matchKey(cnic);
    const std::optional<QString> phoneKey = matchKey(phone);
    // A text that matchKey gives no key for is not searched on.
    if (!cnicKey && !phoneKey) {
        return {};
    }
    // The form asks as the numbers are typed: only the two numbers of every student are read,
    // and the whole row only of those who match.
    QList<qint64> byCnic;
    QList<qint64> byPhone;
    Statement keys =
        _onRoll(QStringLiteral("id, father_cnic, guardian_phone"),
                QStringLiteral(" AND (father_cnic IS NOT NULL OR guardian_phone IS NOT NULL)"),
                excludeStudentId);
    while (keys.step()) {
        const qint64 id = keys.integer(QStringLiteral("id"));
        // A student matching both keys is put only under CNIC by the else, so no student comes
        // back twice.
        if (cnicKey && matchKey(keys.optionalText(QStringLiteral("father_cnic"))) == cnicKey) {
            byCnic.append(id);
        } else if (phoneKey &&
                   matchKey(keys.optionalText(QStringLiteral("guardian_phone"))) == phoneKey) {
            byPhone.append(id);
        }
    }
    const StudentRepository students(m_database);
    QMap<qint64, std::optional<Family>> families;
    QList<SiblingMatch> matches;
    // CNIC matches come before phone ones, each list in admission order as the rows were read.
    for (const qint64 id : byCnic + byPhone) {
        const std::optional<Student> student = students.byId(id);
        // A student deleted between the two reads is passed over.
        if (!student) {
            continue;
        }
        std::optional<Family> family;
        if (student->familyId()) {
            // Each family is read once and kept in the map. A family that no longer exists is kept
            // as nothing, and its students come back with no family.
            auto known = families.find(*student->familyId());
            if (known == families.end()) {
                known = families.insert(*student->familyId(), byId(*student->familyId()));
            }
            family = *known;
        }
        matches.append(
            SiblingMatch{.student = *student,
                         .reason = byCnic.contains(id) ? MatchReason::cnic : MatchReason::phone,
                         .family = family});
    }
    return matches;
}

QList<FamilyCandidate> FamilyRepository::candidates() const {
    QList<Student> students;
    // Every column of every student on the roll, in admission order, so a student's index is also
    // their admission rank.
    Statement rows = _onRoll(QStringLiteral("*"), QString(), std::nullopt);
    while (rows.step()) {
        students.append(StudentRepository::fromRow(rows));
    }
    // CNIC keys are kept by index for the reason test below; phone keys are only needed while
    // joining.
    QList<std::optional<QString>> cnicKeys;
    Households households(students.size());
    // Separate tables keep a CNIC and a phone that happen to have the same key from joining two
    // students.
    QHash<QString, qsizetype> firstWithCnic;
    QHash<QString, qsizetype> firstWithPhone;
    for (qsizetype index = 0; index < students.size(); ++index) {
        const Student& student = students.at(index);
        cnicKeys.append(matchKey(student.fatherCnic()));
        joinByKey(households, firstWithCnic, cnicKeys.constLast(), index);
        // Example: A and B share a CNIC key, and B and C share a phone key. A and B join when B's
        // CNIC is seen, and C joins B's root when C's phone is seen, so A, B and C are one
        // household.
        joinByKey(households, firstWithPhone, matchKey(student.guardianPhone()), index);
    }

    // Groups in the order of their earliest-admitted student, each in admission order.
    QList<QList<qsizetype>> groups;
    QHash<qsizetype, qsizetype> groupOfRoot;
    for (qsizetype index = 0; index < students.size(); ++index) {
        const qsizetype root = households.root(index);
        auto group = groupOfRoot.constFind(root);
        if (group == groupOfRoot.constEnd()) {
            // insert returns the new entry, so the group number is at hand for the append below.
            group = groupOfRoot.insert(root, groups.size());
            groups.append(QList<qsizetype>());
        }
        groups[*group].append(index);
    }

    QList<FamilyCandidate> result;
    for (const QList<qsizetype>& group : groups) {
        // A student alone shares no key and is no household.
        if (group.size() < 2) {
            continue;
        }
        std::set<qint64> familyIds;
        bool everyoneHasOne = true;
        for (const qsizetype index : group) {
            const std::optional<qint64>& familyId = students.at(index).familyId();
            if (familyId) {
                familyIds.insert(*familyId);
            } else {
                everyoneHasOne = false;
            }
        }
        // A group is dropped when it holds students of two or more families. It is also dropped
        // when everyone in it has a family, which with at most one id means all are already in
        // that family. Example: family ids 7, none, none go on toward family 7; ids 7 and 9 are
        // dropped.
        if (familyIds.size() > 1 || everyoneHasOne) {
            continue;
        }
        const std::optional<QString>& firstKey = cnicKeys.at(group.constFirst());
        // The reason is CNIC only when every member has the first member's CNIC key. A group held
        // together partly by phone, like A, B and C above, is a phone match.
        const bool sameCnic =
            firstKey && std::all_of(group.begin(), group.end(), [&](qsizetype index) {
                return cnicKeys.at(index) == firstKey;
            });
        FamilyCandidate candidate{.students = {},
                                  .reason = sameCnic ? MatchReason::cnic : MatchReason::phone,
                                  .family = std::nullopt};
        for (const qsizetype index : group) {
            candidate.students.append(students.at(index));
        }
        if (!familyIds.empty()) {
            // If that family has gone since the roll was read, the candidate carries no family.
            candidate.family = byId(*familyIds.begin());
        }
        result.append(candidate);
    }
    return result;
}

}  // namespace nivora
