#include "features/fees/domain/installment_plan.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

Money rs(qint64 rupees) {
    return Money::fromRupees(rupees);
}

// "amount@dd/MM/yyyy" per instalment.
QStringList spelled(const QList<Installment>& installments) {
    QStringList texts;
    for (const Installment& installment : installments) {
        texts << installment.amount.formatNumber() + QLatin1Char('@') +
                     installment.dueDate.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return texts;
}

TEST(InstallmentPlanTest, TheScheduleSplitsInWholeRupeesWithTheRestOnTheFirst) {
    struct Case {
        Money total;
        int count;
        QDate first;
        QStringList installments;
    };
    const Case cases[] = {
        {rs(10000) + Money(50),
         3,
         QDate(2026, 1, 31),
         {"3,334.50@31/01/2026", "3,333@28/02/2026", "3,333@31/03/2026"}},
        {rs(2), 2, QDate(2025, 6, 10), {"1@10/06/2025", "1@10/07/2025"}},
        {rs(100) + Money(75), 2, QDate(2025, 6, 10), {"50.75@10/06/2025", "50@10/07/2025"}},
        // A short month clamps the day; the next month returns to it.
        {rs(400),
         4,
         QDate(2025, 1, 30),
         {"100@30/01/2025", "100@28/02/2025", "100@30/03/2025", "100@30/04/2025"}},
        {rs(300), 2, QDate(2024, 1, 30), {"150@30/01/2024", "150@29/02/2024"}},
        // The months run on into the next year.
        {rs(900), 3, QDate(2025, 11, 15), {"300@15/11/2025", "300@15/12/2025", "300@15/01/2026"}},
        {rs(900), 0, QDate(2025, 11, 15), {}},
    };
    for (const Case& c : cases) {
        const QList<Installment> schedule = InstallmentPlan::schedule(c.total, c.count, c.first);
        EXPECT_EQ(spelled(schedule), c.installments) << c.total.format().toStdString();
        for (int index = 0; index < schedule.size(); ++index) {
            EXPECT_EQ(schedule.at(index).seq, index + 1);
            EXPECT_FALSE(schedule.at(index).id.has_value());
        }
    }
}

// Three instalments of Rs. 1,000 due on 10 June, July and August 2025, agreed when the
// challan owed all of its Rs. 3,000.
class InstallmentStatusTest : public ::testing::Test {
protected:
    InstallmentStatusTest() {
        plan.installments = InstallmentPlan::schedule(rs(3000), 3, QDate(2025, 6, 10));
    }

    Challan challan(Money net, Money paid) const {
        Challan value;
        value.netPayable = net;
        value.paid = paid;
        return value;
    }

    QList<InstallmentStatus> statuses(const Challan& on, const QDate& today) const {
        QList<InstallmentStatus> found;
        for (const auto& [installment, status] : plan.statusOn(on, today)) {
            found << status;
        }
        return found;
    }

    InstallmentPlan plan;
};

TEST_F(InstallmentStatusTest, PaymentsCoverTheInstalmentsInOrderAndTheCalendarDoesTheRest) {
    using S = InstallmentStatus;
    struct Case {
        Money paid;
        QDate today;
        QList<InstallmentStatus> statuses;
        Money behind;
    };
    const Case cases[] = {
        {Money(), QDate(2025, 6, 9), {S::upcoming, S::upcoming, S::upcoming}, Money()},
        {Money(), QDate(2025, 6, 10), {S::due, S::upcoming, S::upcoming}, rs(1000)},
        {Money(), QDate(2025, 6, 11), {S::overdue, S::upcoming, S::upcoming}, rs(1000)},
        {rs(1500), QDate(2025, 6, 20), {S::paid, S::partial, S::upcoming}, Money()},
        {rs(1500), QDate(2025, 7, 10), {S::paid, S::partial, S::upcoming}, rs(500)},
        {rs(1500), QDate(2025, 7, 11), {S::paid, S::overdue, S::upcoming}, rs(500)},
        {rs(1500), QDate(2025, 8, 10), {S::paid, S::overdue, S::due}, rs(1500)},
        {rs(3000), QDate(2025, 5, 1), {S::paid, S::paid, S::paid}, Money()},
    };
    for (const Case& c : cases) {
        const Challan paidSoFar = challan(rs(3000), c.paid);
        EXPECT_EQ(statuses(paidSoFar, c.today), c.statuses)
            << c.paid.format().toStdString() << " " << c.today.toString().toStdString();
        EXPECT_EQ(plan.behindOn(paidSoFar, c.today), c.behind);
    }
    EXPECT_EQ(plan.total(), rs(3000));
    EXPECT_EQ(plan.statusOn(challan(rs(3000), Money()), QDate(2025, 6, 1)).at(1).first,
              plan.installments.at(1));
}

TEST_F(InstallmentStatusTest, WhatTheChallanNoLongerOwesOfThePlanCountsTowardsIt) {
    struct Case {
        const char* what;
        Money net;
        Money paid;
        Money towards;
    };
    const Case cases[] = {
        // Rs. 1,000 was paid before the plan spread the remaining Rs. 3,000.
        {"paid before the plan", rs(4000), rs(1000), Money()},
        {"paid since", rs(4000), rs(2500), rs(1500)},
        // A charge added later is owed on top of the plan and eats into what it received.
        {"charge added", rs(4500), rs(2500), rs(1000)},
        {"charge added beyond the payments", rs(6000), rs(2500), Money()},
        // A charge lowered or written off later is no longer owed: it counts as covered, so
        // the plan never asks for more than the challan owes.
        {"charge lowered, nothing paid", rs(2000), Money(), rs(1000)},
        {"charge lowered, some paid", rs(2000), rs(500), rs(1500)},
        // Once the challan owes nothing, the plan is done; it never receives more than it asks.
        {"paid in full", rs(3000), rs(3000), rs(3000)},
        {"charges removed down to what was paid", rs(2000), rs(2000), rs(3000)},
        {"overpaid", rs(3000), rs(3500), rs(3000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plan.paidTowards(challan(c.net, c.paid)), c.towards) << c.what;
    }
}

TEST_F(InstallmentStatusTest, BehindIsNeverMoreThanTheChallanStillOwes) {
    using S = InstallmentStatus;
    // The Rs. 3,000 charge is lowered by Rs. 1,000 after the plan was agreed.
    struct Case {
        Money paid;
        QDate today;
        QList<InstallmentStatus> statuses;
        Money behind;
    };
    const Case cases[] = {
        {Money(), QDate(2025, 6, 20), {S::paid, S::upcoming, S::upcoming}, Money()},
        {Money(), QDate(2025, 8, 11), {S::paid, S::overdue, S::overdue}, rs(2000)},
        {rs(1500), QDate(2025, 8, 11), {S::paid, S::paid, S::overdue}, rs(500)},
        {rs(2000), QDate(2025, 8, 11), {S::paid, S::paid, S::paid}, Money()},
    };
    for (const Case& c : cases) {
        const Challan lowered = challan(rs(2000), c.paid);
        EXPECT_EQ(statuses(lowered, c.today), c.statuses) << c.paid.format().toStdString();
        EXPECT_EQ(plan.behindOn(lowered, c.today), c.behind) << c.paid.format().toStdString();
        EXPECT_LE(plan.behindOn(lowered, c.today), lowered.balance());
    }
}

TEST(InstallmentStatusLabelTest, EveryStatusHasItsPillText) {
    QStringList labels;
    for (const InstallmentStatus status : InstallmentStatus::all()) {
        labels << status.label();
    }
    EXPECT_EQ(labels, (QStringList{"Paid", "Part paid", "Due", "Overdue", "Upcoming"}));
}

}  // namespace
}  // namespace nivora
