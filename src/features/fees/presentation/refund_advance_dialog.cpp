/*
 * Builds and runs the dialog that pays a student's advance back, over a RefundAdvanceDialogModel
 * it owns: a label with the held amount, an amount box, a payment method picker, a reason line and
 * the approval fields. Each user edit is written straight into the model by a lambda, so the model
 * already holds what is on screen when Refund is pressed. refund() runs the model's refund()
 * through attempt() and accepts only when that succeeds. showRefundAdvanceDialog builds the model
 * from the scope and reports whether the dialog was accepted.
 */
#include "features/fees/presentation/refund_advance_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/presentation/payment_method_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace nivora {

RefundAdvanceDialog::RefundAdvanceDialog(RefundAdvanceDialogModel model, AppScope& scope,
                                         QWidget* parent)
    : ContentDialog(parent), m_model(std::move(model)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(520);
    setBody(buildBody(scope));
    setPrimaryButton(QStringLiteral("Refund"));
    setCloseButton(QStringLiteral("Cancel"));
    // Refund goes to refund() rather than straight to accept(), so the dialog stays open when
    // recording fails.
    connect(this, &ContentDialog::primaryClicked, this, &RefundAdvanceDialog::refund);
    // This comes after setBody, because buildBody is what creates m_amount. With the starting text
    // selected, the first keystroke replaces it.
    m_amount->setFocus();
    m_amount->selectAll();
}

QWidget* RefundAdvanceDialog::buildBody(AppScope& scope) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* held = new ThemedLabel(m_model.heldText());
    held->setObjectName(QStringLiteral("held"));
    held->setWordWrap(true);
    column->addWidget(held);
    column->addSpacing(12);

    m_amount = new AmountBox;
    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setReading(AmountBox::Reading::rupeesAndPaisa);
    m_amount->setPlaceholderText(QString());
    // A "Rs" prefix and no suffix.
    m_amount->setAffixes(QStringLiteral("Rs"), {});
    // textEdited fires only for user edits and not for setText, so setting the starting text here
    // does not write back into the model.
    m_amount->setText(m_model.amountText);
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.amountText = text; });

    m_method = new PaymentMethodBox(m_model.method);
    m_method->setObjectName(QStringLiteral("method"));
    connect(m_method, &PaymentMethodBox::methodChanged, this,
            [this](PaymentMethod method) { m_model.method = method; });

    auto* amounts = new QWidget;
    auto* row = new QHBoxLayout(amounts);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A stretch of 1 on each field splits the row evenly between amount and method, and both are
    // aligned to the top.
    row->addWidget(new LabelledField(QStringLiteral("Amount to pay back"), m_amount), 1,
                   Qt::AlignTop);
    row->addWidget(new LabelledField(QStringLiteral("Paid back by"), m_method), 1, Qt::AlignTop);
    column->addWidget(amounts);
    column->addSpacing(8);

    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setPlaceholderText(QStringLiteral("e.g. left the school; parent asked for it back"));
    connect(m_reason, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.reason = text; });
    column->addWidget(new LabelledField(QStringLiteral("Reason"), m_reason));
    column->addSpacing(8);

    // Enter in the PIN box reaches the dialog, which presses "Refund" once; the fields' own
    // submitted() is left unconnected so one Enter never checks the PIN twice.
    m_approval = new ApprovalFields(m_model.approval(), scope.core().approversProvider);
    m_approval->setObjectName(QStringLiteral("approval"));
    column->addWidget(m_approval);
    return body;
}

void RefundAdvanceDialog::refund() {
    // When attempt reports a failure, the dialog is not accepted, and the user can correct the
    // fields and press Refund again.
    if (attempt(QStringLiteral("Not refunded"), [this] { m_model.refund(); })) {
        accept();
    }
}

bool showRefundAdvanceDialog(QWidget* parent, AppScope& scope, Money held, qint64 studentId,
                             const QString& studentName) {
    RefundAdvanceDialog dialog(
        RefundAdvanceDialogModel(scope.core(), scope.fees(), held, studentId, studentName), scope,
        parent);
    // This is true only when refund() accepted the dialog. Cancel or closing the window gives
    // false.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
