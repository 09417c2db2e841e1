/*
 * Asks for a range of months. m_choice holds the first and last month, and each MonthBox change
 * feeds it before showChoice redraws the dialog. showChoice puts the choice's problem under "To"
 * and enables Print only while the choice can print. pickMonthRange returns the choice's result,
 * not the raw boxes, and returns nothing when the dialog is cancelled.
 */
#include "features/families/presentation/month_range_dialog.h"

#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"

#include <QVBoxLayout>

namespace nivora {

MonthRangeDialog::MonthRangeDialog(const QString& title, const QDate& first, const QDate& last,
                                   QWidget* parent)
    : ContentDialog(parent),
      m_choice(first, last),
      m_first(new MonthBox(first)),
      m_last(new MonthBox(last)),
      m_lastField(new LabelledField(QStringLiteral("To"), m_last)) {
    setTitle(title);
    setMaximumDialogWidth(380);
    m_first->setObjectName(QStringLiteral("from"));
    m_last->setObjectName(QStringLiteral("to"));
    // The choice is updated before showChoice, so the message and the Print button judge the new
    // month.
    connect(m_first, &MonthBox::monthChanged, this, [this](const QDate& month) {
        m_choice.setFirst(month);
        showChoice();
    });
    connect(m_last, &MonthBox::monthChanged, this, [this](const QDate& month) {
        m_choice.setLast(month);
        showChoice();
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new LabelledField(QStringLiteral("From"), m_first));
    column->addWidget(m_lastField);
    setBody(body);

    setPrimaryButton(QStringLiteral("Print"));
    setCloseButton(QStringLiteral("Cancel"));
    // The choice is re-checked on click as well, so the dialog is only ever accepted with a range
    // that can print.
    connect(this, &ContentDialog::primaryClicked, this, [this] {
        if (m_choice.canPrint()) {
            accept();
        }
    });
    // Run once at the start, so a starting range with a problem shows its message and a disabled
    // Print before anything is changed.
    showChoice();
    m_first->setFocus();
}

void MonthRangeDialog::showChoice() {
    // Passes the choice's problem to the "To" field on every change.
    m_lastField->setMessage(m_choice.problem());
    setPrimaryEnabled(m_choice.canPrint());
}

std::optional<std::pair<QDate, QDate>> pickMonthRange(QWidget* context, const QDate& first,
                                                      const QString& title, const QDate& last) {
    MonthRangeDialog dialog(title, first, last, context);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The months come from the choice, so the result is whatever m_choice reports for the accepted
    // range.
    return dialog.choice().result();
}

}  // namespace nivora
