/*
 * Backs the refund advance dialog. The constructor fills the amount with the whole rupees of the
 * advance held. refund() then checks the reason and amount, verifies the approver, and writes
 * through the challan repository; it refreshes the fee providers only after the write returns.
 */
#include "features/fees/data/refund_advance_dialog_model.h"

#include "core/core_providers.h"
#include "core/security/approval_controller.h"
#include "core/typed_amount.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"

#include <utility>

namespace nivora {

// The integer division drops the paisa, so 150050 paisa starts the field as "1500".
RefundAdvanceDialogModel::RefundAdvanceDialogModel(CoreProviders& core, FeeProviders& fees,
                                                   Money held, qint64 studentId,
                                                   QString studentName)
    : amountText(QString::number(held.paisa() / 100)),
      m_core(core),
      m_fees(fees),
      m_held(held),
      m_studentId(studentId),
      m_studentName(std::move(studentName)),
      m_approval(std::make_unique<ApprovalController>()) {}

RefundAdvanceDialogModel::RefundAdvanceDialogModel(RefundAdvanceDialogModel&&) noexcept = default;
RefundAdvanceDialogModel::~RefundAdvanceDialogModel() = default;

QString RefundAdvanceDialogModel::title() const {
    return QStringLiteral("Refund advance to ") + m_studentName;
}

QString RefundAdvanceDialogModel::heldText() const {
    return m_held.format() + QStringLiteral(" is held as an advance.");
}

void RefundAdvanceDialogModel::refund() {
    // A call after a successful refund returns without writing, so pressing twice cannot pay the
    // advance back twice.
    if (m_refunded) {
        return;
    }
    if (reason.trimmed().isEmpty()) {
        throw FeeWriteException(QStringLiteral("Say why the advance is being refunded."));
    }
    const TypedAmount amount = TypedAmount::read(amountText);
    if (const std::optional<QString> refusal =
            amount.refusal(QStringLiteral("The amount to pay back"))) {
        throw FeeWriteException(*refusal);
    }
    // The approver is verified only after the reason and amount pass, so those refusals never
    // reach the PIN check.
    const VerifiedApproval approval = m_approval->verify(m_core.approvers());
    m_fees.challanRepository().refundAdvance(m_studentId, amount.value(), method, reason, approval);
    // The flag is set before the refresh, so even if refreshFees throws, a retry writes nothing
    // again.
    m_refunded = true;
    refreshFees(m_fees);
}

}  // namespace nivora
