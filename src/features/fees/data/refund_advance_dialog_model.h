#pragma once

#include "core/money.h"
#include "features/fees/domain/payment_method.h"

#include <QString>

#include <memory>

namespace nivora {

class ApprovalController;
class CoreProviders;
class FeeProviders;

// What the refund advance dialog holds and does, without widgets: part or all of the money a
// student holds as an advance paid back to the parent, with a reason and the PIN of someone
// allowed to approve it. Checks that need no database come first (a blank reason, an amount
// that does not read), then the PIN, then the engine's own checks and the write.
class RefundAdvanceDialogModel {
public:
    RefundAdvanceDialogModel(CoreProviders& core, FeeProviders& fees, Money held, qint64 studentId,
                             QString studentName);
    RefundAdvanceDialogModel(RefundAdvanceDialogModel&&) noexcept;
    ~RefundAdvanceDialogModel();

    // "Refund advance to " and the student's name.
    QString title() const;
    // "Rs. 1,500.50/- is held as an advance."
    QString heldText() const;
    Money held() const { return m_held; }
    qint64 studentId() const { return m_studentId; }

    // Starts as the whole rupees of the advance held, the paisa dropped.
    QString amountText;
    PaymentMethod method = PaymentMethod::cash;
    QString reason;
    ApprovalController& approval() { return *m_approval; }

    // Checks the reason and the amount, verifies the approver's PIN, pays the amount back and
    // refreshes the fee providers. Throws FeeWriteException or ApproverException with the
    // sentence to show when refused or when the write fails (a refused PIN also empties the PIN);
    // anything else that fails passes on. Once refunded, it writes nothing more.
    void refund();
    bool isRefunded() const { return m_refunded; }

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    Money m_held;
    qint64 m_studentId;
    QString m_studentName;
    std::unique_ptr<ApprovalController> m_approval;
    bool m_refunded = false;
};

}  // namespace nivora
