#pragma once

#include "core/widgets/section_card.h"
#include "features/expenses/domain/due_recurring_expense.h"

#include <QList>

#include <functional>

namespace nivora {

class LineList;

// The expenses page's card of the schedules due this month, by due day: each with its
// category, usual amount and due day, an "Overdue" mark once the day has passed, and a
// "Record" button.
class DueRecurringCard : public SectionCard {
    Q_OBJECT

public:
    explicit DueRecurringCard(std::function<void(const DueRecurringExpense&)> record,
                              QWidget* parent = nullptr);

    void setDue(const QList<DueRecurringExpense>& due);

private:
    QWidget* line(const DueRecurringExpense& due);

    std::function<void(const DueRecurringExpense&)> m_record;
    LineList* m_lines;
};

}  // namespace nivora
