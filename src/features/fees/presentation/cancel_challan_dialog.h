#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/cancel_challan_model.h"
#include "features/fees/domain/challan.h"

class QLineEdit;

namespace nivora {

class AppScope;
class ApprovalFields;

// Takes one challan off the books: what that does, the reason, who approves and their PIN.
// It shows CancelChallanModel; it is accepted once the challan is cancelled and the fee
// providers refreshed. Enter in any box presses "Cancel challan" through the dialog's default
// button, which is disabled while the cancellation runs: one Enter, one try of the PIN.
class CancelChallanDialog : public ContentDialog {
    Q_OBJECT

public:
    CancelChallanDialog(AppScope& scope, Challan challan, QWidget* parent = nullptr);

    const CancelChallanModel& model() const { return m_model; }
    QLineEdit* reasonBox() const { return m_reason; }
    ApprovalFields* approvalFields() const { return m_approval; }

private:
    void cancel();

    CancelChallanModel m_model;
    QLineEdit* m_reason;
    ApprovalFields* m_approval;
};

// True once the challan is cancelled; false when the dialog was left without cancelling it.
bool showCancelChallanDialog(QWidget* parent, AppScope& scope, const Challan& challan);

}  // namespace nivora
