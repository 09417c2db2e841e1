#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/installment.h"
#include "features/fees/domain/installment_status.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// What is left of one challan spread over monthly instalments. The plan changes nothing on
// the challan: payments are still made against the challan, and the plan only tells, from
// what the challan has received, which instalments are covered and how far the family is
// behind. Every rule takes the plan's own challan as read now.
struct InstallmentPlan {
    qint64 id = 0;
    qint64 challanId = 0;
    // The day the plan was agreed.
    QDate createdOn{};
    std::optional<QString> note{};
    // In instalment order.
    QList<Installment> installments{};

    // The sum of the instalments: what was still owed on the challan when the plan was agreed.
    Money total() const;

    // `count` instalments of `total`, due a month apart from `firstDue`. Each is the total
    // divided by the count in whole rupees; the first also carries what is left over, so the
    // amounts add up to the total exactly. A due date keeps the first one's day, or the last
    // day of a shorter month. No instalments for a count below one.
    static QList<Installment> schedule(Money total, int count, const QDate& firstDue);

    // What the plan has received: the plan's total less what the challan still owes, between
    // zero and the plan's total. So money paid since the plan was agreed counts, and so does a
    // charge lowered, removed or written off since; a charge added since lowers it; a challan
    // that owes nothing covers the whole plan.
    Money paidTowards(const Challan& challan) const;
    // One status per instalment, in order: paidTowards is spent on the instalments in order;
    // one fully covered is paid; otherwise one due before `today` is overdue, one partly
    // covered is part paid, and one with nothing is due on its day and upcoming before it.
    QList<std::pair<Installment, InstallmentStatus>> statusOn(const Challan& challan,
                                                              const QDate& today) const;
    // The instalments due by `today` (its day included) less paidTowards, never below zero.
    Money behindOn(const Challan& challan, const QDate& today) const;

    bool operator==(const InstallmentPlan&) const = default;
};

}  // namespace nivora
