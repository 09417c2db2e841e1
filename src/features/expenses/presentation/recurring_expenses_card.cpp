/*
 * Lists the monthly schedules in a settings card and handles their writes. reload reads the
 * schedules and categories and rebuilds every line. It runs at construction and whenever either
 * provider reports a change. The switch, delete and dialog never call reload themselves, so their
 * results appear through those change signals. Each line captures its schedule by value, so its
 * buttons act on the schedule as it was read at the last reload.
 */
#include "features/expenses/presentation/recurring_expenses_card.h"

#include "app/app_scope.h"
#include "core/widgets/link_button.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/recurring_expense_form.h"
#include "features/expenses/presentation/recurring_expense_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

RecurringExpensesCard::RecurringExpensesCard(AppScope& scope, QWidget* parent)
    : ExpenseListCard(QStringLiteral("Recurring expenses"),
                      QStringLiteral("Rent, salaries and bills that repeat every month. Each one "
                                     "shows up on the Expenses screen when due, for a quick "
                                     "review and save. Nothing is recorded automatically."),
                      QStringLiteral("New schedule"), QStringLiteral("No recurring expenses yet."),
                      parent),
      m_expenses(scope.expenses()) {
    connect(newButton(), &QPushButton::clicked, this, [this] { openDialog(std::nullopt); });
    // Both providers feed the lines: the schedules give the rows, and the categories give their
    // names.
    for (ProviderBase* provider : std::initializer_list<ProviderBase*>{
             &m_expenses.recurringExpensesProvider, &m_expenses.expenseCategoriesProvider}) {
        connect(provider, &ProviderBase::changed, this, &RecurringExpensesCard::reload);
    }
    reload();
}

void RecurringExpensesCard::reload() {
    // Lists that cannot be read count as empty.
    QList<RecurringExpense> schedules;
    QHash<qint64, QString> categories;
    try {
        schedules = m_expenses.recurringExpensesProvider.read();
    } catch (const std::exception&) {
    }
    try {
        for (const ExpenseCategory& category : m_expenses.expenseCategoriesProvider.read()) {
            // A category without an id is keyed under 0.
            categories.insert(category.id.value_or(0), category.name);
        }
    } catch (const std::exception&) {
    }
    QList<QWidget*> lines;
    for (const RecurringExpense& recurring : schedules) {
        lines.append(line(recurring, categories));
    }
    setLines(lines);
}

QWidget* RecurringExpensesCard::line(const RecurringExpense& recurring,
                                     const QHash<qint64, QString>& categories) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("schedule"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new ThemedLabel(recurring.description, TextStyle::body, ThemeColor::text));
    if (!recurring.isActive) {
        title->addWidget(new StatusPill(QStringLiteral("Inactive"), PillTone::neutral));
    }
    title->addStretch(1);
    texts->addLayout(title);
    // A schedule with no category, or one whose id is not in the map (for instance when the
    // categories could not be read), shows "Uncategorized".
    const QString category =
        recurring.categoryId
            ? categories.value(*recurring.categoryId, QStringLiteral("Uncategorized"))
            : QStringLiteral("Uncategorized");
    // The caption joins the category, the formatted amount and the due day with middle dots.
    texts->addWidget(new ThemedLabel(category + QStringLiteral(" · ") + recurring.amount.format() +
                                         QStringLiteral(" · due day ") +
                                         QString::number(recurring.dayOfMonth),
                                     TextStyle::caption, ThemeColor::textSecondary));
    row->addLayout(texts, 1);

    // The write asks for the opposite of the stored state; if it fails, writingSwitch puts the
    // switch back.
    row->addWidget(writingSwitch(recurring.isActive, [this, recurring] {
        RecurringExpenseForm::setActive(m_expenses, recurring, !recurring.isActive);
    }));
    auto* edit = new LinkButton(QStringLiteral("Edit"));
    connect(edit, &QAbstractButton::clicked, this, [this, recurring] { openDialog(recurring); });
    row->addWidget(edit);
    auto* remove = new LinkButton(QStringLiteral("Delete"));
    // The inner lambda captures by reference, which works because runWrite calls it before this
    // handler returns.
    connect(remove, &QAbstractButton::clicked, this, [this, recurring] {
        runWrite(QStringLiteral("Not deleted"),
                 [&] { RecurringExpenseForm::deleteRecurring(m_expenses, recurring); });
    });
    row->addWidget(remove);
    return line;
}

// A cancelled dialog leaves any failure bar as it is; an accepted one clears it.
void RecurringExpensesCard::openDialog(std::optional<RecurringExpense> existing) {
    RecurringExpenseDialog dialog(m_expenses, std::move(existing), this);
    if (dialog.exec() == QDialog::Accepted) {
        clearFailure();
    }
}

}  // namespace nivora
