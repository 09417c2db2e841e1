/*
 * A one-field dialog over ExpenseCategoryForm: the name box writes into the form on each user
 * edit, and Save runs the form's save, closing the dialog only when that succeeds.
 */
#include "features/expenses/presentation/expense_category_dialog.h"

#include "core/widgets/labelled_field.h"

#include <QLineEdit>

namespace nivora {

ExpenseCategoryDialog::ExpenseCategoryDialog(ExpenseProviders& expenses,
                                             std::optional<ExpenseCategory> existing,
                                             QWidget* parent)
    : ContentDialog(parent), m_form(expenses, std::move(existing)), m_name(new QLineEdit) {
    setTitle(m_form.title());
    setMaximumDialogWidth(420);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setPlaceholderText(QStringLiteral("e.g. Rent"));
    m_name->setText(m_form.name);
    // textEdited, unlike textChanged, ignores the setText above, so only the user's typing reaches
    // the form.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.name = text; });
    setBody(new LabelledField(QStringLiteral("Name"), m_name));
    setPrimaryButton(m_form.saveLabel());
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &ExpenseCategoryDialog::save);
    m_name->setFocus();
}

void ExpenseCategoryDialog::save() {
    // When attempt reports failure, the dialog stays open with the typed name.
    if (attempt(QStringLiteral("Not saved"), [this] { m_form.save(); })) {
        accept();
    }
}

}  // namespace nivora
