/*
 * Turns each due schedule into one row of the card, rebuilding every row on each setDue; a row's
 * Record button hands its schedule to the callback given to the constructor.
 */
#include "features/expenses/presentation/due_recurring_card.h"

#include "core/widgets/line_list.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivora {

DueRecurringCard::DueRecurringCard(std::function<void(const DueRecurringExpense&)> record,
                                   QWidget* parent)
    : SectionCard(QStringLiteral("Due this month"),
                  QStringLiteral("Recurring expenses with no entry recorded yet. Amounts often "
                                 "vary, so review before saving."),
                  parent),
      m_record(std::move(record)),
      m_lines(new LineList(8)) {
    setChild(m_lines);
}

// Every call builds new rows for the whole list and gives them to m_lines.
void DueRecurringCard::setDue(const QList<DueRecurringExpense>& due) {
    QList<QWidget*> lines;
    for (const DueRecurringExpense& each : due) {
        lines.append(line(each));
    }
    m_lines->setLines(lines);
}

QWidget* DueRecurringCard::line(const DueRecurringExpense& due) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("dueLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new ThemedLabel(due.recurring.description, TextStyle::body, ThemeColor::text));
    // Example: a schedule with no category, due on day 5, reads "Uncategorized · usually ", then
    // the formatted amount, then " · due day 5".
    texts->addWidget(new ThemedLabel(
        due.categoryName.value_or(QStringLiteral("Uncategorized")) + QStringLiteral(" · usually ") +
            due.recurring.amount.format() + QStringLiteral(" · due day ") +
            QString::number(due.recurring.dayOfMonth),
        TextStyle::caption, ThemeColor::textSecondary));
    row->addLayout(texts, 1);
    // The pill appears only when the due entry is flagged overdue.
    if (due.overdue) {
        row->addWidget(new StatusPill(QStringLiteral("Overdue"), PillTone::caution));
    }
    auto* record = new QPushButton(QStringLiteral("Record"));
    record->setObjectName(QStringLiteral("record"));
    // due is captured by value, so each button keeps its own schedule after the list passed to
    // setDue is gone.
    connect(record, &QPushButton::clicked, this, [this, due] { m_record(due); });
    row->addWidget(record);
    return line;
}

}  // namespace nivora
