/*
 * Shows the expense categories as rows, each with its name, an "Inactive" mark when switched off,
 * an active switch and an Edit link. Rows are rebuilt only when the categories provider signals a
 * change. The switch writes through ExpenseCategoryForm::setActive, and New and Edit open
 * ExpenseCategoryDialog.
 */
#include "features/expenses/presentation/expense_categories_card.h"

#include "app/app_scope.h"
#include "core/widgets/link_button.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/expenses/data/expense_category_form.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/presentation/expense_category_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <exception>

namespace nivora {

ExpenseCategoriesCard::ExpenseCategoriesCard(AppScope& scope, QWidget* parent)
    : ExpenseListCard(QStringLiteral("Expense categories"),
                      QStringLiteral("What the school spends on: salaries, utilities, rent and "
                                     "the rest. Deactivating one keeps its past expenses on "
                                     "record."),
                      QStringLiteral("New category"), QStringLiteral("No categories yet."), parent),
      m_expenses(scope.expenses()) {
    // With no existing category, the dialog adds a new one.
    connect(newButton(), &QPushButton::clicked, this, [this] { openDialog(std::nullopt); });
    connect(&m_expenses.expenseCategoriesProvider, &ProviderBase::changed, this,
            &ExpenseCategoriesCard::reload);
    // Fills the rows once; later fills come from the provider's changed signal.
    reload();
}

void ExpenseCategoriesCard::reload() {
    QList<ExpenseCategory> categories;
    try {
        // A failed read leaves no rows.
        categories = m_expenses.expenseCategoriesProvider.read();
    } catch (const std::exception&) {
        // A list that cannot be read counts as empty.
    }
    QList<QWidget*> lines;
    for (const ExpenseCategory& category : categories) {
        lines.append(line(category));
    }
    setLines(lines);
}

QWidget* ExpenseCategoriesCard::line(const ExpenseCategory& category) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("category"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new ThemedLabel(category.name, TextStyle::body, ThemeColor::text), 1);
    if (!category.isActive) {
        row->addWidget(new StatusPill(QStringLiteral("Inactive"), PillTone::neutral));
    }
    // The lambda holds the category as it was when this row was built, so it writes the opposite
    // of the state the row shows.
    row->addWidget(writingSwitch(category.isActive, [this, category] {
        ExpenseCategoryForm::setActive(m_expenses, category, !category.isActive);
    }));
    auto* edit = new LinkButton(QStringLiteral("Edit"));
    connect(edit, &QAbstractButton::clicked, this, [this, category] { openDialog(category); });
    row->addWidget(edit);
    return line;
}

void ExpenseCategoriesCard::openDialog(std::optional<ExpenseCategory> existing) {
    ExpenseCategoryDialog dialog(m_expenses, std::move(existing), this);
    // Only a saved dialog clears the failure the card shows; cancelling leaves it.
    if (dialog.exec() == QDialog::Accepted) {
        clearFailure();
    }
}

}  // namespace nivora
