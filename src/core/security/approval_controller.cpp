/*
 * Holds one approval form's chosen person and typed PIN, signalling each real change, and hands
 * both to Approvers::verify.
 */
#include "core/security/approval_controller.h"

#include "core/security/approver_exception.h"
#include "core/security/approvers.h"

namespace nivora {

void ApprovalController::setApprover(const std::optional<Approver>& approver) {
    // Two empty choices, or two people with the same id, count as the same, so a refreshed name or
    // lock keeps the typed PIN.
    const bool samePerson = m_approver.has_value() == approver.has_value() &&
                            (!approver || m_approver->id() == approver->id());
    m_approver = approver;
    if (!samePerson) {
        clearPin();
        Q_EMIT approverChanged();
    }
}

void ApprovalController::setPin(const QString& pin) {
    if (pin == m_pin) {
        return;
    }
    m_pin = pin;
    Q_EMIT pinChanged(m_pin);
}

VerifiedApproval ApprovalController::verify(Approvers& approvers) {
    if (!m_approver) {
        throw ApproverException(QStringLiteral("Pick who is approving this."));
    }
    try {
        return approvers.verify(m_approver->id(), m_pin);
    } catch (const ApproverException&) {
        clearPin();
        throw;
    }
}

}  // namespace nivora
