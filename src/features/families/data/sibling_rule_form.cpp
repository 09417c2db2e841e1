/*
 * Holds the sibling rule card's state off screen. load() builds the places and chosen heads once
 * from the rule, falling back to tuition heads and four percent places when nothing is saved, and
 * afterwards only refreshes the fee head list. The setters edit a place by index and ignore
 * indexes out of range. save() parses every amount, writes the whole rule through the sibling
 * repository, and invalidates the rule and review providers only after the write succeeds.
 */
#include "features/families/data/sibling_rule_form.h"

#include "core/core_providers.h"
#include "core/utils/app_exception.h"
#include "core/utils/run_area_write.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_write_exception.h"
#include "features/families/domain/ordinal.h"
#include "features/families/domain/sibling_amount.h"
#include "features/families/domain/sibling_rule.h"

#include <exception>

namespace nivora {

SiblingRuleForm::SiblingRuleForm(FamilyProviders& families) : m_families(families) {}

void SiblingRuleForm::load() {
    // The heads are read before m_loaded is set, so a failed read leaves the form unbuilt and the
    // next load tries again.
    QList<FeeHead> heads = m_families.core().feeHeadListProvider.read();
    if (!m_loaded) {
        const SiblingRule rule = m_families.siblingRuleProvider.read();
        m_headIds = rule.headIds;
        if (m_headIds.empty()) {
            // A school without a rule yet takes the discount off tuition, inactive heads too.
            for (const FeeHead& head : heads) {
                if (head.kind == FeeHeadKind::tuition && head.id) {
                    m_headIds.insert(*head.id);
                }
            }
        }
        for (const SiblingTier& tier : rule.tiers) {
            m_places.append({tier.kind, siblingAmountText(tier.kind, tier.value)});
        }
        if (m_places.isEmpty()) {
            // The first place reads 0 and the others are empty, which also counts as 0.
            m_places = {{ConcessionKind::percent, QStringLiteral("0")},
                        {ConcessionKind::percent, {}},
                        {ConcessionKind::percent, {}},
                        {ConcessionKind::percent, {}}};
        }
        m_loaded = true;
    }
    m_heads = std::move(heads);
}

QString SiblingRuleForm::placeLabel(int index) const {
    const QString place = ordinal(index + 1);
    // With four places, index 3 gives "4th and later"; a single place stays "1st child".
    if (m_places.size() >= 2 && index == m_places.size() - 1) {
        return place + QStringLiteral(" and later");
    }
    return place + QStringLiteral(" child");
}

void SiblingRuleForm::setKind(int index, ConcessionKind kind) {
    if (index >= 0 && index < m_places.size()) {
        m_places[index].kind = kind;
    }
}

void SiblingRuleForm::setAmount(int index, const QString& amount) {
    if (index >= 0 && index < m_places.size()) {
        m_places[index].amount = amount;
    }
}

void SiblingRuleForm::addPlace() {
    const ConcessionKind kind =
        m_places.isEmpty() ? ConcessionKind(ConcessionKind::percent) : m_places.last().kind;
    m_places.append(Place{kind, QString()});
}

void SiblingRuleForm::removeLast() {
    if (canRemove()) {
        m_places.removeLast();
    }
}

QList<FeeHead> SiblingRuleForm::activeHeads() const {
    QList<FeeHead> active;
    for (const FeeHead& head : m_heads) {
        // Heads without an id or no longer active get no box, but stay in m_headIds if chosen.
        if (head.isActive && head.id) {
            active.append(head);
        }
    }
    return active;
}

void SiblingRuleForm::setComesOff(qint64 headId, bool chosen) {
    if (chosen) {
        m_headIds.insert(headId);
    } else {
        m_headIds.erase(headId);
    }
}

SiblingRuleForm::Message SiblingRuleForm::save() {
    SiblingRule rule{.tiers = {}, .headIds = m_headIds};
    for (int index = 0; index < m_places.size(); ++index) {
        const Place& place = m_places.at(index);
        // The first amount that does not parse stops the save with its place named, before
        // anything is written.
        const std::optional<qint64> value = siblingAmount(place.amount);
        if (!value) {
            return {QStringLiteral("Enter an amount for the ") + ordinal(index + 1) +
                        QStringLiteral(" child, or 0."),
                    true};
        }
        // Positions are numbered from 1 in the order the places are shown.
        rule.tiers.append(SiblingTier{.position = index + 1, .kind = place.kind, .value = *value});
    }
    try {
        runAreaWrite<FamilyWriteException>(QStringLiteral("Could not save the rule: "), [&] {
            m_families.siblingRepository().saveRule(rule);
        });
    } catch (const std::exception& error) {
        return {AppException::sentenceOf(error), true};
    }
    // The providers are invalidated only after the write, so a failed save leaves them as they
    // were.
    m_families.siblingRuleProvider.invalidate();
    m_families.siblingReviewsProvider.invalidate();
    m_families.siblingReviewProvider.invalidate();
    return {savedText(), false};
}

}  // namespace nivora
