#include "features/fees/domain/installment_plan.h"

#include <algorithm>

namespace nivora {

namespace {

// The first due date moved on by `months`, on its own day or the last day of a shorter month.
// Each date is counted from the first, so a plan starting on the 31st returns to the 31st.
QDate monthsOn(const QDate& first, int months) {
    const int index = first.year() * 12 + (first.month() - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int day = std::min(first.day(), QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

}  // namespace

Money InstallmentPlan::total() const {
    Money sum;
    for (const Installment& installment : installments) {
        sum += installment.amount;
    }
    return sum;
}

QList<Installment> InstallmentPlan::schedule(Money total, int count, const QDate& firstDue) {
    QList<Installment> installments;
    if (count < 1) {
        return installments;
    }
    const qint64 base = total.paisa() / (count * qint64(100)) * 100;
    const Money leftOver = total - Money(base) * count;
    for (int index = 0; index < count; ++index) {
        installments.append(Installment{
            .id = std::nullopt,
            .seq = index + 1,
            .dueDate = monthsOn(firstDue, index),
            .amount = index == 0 ? Money(base) + leftOver : Money(base),
        });
    }
    return installments;
}

Money InstallmentPlan::paidTowards(const Challan& challan) const {
    // What the challan no longer owes of the plan, whether paid since or taken off by a
    // charge lowered or written off: never more than the plan asks, so "Behind" never
    // passes what the challan still owes.
    const Money planTotal = total();
    return std::clamp(planTotal + challan.paid - challan.netPayable, Money(), planTotal);
}

QList<std::pair<Installment, InstallmentStatus>> InstallmentPlan::statusOn(
    const Challan& challan, const QDate& today) const {
    QList<std::pair<Installment, InstallmentStatus>> statuses;
    Money left = paidTowards(challan);
    for (const Installment& installment : installments) {
        const Money took = std::clamp(installment.amount, Money(), left);
        left -= took;
        InstallmentStatus status = InstallmentStatus::upcoming;
        if (took == installment.amount) {
            status = InstallmentStatus::paid;
        } else if (installment.dueDate < today) {
            status = InstallmentStatus::overdue;
        } else if (took.paisa() > 0) {
            status = InstallmentStatus::partial;
        } else if (installment.dueDate == today) {
            status = InstallmentStatus::due;
        }
        statuses.append({installment, status});
    }
    return statuses;
}

Money InstallmentPlan::behindOn(const Challan& challan, const QDate& today) const {
    Money dueByToday;
    for (const Installment& installment : installments) {
        if (installment.dueDate <= today) {
            dueByToday += installment.amount;
        }
    }
    return std::max(dueByToday - paidTowards(challan), Money());
}

}  // namespace nivora
