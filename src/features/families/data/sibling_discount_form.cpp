/*
 * Holds the sibling-discount dialog for one family without widgets. There is one editable row per
 * child from the family's sibling review, filled in with what the sibling rule suggests, plus a
 * start month. load reads the review and the rule and sets the state to ready, failed or gone. The
 * setters then edit rows and month, check tests the amounts, and save turns the rows into
 * SiblingPlan values for the sibling store under a verified approval. Only a save that succeeds
 * refreshes the family and fee providers.
 */
#include "features/families/data/sibling_discount_form.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/security/approval_controller.h"
#include "core/utils/app_exception.h"
#include "core/utils/run_area_write.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_write_exception.h"
#include "features/families/domain/ordinal.h"
#include "features/families/domain/sibling_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"

#include <QStringList>

#include <exception>

namespace nivora {

SiblingDiscountForm::SiblingDiscountForm(FamilyProviders& families, FeeProviders& fees,
                                         qint64 familyId)
    : m_families(families), m_fees(fees), m_familyId(familyId) {}

void SiblingDiscountForm::load() {
    // A ready form is not read again, so its rows are not appended twice and edits are kept. A
    // failed or gone form may try again.
    if (m_state == State::ready) {
        return;
    }
    try {
        // Only the review and the rule are required; a failure in either leaves the form failed
        // with the error's sentence.
        m_review = m_families.siblingReviewProvider(m_familyId).read();
        m_rule = m_families.siblingRuleProvider.read();
    } catch (const std::exception& error) {
        m_state = State::failed;
        m_failure = AppException::sentenceOf(error);
        return;
    }
    if (!m_review) {
        m_state = State::gone;
        m_failure = FamilyRepository::missingFamilyMessage();
        return;
    }
    // Names and class labels that cannot be read show as unknown; the lines still work.
    try {
        m_heads = m_families.core().feeHeadListProvider.read();
    } catch (const std::exception&) {
        m_heads.clear();
    }
    QMap<qint64, SchoolClass> classes;
    try {
        classes = m_families.core().classesByIdProvider.read();
    } catch (const std::exception&) {
        classes.clear();
    }
    m_state = State::ready;
    m_startMonth = m_review->firstUnbilled;
    for (const SiblingSuggestion& suggestion : m_review->suggestions) {
        // A child the rule gives nothing starts at 0 with Row's default kind. One it suggests a
        // discount for takes the tier's kind and its value as text.
        Row row{.suggestion = suggestion, .amount = QStringLiteral("0")};
        if (suggestion.suggestsAny()) {
            row.kind = suggestion.tier->kind;
            row.amount = siblingAmountText(suggestion.tier->kind, suggestion.tier->value);
        }
        row.place = ordinal(suggestion.order);
        const auto found = classes.constFind(suggestion.student.classId());
        row.classLabel = found == classes.constEnd() ? QString() : found->label();
        if (const std::optional<Concession>& current = suggestion.current) {
            // The head lists are compared as lists, so a concession on other charges, or on the
            // same ones in another order, is marked as on other charges.
            row.now = current->headIds == m_rule.headIds
                          ? current->label()
                          : current->label() + QStringLiteral(", other charges");
        } else {
            row.now = QStringLiteral("None");
        }
        row.rule = suggestion.tier ? suggestion.tier->label() : QStringLiteral("None");
        m_rows.append(row);
    }
}

QString SiblingDiscountForm::title() const {
    // Before a successful load the title has no family name.
    return QStringLiteral("Sibling discounts for ") + (m_review ? m_review->family.name : QString());
}

QString SiblingDiscountForm::headsLine() const {
    QStringList names;
    // A head the rule names but the head list lacks shows as "?". When that list could not be
    // read, every head shows as "?".
    for (const qint64 headId : m_rule.headIds) {
        QString name = QStringLiteral("?");
        for (const FeeHead& head : m_heads) {
            if (head.id == headId) {
                name = head.name;
                break;
            }
        }
        names.append(name);
    }
    return QStringLiteral("On ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(". The children on the roll, in the family's order; one who has left "
                          "takes no place.");
}

void SiblingDiscountForm::setKind(int row, ConcessionKind kind) {
    if (row >= 0 && row < m_rows.size()) {
        m_rows[row].kind = kind;
    }
}

void SiblingDiscountForm::setAmount(int row, const QString& amount) {
    if (row >= 0 && row < m_rows.size()) {
        m_rows[row].amount = amount;
    }
}

void SiblingDiscountForm::setStartMonth(const QDate& day) {
    // An invalid date is ignored. Any other day is moved to the first of its month, so a day
    // picked mid-month starts that whole month.
    if (day.isValid()) {
        m_startMonth = QDate(day.year(), day.month(), 1);
    }
}

QString SiblingDiscountForm::startCaption() const {
    // A start before the first unbilled month reaches months that already have challans. Those
    // keep their amounts, and the caption asks for the difference to be given by hand.
    if (m_startMonth < firstUnbilled()) {
        return QStringLiteral("Challans already raised for ") + Fmt::monthYear(m_startMonth) +
               QStringLiteral(" or later keep what they had; give that month's difference at "
                              "the counter.");
    }
    return QStringLiteral("Challans already raised keep what they had; the first month none of "
                          "them is billed for yet is ") +
           Fmt::monthYear(firstUnbilled()) + QLatin1Char('.');
}

std::optional<QString> SiblingDiscountForm::check() const {
    for (const Row& row : m_rows) {
        // plans reads amounts with the same siblingAmount. The first row it cannot read stops the
        // check, and the message names that child.
        if (!siblingAmount(row.amount)) {
            return QStringLiteral("Enter an amount for ") + row.suggestion.student.fullName() +
                   QStringLiteral(", or 0.");
        }
    }
    return std::nullopt;
}

QList<SiblingPlan> SiblingDiscountForm::plans() const {
    QList<SiblingPlan> plans;
    for (const Row& row : m_rows) {
        // save calls check first, so there every amount reads and the 0 is not used. Every plan
        // carries the rule's heads and the child's place in the family.
        plans.append(SiblingPlan{.studentId = row.suggestion.student.id().value_or(0),
                                 .kind = row.kind,
                                 .value = siblingAmount(row.amount).value_or(0),
                                 .headIds = m_rule.headIds,
                                 .order = row.suggestion.order});
    }
    return plans;
}

void SiblingDiscountForm::save(ApprovalController& approval) {
    // Bad amounts are refused before any approval is asked for.
    if (const std::optional<QString> problem = check()) {
        throw FamilyWriteException(*problem);
    }
    // The PIN is checked before the store looks at the values.
    const VerifiedApproval approved = approval.verify(m_families.core().approvers());
    runAreaWrite<FamilyWriteException>(QStringLiteral("Could not set the sibling discounts: "), [&] {
        m_families.siblingRepository().apply(approved, m_familyId, m_startMonth, plans(), note);
    });
    // Reached only when the write returns without throwing, so a failed save refreshes nothing.
    refreshFamilies(m_families);
    refreshFees(m_fees);
}

}  // namespace nivora
