#pragma once

#include "core/security/approval_controller.h"
#include "core/security/approver.h"
#include "features/fees/domain/receipt_ref.h"
#include "features/fees/domain/receipt_summary.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the void receipt dialog holds and does, without widgets: the student's receipts and
// the one chosen, what voiding it undoes, the brothers and sisters whose part of a family
// receipt goes with it, the reason, who approves and their PIN, and the void. The reason and
// the approver are asked first, so a blank reason never costs a PIN try; then the PIN is
// checked (a wrong one counts and empties the PIN); then the engine voids and the fee
// providers are refreshed.
class VoidReceiptModel {
public:
    VoidReceiptModel(CoreProviders& core, FeeProviders& fees, qint64 studentId,
                     QString studentName, std::optional<ReceiptRef> receipt);
    VoidReceiptModel(const VoidReceiptModel&) = delete;
    VoidReceiptModel& operator=(const VoidReceiptModel&) = delete;

    qint64 studentId() const { return m_studentId; }
    // "Void a receipt for " and the student's name.
    QString title() const;

    // The student's receipts, newest first, as the fee providers hold them now; none while
    // they cannot be read.
    QList<ReceiptSummary> receipts() const;
    // "No receipts yet", or "Choose a receipt".
    QString receiptPlaceholder() const;
    // "R-2505-0001  ·  15/05/2025  ·  Rs. 3,500/-", "discount only" for a receipt of no money.
    static QString receiptLabel(const ReceiptSummary& receipt);

    const std::optional<ReceiptRef>& selected() const { return m_selected; }
    void select(const ReceiptRef& receipt) { m_selected = receipt; }
    // The chosen receipt among the student's receipts; nothing when it is not (or no longer)
    // one of them.
    std::optional<ReceiptSummary> shown() const;

    // The card of what voiding undoes.
    // "Dated 15/05/2025  ·  Cheque  ·  received by Imran".
    static QString datedLine(const ReceiptSummary& receipt);
    // "Entered 15/05/2025 10:00 AM"; nothing without an entry moment.
    static std::optional<QString> enteredLine(const ReceiptSummary& receipt);
    // One "•  " line per payment, advance, payment from the advance and discount.
    static QStringList undoLines(const ReceiptSummary& receipt);
    // What the receipt's advance has already paid for later months; nothing when it has not.
    static std::optional<QString> drawnNote(const ReceiptSummary& receipt);
    // For money recorded before entry moments were kept: its discounts were not linked to it.
    // A receipt of discounts alone has no entry moment either, but its discounts are linked,
    // so it gets no note.
    static std::optional<QString> oldReceiptNote(const ReceiptSummary& receipt);

    // The other students of the family whose part of the receipt a void undoes too, asked of
    // the engine once per receipt; none when that cannot be read.
    QStringList sharedWith(const ReceiptRef& receipt);
    // "It also paid for ..." for the receipt shown; nothing when it paid for nobody else.
    std::optional<QString> familyWarning();

    // Why the receipt shown cannot be voided: an archive holds part of it, and an archive is
    // never changed. Nothing when it can be, or when that cannot be read (the engine still
    // refuses).
    std::optional<QString> archivedPart();

    // Who may approve now, owners first; none while that cannot be read.
    QList<Approver> approvers() const;
    ApprovalController& approval() { return m_approval; }
    QString reason;

    // A receipt is shown, no archive holds part of it, and someone can approve.
    bool canVoid();
    // Voids the receipt shown and refreshes the fee providers; does nothing without one, or
    // once voided. Throws FeeWriteException or ApproverException with the sentence to show
    // when refused or failed; anything else that fails passes on.
    void voidReceipt();
    bool isVoided() const { return m_voided; }

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    qint64 m_studentId;
    QString m_studentName;
    std::optional<ReceiptRef> m_selected;
    ApprovalController m_approval;
    QList<std::pair<ReceiptRef, QStringList>> m_shared;
    QList<std::pair<ReceiptRef, std::optional<QString>>> m_archived;
    bool m_voided = false;
};

}  // namespace nivora
