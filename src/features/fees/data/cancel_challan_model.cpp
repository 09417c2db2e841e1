/*
 * Backs the cancel challan dialog without any widgets. title() and explanation() build their text
 * from the challan the model was given. cancel() runs in a fixed order: it checks the reason,
 * verifies the approval against the core approvers, asks the challan repository to cancel, marks
 * the model cancelled and then refreshes the fee providers. After one successful cancel(), any
 * later call returns at once.
 */
#include "features/fees/data/cancel_challan_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/domain/fee_write_exception.h"

#include <exception>
#include <utility>

namespace nivora {

CancelChallanModel::CancelChallanModel(CoreProviders& core, FeeProviders& fees, Challan challan)
    : m_core(core), m_fees(fees), m_challan(std::move(challan)) {}

QString CancelChallanModel::title() const {
    return QStringLiteral("Cancel ") + m_challan.challanNo + QLatin1Char('?');
}

QString CancelChallanModel::explanation() const {
    return QStringLiteral("The ") + Fmt::monthYear(m_challan.period()) +
           QStringLiteral(" challan for ") + m_challan.netPayable.format() +
           QStringLiteral(
               " is taken off the books as though it had never been raised, and listed in the "
               "Cancellations, Write-offs and Refunds report. Its number is never issued again. "
               "Anything it was paid from an advance goes back into the advance; a challan paid "
               "over the counter needs that receipt voided first.");
}

void CancelChallanModel::cancel() {
    // A second call after success does nothing, so the repository is never asked to cancel the
    // same challan twice from this model.
    if (m_cancelled) {
        return;
    }
    // A reason of only spaces counts as blank. It is refused here, before verify(), so it never
    // costs the approver a PIN try.
    if (reason.trimmed().isEmpty()) {
        throw FeeWriteException(QStringLiteral("Say why the challan is being cancelled."));
    }
    // verify() runs before the repository call, so a refused approval leaves the challan untouched
    // and m_cancelled false.
    const VerifiedApproval approval = m_approval.verify(m_core.approvers());
    m_fees.challanRepository().cancelChallan(m_challan.id, reason, approval);
    m_cancelled = true;
    // The challan is gone whatever a screen does when told its figures changed: a failure there
    // must not read as a challan still standing.
    try {
        refreshFees(m_fees);
    } catch (const std::exception&) {
    }
}

}  // namespace nivora
