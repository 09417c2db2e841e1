#pragma once

#include "features/families/domain/family.h"
#include "features/families/domain/sibling_plan.h"
#include "features/families/domain/sibling_review.h"
#include "features/families/domain/sibling_reviews.h"
#include "features/families/domain/sibling_rule.h"
#include "features/fees/domain/concession.h"
#include "features/students/domain/student.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class Clock;
class Database;
class VerifiedApproval;

// The school's sibling discount rule, the families whose sibling discounts have drifted from
// it, and the setting of one family's sibling discounts. Those discounts are ordinary
// concessions with the source sibling, written through the concession store inside this
// store's own transaction; families.sibling_basis records what they were last set from.
// Refusals and failed writes are FamilyWriteException; reads pass database errors on.
class SiblingRepository {
public:
    SiblingRepository(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    // The tiers by position and the fee heads; an empty rule when none was saved.
    SiblingRule rule() const;
    // Replaces the whole rule in one write.
    void saveRule(const SiblingRule& rule);

    // The family's review as of `asOf`; nothing when the family is gone.
    std::optional<SiblingReview> review(qint64 familyId, const QDateTime& asOf) const;
    // Every family that needs review and every active student in no family who still holds a
    // sibling discount running in the month of `asOf`.
    SiblingReviews reviewsNeeded(const QDateTime& asOf) const;

    // Sets the family's sibling discounts from the month of `from`, as approved by
    // `approval`: each planned child's sibling discounts from that month on are ended (or
    // deleted when they start in or after it) and, for a value above 0, a new one starts.
    // Children without a plan and discounts given by hand are left alone. The family's basis
    // is stored even when every plan is 0, so a family set to nothing stops asking.
    void apply(const VerifiedApproval& approval, qint64 familyId, const QDate& from,
               const QList<SiblingPlan>& plans, const QString& note);

private:
    // The review of a family without its first unbilled month, from its members in family
    // order, the basis stored for it and the students' current sibling discounts.
    static SiblingReview _review(const Family& family, const QList<Student>& members,
                                 const std::optional<QString>& storedBasis, const SiblingRule& rule,
                                 const QHash<qint64, Concession>& current, const QDate& month);
    QDate _firstUnbilled(const QList<qint64>& studentIds, const QDateTime& asOf) const;
    void _endSiblingFrom(qint64 studentId, const QDate& from);

    Database& m_database;
    const Clock& m_clock;
};

}  // namespace nivora
