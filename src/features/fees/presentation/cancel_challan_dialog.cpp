#include "features/fees/presentation/cancel_challan_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace nivora {

CancelChallanDialog::CancelChallanDialog(AppScope& scope, Challan challan, QWidget* parent)
    : ContentDialog(parent),
      m_model(scope.core(), scope.fees(), std::move(challan)),
      m_reason(new QLineEdit),
      m_approval(new ApprovalFields(m_model.approval(), scope.core().approversProvider)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(520);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* explanation = new ThemedLabel(m_model.explanation());
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);
    column->addWidget(explanation);
    column->addSpacing(12);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setPlaceholderText(QStringLiteral("e.g. student left in September"));
    column->addWidget(new LabelledField(QStringLiteral("Reason"), m_reason));
    column->addSpacing(8);
    // Enter in the PIN box reaches the dialog's default button, which runs what the enabled
    // button would; the fields' own submitted() would run it a second time.
    column->addWidget(m_approval);
    setBody(body);

    QPushButton* cancel = setPrimaryButton(QStringLiteral("Cancel challan"));
    cancel->setProperty("danger", true);
    setCloseButton(QStringLiteral("Keep it"));
    connect(this, &ContentDialog::primaryClicked, this, &CancelChallanDialog::cancel);
    m_reason->setFocus();
}

void CancelChallanDialog::cancel() {
    m_model.reason = m_reason->text();
    // Typing goes on where it was after a refusal: a wrong PIN is typed again in its box.
    const QPointer<QWidget> typing = focusWidget();
    m_approval->setEnabled(false);
    const bool done = attempt(QStringLiteral("Not cancelled"), [this] { m_model.cancel(); });
    m_approval->setEnabled(true);
    if (done || m_model.isCancelled()) {
        accept();
        return;
    }
    if (typing) {
        typing->setFocus();
    }
}

bool showCancelChallanDialog(QWidget* parent, AppScope& scope, const Challan& challan) {
    CancelChallanDialog dialog(scope, challan, parent);
    dialog.exec();
    return dialog.model().isCancelled();
}

}  // namespace nivora
