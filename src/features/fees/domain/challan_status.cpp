/*
 * Gives challan statuses their labels and works out a challan's status on a day from its due date,
 * what it asks for and what was paid, with lateness counted by overdueDays.
 */
#include "features/fees/domain/challan_status.h"

#include "features/fees/domain/value_texts.h"

#include <algorithm>

namespace nivora {

namespace {

constexpr std::array<ValueTexts, 4> texts = {{
    {"paid", "Paid"},
    {"partial", "Part paid"},
    {"unpaid", "Unpaid"},
    {"overdue", "Overdue"},
}};

}  // namespace

QString ChallanStatus::label() const {
    return labelOf(texts, m_value);
}

int overdueDays(const QDate& dueDate, const QDate& today) {
    // daysTo is negative for a due date still ahead, so the clamp gives 0 up to and on the due
    // date; due the 10th and today the 12th gives 2.
    return static_cast<int>(std::max<qint64>(0, dueDate.daysTo(today)));
}

int overdueDays(const QDateTime& dueDate, const QDateTime& today) {
    // Both moments are turned to local time before the time is dropped, so the count follows the
    // local calendar day.
    return overdueDays(dueDate.toLocalTime().date(), today.toLocalTime().date());
}

ChallanStatus challanStatus(const QDate& dueDate, Money netPayable, Money paid,
                            const QDate& today) {
    // Anything under one paisa left counts as paid, so an overpaid challan is paid as well.
    if ((netPayable - paid).paisa() < 1) {
        return ChallanStatus::paid;
    }
    if (overdueDays(dueDate, today) >= 1) {
        return ChallanStatus::overdue;
    }
    return paid.isZero() ? ChallanStatus::unpaid : ChallanStatus::partial;
}

}  // namespace nivora
