#pragma once

#include "core/academics/fee_head.h"
#include "features/fees/domain/concession_kind.h"

#include <QList>
#include <QString>

#include <optional>
#include <set>

namespace nivora {

class FamilyProviders;

// What the sibling rule card holds and does, without widgets: one editable place per tier of
// the school's rule (what the child in that place of a family's order gets off), the fee heads
// the discount comes off, and the save. The places and heads are built once, from the rule
// and the fee heads as first read; later reads keep what was typed. Saving stores the whole
// rule and asks the sibling reviews again; nobody's discounts change until a family's are set
// again.
class SiblingRuleForm {
public:
    // One place of the rule as edited.
    struct Place {
        ConcessionKind kind = ConcessionKind::percent;
        // As typed: a percentage or rupees a month; empty counts as 0.
        QString amount{};
    };

    // The outcome of a save, shown at the top of the card until it is closed.
    struct Message {
        QString text{};
        bool isError = false;
    };

    explicit SiblingRuleForm(FamilyProviders& families);

    // Builds the places and the head set from the rule and the fee heads the first time both
    // can be read; afterwards only reads the fee heads again, for their names. Database errors
    // pass on; nothing is built until a load succeeds.
    void load();
    bool isLoaded() const { return m_loaded; }

    const QList<Place>& places() const { return m_places; }
    // "1st child", ..., and for the last of two or more "4th and later".
    QString placeLabel(int index) const;
    void setKind(int index, ConcessionKind kind);
    void setAmount(int index, const QString& amount);
    // A new last place of the last one's kind, with nothing typed.
    void addPlace();
    bool canRemove() const { return m_places.size() >= 2; }
    void removeLast();

    // The active fee heads, in the fee head list's order: one box each. An inactive head
    // already chosen stays chosen without a box.
    QList<FeeHead> activeHeads() const;
    bool comesOff(qint64 headId) const { return m_headIds.contains(headId); }
    void setComesOff(qint64 headId, bool chosen);
    const std::set<qint64>& headIds() const { return m_headIds; }

    // Stores the rule and refreshes the rule and the reviews. Never throws: an amount that is
    // no number or below 0, the store's refusal or any failure comes back as an error, with
    // nothing saved and everything as typed.
    Message save();

    static QString savedText() {
        return QStringLiteral("Saved. Families it gives something different are marked for "
                              "review under Families; nobody's bill changes until then.");
    }

private:
    FamilyProviders& m_families;
    bool m_loaded = false;
    QList<Place> m_places;
    std::set<qint64> m_headIds;
    QList<FeeHead> m_heads;
};

}  // namespace nivora
