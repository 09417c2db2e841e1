#pragma once

#include "core/academics/fee_head.h"
#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_item.h"
#include "features/fees/domain/challan_item_edit.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the charges dialog of one issued challan holds and does, without widgets: its lines with
// billed, paid and due, the log of what was changed, and the three writes (a billed amount
// retyped, a charge removed, a charge added). Each write is followed by a reload and
// refreshFees, so the next one sees fresh figures; a refused or failed write throws with the
// sentence to show and reloads nothing.
//
// Billed boxes show the stored amount exactly (paisa included) and are read by TypedAmount,
// and a box left with the text it was shown writes nothing: passing through a box never
// rewrites a charge, nor logs a change nobody made.
class ChargesDialogModel {
public:
    // What the add form hands over, as typed.
    struct NewChargeForm {
        QString description{};
        QString amountText{};
        std::optional<qint64> feeHeadId{};
        QString reason{};
        QString enteredBy{};
    };

    ChargesDialogModel(CoreProviders& core, FeeProviders& fees, Challan challan);

    // "Charges on " and the challan's number.
    QString title() const;
    // Every write names the challan it was opened for, whatever a reload finds.
    qint64 challanId() const { return m_challanId; }
    // The challan as last read; the one given while it has not been read, or once it is gone.
    const Challan& challan() const { return m_challan; }

    // Reads the lines, the log, whether a plan exists and the challan. Throws whatever the reads
    // throw, keeping what was read before.
    void load();
    bool isLoaded() const { return m_loaded; }
    // In line order.
    const QList<ChallanItem>& charges() const { return m_charges; }
    // Newest first.
    const QList<ChallanItemEdit>& edits() const { return m_edits; }
    bool hasPlan() const { return m_hasPlan; }

    // "Issued 01/05/2025  ·  generated 01/05/2025 9:00 AM  ·  not changed since".
    QString auditLine() const;
    // "What was changed (3)", or "Hide what was changed" while the list is open.
    QString historyLink(bool shown) const;
    // One line of the log: "12/03/2025 by office: Books added at Rs. 1,200/- (term books)".
    static QString describe(const ChallanItemEdit& edit);

    // Billed less concession less paid, never below zero.
    static Money dueOn(const ChallanItem& charge);
    // A charge nothing has been paid against can be removed.
    static bool canRemove(const ChallanItem& charge);
    // "Remove this charge", or why it cannot be.
    static QString removeTip(const ChallanItem& charge);
    // "Remove Books?"
    static QString removeTitle(const ChallanItem& charge);
    // "It comes off this challan and the total drops by Rs. 1,200/-."
    static QString removeMessage(const ChallanItem& charge);
    // What a billed box shows for an amount: "1500", "1250.50", empty for zero.
    static QString billedText(Money amount);

    // The fee heads the add form offers: the active ones, in the list's order; none while the
    // list cannot be read.
    QList<FeeHead> feeHeads() const;

    // The billed box of the line, shown with `shownText`, was left holding `typedText`.
    // Nothing is written when the text is the one shown or reads as the amount stored. Returns
    // whether the charge was changed.
    bool changeBilled(qint64 lineId, const QString& shownText, const QString& typedText);
    // Removes the line; a blank reason or name is recorded as none.
    void removeCharge(qint64 lineId, const QString& reason, const QString& enteredBy);
    // Adds the charge the form describes.
    void addCharge(const NewChargeForm& form);

private:
    // Reloads and refreshes the fee providers after a write.
    void afterWrite();
    const ChallanItem* chargeById(qint64 lineId) const;

    CoreProviders& m_core;
    FeeProviders& m_fees;
    qint64 m_challanId;
    QString m_challanNo;
    Challan m_challan;
    bool m_loaded = false;
    QList<ChallanItem> m_charges;
    QList<ChallanItemEdit> m_edits;
    bool m_hasPlan = false;
};

}  // namespace nivora
