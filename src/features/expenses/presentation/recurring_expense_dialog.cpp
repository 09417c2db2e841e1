/*
 * Edits a monthly schedule through a RecurringExpenseForm that holds the entered values. Each
 * widget is filled from the form and writes back to it only on user edits, so the form alone holds
 * what save uses. The primary button runs the form's save inside attempt, with "Not saved" as the
 * failure title. The dialog closes only when that save succeeds; otherwise it stays open.
 */
#include "features/expenses/presentation/recurring_expense_dialog.h"

#include "core/widgets/amount_box.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/number_box.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/presentation/category_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace nivora {

RecurringExpenseDialog::RecurringExpenseDialog(ExpenseProviders& expenses,
                                               std::optional<RecurringExpense> existing,
                                               QWidget* parent)
    : ContentDialog(parent),
      m_form(expenses, std::move(existing)),
      m_description(new QLineEdit),
      m_category(new CategoryBox(QStringLiteral("Uncategorized"))),
      m_amount(new AmountBox),
      m_day(new NumberBox) {
    setTitle(m_form.title());
    setMaximumDialogWidth(480);

    m_description->setObjectName(QStringLiteral("description"));
    m_description->setPlaceholderText(QStringLiteral("e.g. Shop rent"));
    m_description->setText(m_form.description);
    connect(m_description, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.description = text; });

    m_category->setObjectName(QStringLiteral("category"));
    // The box is filled before the id is set, so the stored category is among the choices when it
    // is selected.
    m_category->fill(expenses.expenseCategoriesProvider);
    m_category->setCategoryId(m_form.categoryId);
    connect(m_category, &CategoryBox::chosen, this,
            [this] { m_form.categoryId = m_category->categoryId(); });

    m_amount->setObjectName(QStringLiteral("amount"));
    m_amount->setReading(AmountBox::Reading::rupeesAndPaisa);
    m_amount->setAffixes(QStringLiteral("Rs"), {});
    m_amount->setPlaceholderText(QString());
    m_amount->setText(m_form.amountText);
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.amountText = text; });

    m_day->setObjectName(QStringLiteral("day"));
    // Days stop at 28, which every month has.
    m_day->setRange(1, 28);
    m_day->setSpinButtons(true);
    m_day->setValue(m_form.dayOfMonth);
    // An emptied box keeps the last day.
    connect(m_day, &NumberBox::valueChanged, this,
            [this](qint64 day) { m_form.dayOfMonth = static_cast<int>(day); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new LabelledField(QStringLiteral("Description"), m_description));
    column->addWidget(new LabelledField(QStringLiteral("Category"), m_category));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new LabelledField(QStringLiteral("Usual amount"), m_amount), 1);
    row->addWidget(new LabelledField(QStringLiteral("Due on day of the month"), m_day), 1);
    column->addLayout(row);
    setBody(body);

    setPrimaryButton(m_form.saveLabel());
    setCloseButton(QStringLiteral("Cancel"));
    connect(this, &ContentDialog::primaryClicked, this, &RecurringExpenseDialog::save);
    m_description->setFocus();
}

void RecurringExpenseDialog::save() {
    // accept is reached only when attempt reports that the form's save completed.
    if (attempt(QStringLiteral("Not saved"), [this] { m_form.save(); })) {
        accept();
    }
}

}  // namespace nivora
