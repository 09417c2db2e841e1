#pragma once

#include "core/security/approval_controller.h"
#include "features/fees/domain/challan.h"

#include <QString>

namespace nivora {

class CoreProviders;
class FeeProviders;

// What the cancel challan dialog holds and does, without widgets: the reason, who approves
// and their PIN, and the cancellation. The reason is asked first, so a blank one never costs
// a PIN try; then the PIN is checked (a wrong one counts against the approver and empties the
// PIN, even where the engine would refuse the challan); then the engine cancels and the fee
// providers are refreshed.
class CancelChallanModel {
public:
    CancelChallanModel(CoreProviders& core, FeeProviders& fees, Challan challan);
    CancelChallanModel(const CancelChallanModel&) = delete;
    CancelChallanModel& operator=(const CancelChallanModel&) = delete;

    const Challan& challan() const { return m_challan; }
    // "Cancel QV-2505-0001?"
    QString title() const;
    // What cancelling does to this challan, with its month and net payable.
    QString explanation() const;

    QString reason;
    ApprovalController& approval() { return m_approval; }

    // Cancels the challan and refreshes the fee providers. Throws FeeWriteException or
    // ApproverException with the sentence to show when refused or failed; anything else that
    // fails passes on. Once cancelled, nothing more is done.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    CoreProviders& m_core;
    FeeProviders& m_fees;
    Challan m_challan;
    ApprovalController m_approval;
    bool m_cancelled = false;
};

}  // namespace nivora
