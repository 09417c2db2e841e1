/*
 * Asks whether a charge should come off a challan. The title and message come from
 * ChargesDialogModel, and there are two optional free-text boxes. Remove only accepts the dialog
 * and writes nothing itself. ask() turns acceptance into an Answer holding both texts as typed, or
 * into nothing when the dialog is cancelled.
 */
#include "features/fees/presentation/remove_charge_dialog.h"

#include "core/widgets/themed_label.h"
#include "features/fees/data/charges_dialog_model.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

RemoveChargeDialog::RemoveChargeDialog(const ChallanItem& charge, QWidget* parent)
    : ContentDialog(parent), m_reason(new QLineEdit), m_enteredBy(new QLineEdit) {
    setTitle(ChargesDialogModel::removeTitle(charge));
    setMaximumDialogWidth(420);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* message = new ThemedLabel(ChargesDialogModel::removeMessage(charge), TextStyle::caption,
                                    ThemeColor::textSecondary);
    message->setWordWrap(true);
    column->addWidget(message);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setPlaceholderText(QStringLiteral("Why (optional)"));
    m_enteredBy->setObjectName(QStringLiteral("enteredBy"));
    m_enteredBy->setPlaceholderText(QStringLiteral("Entered by (optional)"));
    column->addWidget(m_reason);
    column->addWidget(m_enteredBy);
    setBody(body);
    setPrimaryButton(QStringLiteral("Remove"));
    setCloseButton(QStringLiteral("Cancel"));
    // Nothing here checks the texts, because both answers are optional.
    connect(this, &ContentDialog::primaryClicked, this, &QDialog::accept);
    m_reason->setFocus();
}

std::optional<RemoveChargeDialog::Answer> RemoveChargeDialog::ask(QWidget* parent,
                                                                  const ChallanItem& charge) {
    RemoveChargeDialog dialog(charge, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The texts are returned exactly as typed, with no trimming. A blank box gives an empty
    // string.
    return Answer{dialog.m_reason->text(), dialog.m_enteredBy->text()};
}

}  // namespace nivora
