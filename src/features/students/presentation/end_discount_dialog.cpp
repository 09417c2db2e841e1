/*
 * Builds and runs the dialog that ends a student's standing discount. A month picker feeds
 * EndDiscountDialogModel, the approval fields sit at its foot, and the primary button calls end().
 * end() hands the work to the model through attempt and accepts only when that went through, so
 * showEndDiscountDialog returns true just for an ended discount.
 */
#include "features/students/presentation/end_discount_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/presentation/dialog_parts.h"

#include <QVBoxLayout>

namespace nivora {

EndDiscountDialog::EndDiscountDialog(AppScope& scope, Student student, Concession concession,
                                     QWidget* parent)
    : ContentDialog(parent),
      m_model(scope.core(), scope.fees(), std::move(student), std::move(concession)) {
    setTitle(m_model.title());
    setMaximumDialogWidth(520);

    auto* body = new QWidget;
    QVBoxLayout* column = DialogParts::column(body);
    column->addWidget(DialogParts::paragraph(m_model.explanation()));
    m_month = new MonthBox(m_model.month());
    m_month->setObjectName(QStringLiteral("month"));
    // Each picked month goes straight into the model, so end() works from the model and never
    // reads the widget.
    connect(m_month, &MonthBox::monthChanged, this,
            [this](const QDate& month) { m_model.setMonth(month); });
    column->addWidget(new LabelledField(QStringLiteral("Last month it applies to"), m_month));
    m_approval =
        DialogParts::approvalAtFoot(column, m_model.approval(), scope.core().approversProvider);
    setBody(body);

    setCloseButton(QStringLiteral("Cancel"));
    setPrimaryButton(QStringLiteral("End discount"));
    connect(this, &ContentDialog::primaryClicked, this, &EndDiscountDialog::end);
    m_month->setFocus();
}

void EndDiscountDialog::end() {
    // Once the model reports the discount ended, a repeated click returns here instead of asking
    // the model to end it again.
    if (m_model.isEnded()) {
        return;
    }
    // The month and approval inputs are locked while the model works. They are unlocked whether or
    // not it succeeded, so after a failure the dialog stays open and usable.
    m_month->setEnabled(false);
    m_approval->setEnabled(false);
    // attempt returns whether the call went through; "Not ended" is the title it is given for a
    // failure.
    const bool ended = attempt(QStringLiteral("Not ended"), [this] { m_model.end(); });
    m_month->setEnabled(true);
    m_approval->setEnabled(true);
    if (ended) {
        accept();
    }
}

bool showEndDiscountDialog(QWidget* parent, AppScope& scope, const Concession& concession,
                           const Student& student) {
    EndDiscountDialog dialog(scope, student, concession, parent);
    // Only Accepted, which is reached solely through end(), counts as ended.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace nivora
