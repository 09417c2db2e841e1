#pragma once

#include "core/money.h"
#include "core/widgets/content_dialog.h"
#include "features/fees/data/refund_advance_dialog_model.h"

#include <QString>

class QLineEdit;

namespace nivora {

class AmountBox;
class AppScope;
class ApprovalFields;
class PaymentMethodBox;

// Pays part or all of a student's advance back to the parent: the amount, how it was paid
// back, why, and the PIN of the person approving it. It shows RefundAdvanceDialogModel and
// forwards every edit to it; it is accepted once the refund is recorded and the fee providers
// refreshed.
class RefundAdvanceDialog : public ContentDialog {
    Q_OBJECT

public:
    RefundAdvanceDialog(RefundAdvanceDialogModel model, AppScope& scope, QWidget* parent = nullptr);

    const RefundAdvanceDialogModel& model() const { return m_model; }

private:
    QWidget* buildBody(AppScope& scope);
    void refund();

    RefundAdvanceDialogModel m_model;
    AmountBox* m_amount = nullptr;
    PaymentMethodBox* m_method = nullptr;
    QLineEdit* m_reason = nullptr;
    ApprovalFields* m_approval = nullptr;
};

// Refunds part or all of the advance the student holds; true when a refund was recorded.
bool showRefundAdvanceDialog(QWidget* parent, AppScope& scope, Money held, qint64 studentId,
                             const QString& studentName);

}  // namespace nivora
