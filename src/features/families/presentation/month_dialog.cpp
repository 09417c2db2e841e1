/*
 * Asks for one month in a modal dialog; pickMonth reports it, or nothing when the dialog is not
 * accepted.
 */
#include "features/families/presentation/month_dialog.h"

#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"

namespace nivora {

MonthDialog::MonthDialog(const QString& title, const QDate& start, QWidget* parent)
    : ContentDialog(parent), m_box(new MonthBox(start)) {
    setTitle(title);
    setMaximumDialogWidth(380);
    m_box->setObjectName(QStringLiteral("month"));
    setBody(new LabelledField(QStringLiteral("Month"), m_box));
    setPrimaryButton(QStringLiteral("Print"));
    setCloseButton(QStringLiteral("Cancel"));
    // Print accepts at once with no check, since the box always holds a month.
    connect(this, &ContentDialog::primaryClicked, this, &QDialog::accept);
    m_box->setFocus();
}

QDate MonthDialog::month() const {
    return m_box->month();
}

std::optional<QDate> pickMonth(QWidget* context, const QDate& start, const QString& title) {
    MonthDialog dialog(title, start, context);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Read from the box after exec returns, because the dialog still exists at that point.
    return dialog.month();
}

}  // namespace nivora
