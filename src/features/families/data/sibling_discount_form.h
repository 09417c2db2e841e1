#pragma once

#include "core/academics/fee_head.h"
#include "features/families/domain/sibling_plan.h"
#include "features/families/domain/sibling_review.h"
#include "features/families/domain/sibling_rule.h"
#include "features/families/domain/sibling_suggestion.h"
#include "features/fees/domain/concession_kind.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class ApprovalController;
class FamilyProviders;
class FeeProviders;

// What the sibling discounts dialog holds and does, without widgets: one line per active
// child of the family, in the family's order, starting from what the school's rule gives the
// child's place (never from what the child holds now), the month the new discounts start
// from, an optional note, and the write. The fee heads are always the rule's. Nothing is
// written before save(), which checks the amounts, then the approver's PIN, then hands the
// whole family's plan to the sibling store.
class SiblingDiscountForm {
public:
    enum class State { ready, failed, gone };

    // One child's line.
    struct Row {
        SiblingSuggestion suggestion;
        ConcessionKind kind = ConcessionKind::percent;
        // As typed: a percentage or whole rupees and paisa.
        QString amount{};
        // "1st", "2nd", ...
        QString place{};
        // The class as "name - section"; empty when the class is unknown.
        QString classLabel{};
        // What the child holds now: "None", "10%", or "10%, other charges" when it comes off
        // other charges than the rule's.
        QString now{};
        // What the rule gives the place: "None", "10%", "Rs. 500/-".
        QString rule{};
    };

    SiblingDiscountForm(FamilyProviders& families, FeeProviders& fees, qint64 familyId);

    // Reads the family's review, the rule, the fee heads and the classes as the providers hold
    // them now, and builds the lines once; a later load keeps the lines and what was typed.
    void load();
    State state() const { return m_state; }
    // The sentence of a review or rule that could not be read, or that the family is gone.
    const QString& failure() const { return m_failure; }

    // "Sibling discounts for " and the family's name.
    QString title() const;
    // The rule has fee heads to take the discounts off.
    bool ruleHasHeads() const { return !m_rule.headIds.empty(); }
    // "On Tuition Fee, Computer Fee. The children on the roll, ...".
    QString headsLine() const;

    const QList<Row>& rows() const { return m_rows; }
    void setKind(int row, ConcessionKind kind);
    void setAmount(int row, const QString& amount);

    const QDate& startMonth() const { return m_startMonth; }
    // The first day of the month of `day`.
    void setStartMonth(const QDate& day);
    QDate firstUnbilled() const { return m_review ? m_review->firstUnbilled : QDate(); }
    // What happens to the challans already raised from the start month on.
    QString startCaption() const;

    QString note;

    // What the save button needs: lines to set and heads to take the discounts off.
    bool canSave() const { return m_state == State::ready && ruleHasHeads() && !m_rows.isEmpty(); }
    // "Enter an amount for {name}, or 0." for the first line whose amount is no number or
    // below 0; nothing when every line reads.
    std::optional<QString> check() const;
    // The plan of every line, in order: a line of 0 ends the child's sibling discount.
    QList<SiblingPlan> plans() const;

    // Checks the amounts and the PIN of `approval`, sets the family's sibling discounts from
    // the start month and refreshes the family and fee providers. Throws the amount's
    // FamilyWriteException, the approval's ApproverException, the store's
    // FamilyWriteException, or FamilyWriteException "Could not set the sibling discounts: "
    // with the failure's own words.
    void save(ApprovalController& approval);

    static QString failTitle() { return QStringLiteral("Not saved"); }
    static QString noHeadsTitle() { return QStringLiteral("Set the sibling discount first"); }
    static QString noHeadsText() {
        return QStringLiteral("Say what each place in a family gets, and on which charges, in "
                              "Settings under Fees & printing.");
    }
    static QString nobodyOnRoll() {
        return QStringLiteral("None of this family's children is on the roll.");
    }

private:
    FamilyProviders& m_families;
    FeeProviders& m_fees;
    qint64 m_familyId;
    State m_state = State::failed;
    QString m_failure;
    std::optional<SiblingReview> m_review;
    SiblingRule m_rule;
    QList<FeeHead> m_heads;
    QList<Row> m_rows;
    QDate m_startMonth;
};

}  // namespace nivora
