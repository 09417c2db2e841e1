/*
 * Reads and replaces the school's sibling rule, judges whether each family's sibling discounts
 * have drifted from it, and writes one family's sibling discounts. Every review goes through
 * _review, which hands the members in family order, the stored basis, the rule and the students'
 * current sibling discounts to SiblingPolicy. review() also finds the first month none of the
 * children has a challan for. reviewsNeeded() reads all students and discounts once and judges
 * every family against the same rule. apply() checks the plans, then in one transaction ends or
 * deletes each planned child's sibling concessions, writes the new ones and stores the basis.
 */
#include "features/families/data/sibling_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/fmt.h"
#include "core/security/verified_approval.h"
#include "core/utils/clock.h"
#include "features/families/data/family_repository.h"
#include "features/families/domain/family_write_exception.h"
#include "features/families/domain/ordinal.h"
#include "features/families/domain/sibling_policy.h"
#include "features/fees/data/concession_repository.h"
#include "core/database/write_in_transaction.h"
#include "features/students/data/student_repository.h"

#include <QHash>
#include <QStringList>

#include <set>

namespace nivora {

namespace {

// Months are handled as their first day, so 17 March 2025 becomes 1 March 2025.
QDate firstDayOf(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

// The month is taken from the local date of asOf, so a stamp held in another zone near midnight
// falls in the school's own month.
QDate asOfMonth(const QDateTime& asOf) {
    return firstDayOf(asOf.toLocalTime().date());
}

}  // namespace

// Tiers come back by position and heads into a set; with both tables empty the rule has no tiers
// and no heads.
SiblingRule SiblingRepository::rule() const {
    SiblingRule rule;
    Statement tiers = m_database.prepare(
        QStringLiteral("SELECT position, kind, value FROM sibling_tiers ORDER BY position;"));
    while (tiers.step()) {
        rule.tiers.append(SiblingTier{
            .position = static_cast<int>(tiers.integer(QStringLiteral("position"))),
            .kind = ConcessionKind::fromDb(tiers.text(QStringLiteral("kind"))),
            .value = tiers.integer(QStringLiteral("value")),
        });
    }
    Statement heads = m_database.prepare(
        QStringLiteral("SELECT fee_head_id FROM sibling_tier_heads ORDER BY fee_head_id;"));
    while (heads.step()) {
        rule.headIds.insert(heads.integer(QStringLiteral("fee_head_id")));
    }
    return rule;
}

void SiblingRepository::saveRule(const SiblingRule& rule) {
    for (const SiblingTier& tier : rule.tiers) {
        // Percent values are held in hundredths of a percent, so 10000 is 100% and 12.5% is 1250.
        // The check runs before the transaction, so a refused rule deletes nothing.
        if (tier.kind == ConcessionKind::percent && tier.value > 10000) {
            throw FamilyWriteException(
                QStringLiteral("A sibling discount cannot be more than 100%."));
        }
    }
    // Both tables are cleared and refilled in the one write, so the stored rule is always a whole
    // rule, never a mix of old and new tiers.
    writeInTransaction<FamilyWriteException>(
        m_database, QStringLiteral("Could not save the rule: "), [&] {
            m_database.execute(QStringLiteral("DELETE FROM sibling_tiers;"));
            m_database.execute(QStringLiteral("DELETE FROM sibling_tier_heads;"));
            Statement tier = m_database.prepare(QStringLiteral(
                "INSERT INTO sibling_tiers (position, kind, value) VALUES (?, ?, ?);"));
            for (const SiblingTier& each : rule.tiers) {
                tier.bindAll(each.position, each.kind.dbValue(), each.value);
                tier.run();
                // Resetting lets the one prepared statement run again with the next tier's values.
                tier.reset();
            }
            Statement head = m_database.prepare(
                QStringLiteral("INSERT INTO sibling_tier_heads (fee_head_id) VALUES (?);"));
            for (const qint64 headId : rule.headIds) {
                head.bindAll(headId);
                head.run();
                head.reset();
            }
        });
}

std::optional<SiblingReview> SiblingRepository::review(qint64 familyId,
                                                       const QDateTime& asOf) const {
    const FamilyRepository families(m_database, m_clock);
    const std::optional<Family> family = families.byId(familyId);
    if (!family) {
        return std::nullopt;
    }
    Statement stored =
        m_database.prepare(QStringLiteral("SELECT sibling_basis FROM families WHERE id = ?;"));
    stored.bindAll(familyId);
    // No row or a NULL sibling_basis gives nothing, which needsReview compares against the basis
    // the members and rule give now.
    const std::optional<QString> storedBasis =
        stored.step() ? stored.optionalText(QStringLiteral("sibling_basis")) : std::nullopt;
    const QDate month = asOfMonth(asOf);
    SiblingReview review =
        _review(*family, families.members(familyId), storedBasis, rule(),
                ConcessionRepository(m_database, m_clock).currentSiblingDiscounts(month), month);
    QList<qint64> activeIds;
    for (const SiblingSuggestion& suggestion : review.suggestions) {
        // Only the children with a suggestion count towards the first unbilled month.
        activeIds.append(*suggestion.student.id());
    }
    review.firstUnbilled = _firstUnbilled(activeIds, asOf);
    return review;
}

// Static and shared by review() and reviewsNeeded() so both judge drift the same way;
// firstUnbilled is set to the as-of month here and only review() replaces it.
SiblingReview SiblingRepository::_review(const Family& family, const QList<Student>& members,
                                         const std::optional<QString>& storedBasis,
                                         const SiblingRule& rule,
                                         const QHash<qint64, Concession>& current,
                                         const QDate& month) {
    const QList<SiblingSuggestion> suggestions = SiblingPolicy::suggest(members, rule, current);
    return SiblingReview{
        .family = family,
        .suggestions = suggestions,
        .firstUnbilled = month,
        .needsReview = SiblingPolicy::needsReview(SiblingPolicy::basis(members, rule), storedBasis,
                                                  suggestions),
    };
}

QDate SiblingRepository::_firstUnbilled(const QList<qint64>& studentIds,
                                        const QDateTime& asOf) const {
    QDate month = asOfMonth(asOf);
    if (studentIds.isEmpty()) {
        return month;
    }
    // Periods are counted as year * 12 + month, so March 2025 is 24303. With March and April
    // billed for any child and asOf in March, the loop below returns 1 May; months before asOf
    // never count.
    const QStringList marks(studentIds.size(), QStringLiteral("?"));
    Statement rows = m_database.prepare(
        QStringLiteral("SELECT DISTINCT period_year * 12 + period_month AS period FROM challans"
                       " WHERE student_id IN (") +
        marks.join(QStringLiteral(", ")) + QStringLiteral(");"));
    // Placeholders are numbered from 1, hence index + 1.
    for (qsizetype index = 0; index < studentIds.size(); ++index) {
        rows.bind(static_cast<int>(index + 1), studentIds.at(index));
    }
    std::set<qint64> billed;
    while (rows.step()) {
        billed.insert(rows.integer(QStringLiteral("period")));
    }
    // A month counts as billed when any one of the children has a challan for it.
    while (billed.contains(qint64{month.year()} * 12 + month.month())) {
        month = month.addMonths(1);
    }
    return month;
}

SiblingReviews SiblingRepository::reviewsNeeded(const QDateTime& asOf) const {
    const SiblingRule current = rule();
    const QDate month = asOfMonth(asOf);
    // Every family's members in one read rather than one per family: the badge asks for
    // this after every fee and family write.
    QHash<qint64, QList<Student>> members;
    // Children with a sibling_order come first in that order, then the rest by admission date and
    // id, grouping each family's members together.
    Statement students = m_database.prepare(QStringLiteral(
        "SELECT * FROM students WHERE family_id IS NOT NULL"
        " ORDER BY family_id, sibling_order IS NULL, sibling_order, admission_date, id;"));
    while (students.step()) {
        const Student student = StudentRepository::fromRow(students);
        // Dereferencing the family id holds because the query only reads students that have one.
        members[*student.familyId()].append(student);
    }
    const QHash<qint64, Concession> discounts =
        ConcessionRepository(m_database, m_clock).currentSiblingDiscounts(month);
    SiblingReviews reviews;
    Statement families = m_database.prepare(
        QStringLiteral("SELECT * FROM families ORDER BY name COLLATE NOCASE, id;"));
    while (families.step()) {
        const Family family = FamilyRepository::fromRow(families);
        // A family without students gets an empty member list rather than being skipped.
        if (_review(family, members.value(*family.id),
                    families.optionalText(QStringLiteral("sibling_basis")), current, discounts,
                    month)
                .needsReview) {
            reviews.families.append(family);
        }
    }
    // An active_to that is NULL or empty counts as open-ended; the others are ISO dates, so
    // comparing the text against the month's first day compares dates.
    Statement orphans = m_database.prepare(
        QStringLiteral("SELECT * FROM students s WHERE s.family_id IS NULL AND s.status = 'active'"
                       " AND EXISTS (SELECT 1 FROM concessions c WHERE c.student_id = s.id"
                       "  AND c.source = 'sibling'"
                       "  AND (c.active_to IS NULL OR c.active_to = '' OR c.active_to >= ?))"
                       " ORDER BY s.full_name;"));
    orphans.bindAll(Fmt::iso(month));
    while (orphans.step()) {
        reviews.orphans.append(StudentRepository::fromRow(orphans));
    }
    return reviews;
}

void SiblingRepository::apply(const VerifiedApproval& approval, qint64 familyId, const QDate& from,
                              const QList<SiblingPlan>& plans, const QString& note) {
    // Every plan is checked before anything is written: a value of 0 needs no heads, any value of
    // 1 or more does, and negatives or percentages over 10000 are refused.
    for (const SiblingPlan& plan : plans) {
        if (plan.value < 0 || (plan.kind == ConcessionKind::percent && plan.value > 10000)) {
            throw FamilyWriteException(
                QStringLiteral("A sibling discount is between nothing and 100%."));
        }
        if (plan.value >= 1 && plan.headIds.empty()) {
            throw FamilyWriteException(
                QStringLiteral("Pick the charges the sibling discount comes off."));
        }
    }
    const FamilyRepository families(m_database, m_clock);
    if (!families.byId(familyId)) {
        throw FamilyWriteException(FamilyRepository::missingFamilyMessage());
    }
    const QDate start = firstDayOf(from);
    // The basis is computed from the members and rule as they stand before the transaction starts.
    const QString basis = SiblingPolicy::basis(families.members(familyId), rule());
    // One approval stamp is shared by every new concession and the family's updated_at.
    const QDateTime approvedAt = m_clock.now();
    const QString trimmedNote = note.trimmed();
    ConcessionRepository concessions(m_database, m_clock);
    writeInTransaction<FamilyWriteException>(
        m_database, QStringLiteral("Could not set the sibling discounts: "), [&] {
            for (const SiblingPlan& plan : plans) {
                // Every planned child is ended first, including those planned at 0, which is how a
                // 0 removes a discount.
                _endSiblingFrom(plan.studentId, start);
                if (plan.value == 0) {
                    continue;
                }
                // The trimmed note replaces the generated reason for every child when it is not
                // blank.
                const QString reason = trimmedNote.isEmpty()
                                           ? QStringLiteral("Sibling discount, ") +
                                                 ordinal(plan.order) + QStringLiteral(" child")
                                           : trimmedNote;
                // writeWithin writes inside this transaction, so a failure on any child rolls back
                // the whole family.
                concessions.writeWithin(Concession{.studentId = plan.studentId,
                                                   .kind = plan.kind,
                                                   .value = plan.value,
                                                   .headIds = plan.headIds,
                                                   .coversExtra = false,
                                                   .source = ConcessionSource::sibling,
                                                   .reason = reason,
                                                   .activeFrom = start,
                                                   .activeTo = std::nullopt,
                                                   .approverId = approval.approverId(),
                                                   .approvedAt = approvedAt});
            }
            // The basis is stored even when every plan is 0, so the family stops being flagged for
            // review.
            m_database.execute(
                QStringLiteral(
                    "UPDATE families SET sibling_basis = ?, updated_at = ? WHERE id = ?;"),
                basis, Fmt::stamp(approvedAt), familyId);
        });
}

// With from as 1 April: a sibling discount starting 1 May is deleted, and one running from 1
// January with no end is cut to end on 31 March. The delete runs first so the update never gives a
// later-starting discount an end before its start.
void SiblingRepository::_endSiblingFrom(qint64 studentId, const QDate& from) {
    const QString start = Fmt::iso(from);
    // The heads of a deleted discount go with it; shares already on challans stay.
    m_database.execute(QStringLiteral("DELETE FROM concessions WHERE student_id = ?"
                                      " AND source = 'sibling' AND active_from >= ?;"),
                       studentId, start);
    m_database.execute(
        QStringLiteral("UPDATE concessions SET active_to = ? WHERE student_id = ?"
                       " AND source = 'sibling'"
                       " AND (active_to IS NULL OR active_to = '' OR active_to >= ?);"),
        Fmt::iso(from.addDays(-1)), studentId, start);
}

}  // namespace nivora
