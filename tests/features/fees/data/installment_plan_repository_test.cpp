/*
 * Drives the instalment-plan repository directly against a fixture school with billed April and
 * May challans and a clock on 15 May 2025. Tests create plans through agree(), which fixes the
 * April challan, a 10 June start and the student. They read plans back per challan or per student
 * and check the raw rows through stored(). SQL triggers make writes fail, showing that a failed
 * create or remove leaves earlier rows as they were, and refusal() captures each rejected write's
 * message.
 */
#include "features/fees/data/installment_plan_repository.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/fixture_school.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace nivora {
namespace {

using testing::rupees;

// Ali's April challan (Rs. 7,800) and Sara's May challan billed; seen on 15 May 2025.
class InstallmentPlanRepositoryTest : public ::testing::Test {
protected:
    // Billing runs before april is read, so the fixture holds a real challan id for the plan
    // tests.
    InstallmentPlanRepositoryTest() : plans(school.database(), school.clock()) {
        school.bill(2025, 4, AppSettings(), {school.ali});
        school.bill(2025, 5, AppSettings(), {school.sara});
        april = school.challanOf(school.ali, 2025, 4);
    }

    qint64 agree(Money total, int count = 3, const std::optional<QString>& note = std::nullopt) {
        // Every call targets the same April challan and student, so a second successful call
        // replaces the plan instead of adding one.
        return plans.create(total, april.id, count, QDate(2025, 6, 10), note, school.ali);
    }

    QString refusal(const std::function<void()>& action) {
        return testing::refusalOf<FeeWriteException>(action);
    }

    // "challan/seq/due/paisa" per stored instalment, straight from the tables.
    QStringList stored() {
        Statement rows = school.database().prepare(QStringLiteral(
            "SELECT p.challan_id, i.seq, i.due_date, i.amount FROM installment_plan_items i"
            " JOIN installment_plans p ON p.id = i.plan_id ORDER BY p.id, i.seq;"));
        QStringList found;
        while (rows.step()) {
            found << QStringLiteral("%1/%2/%3/%4")
                         .arg(rows.integer(0) == april.id ? QStringLiteral("april")
                                                          : QStringLiteral("other"))
                         .arg(rows.integer(1))
                         .arg(rows.text(2))
                         .arg(rows.integer(3));
        }
        return found;
    }

    testing::FixtureSchool school;
    InstallmentPlanRepository plans;
    Challan april;
};

TEST_F(InstallmentPlanRepositoryTest, APlanSpreadsTheOpenBalanceAndReadsBack) {
    school.pay(april.id, rupees(1800), QDate(2025, 4, 8));
    // Rs. 6,000 is what remains of Rs. 7,800 after Rs. 1,800 is paid. Over three instalments that
    // is Rs. 2,000 each, stored as 200000 paisa, monthly from 10 June.
    const qint64 id = agree(rupees(6000), 3, QStringLiteral("Father agreed at the desk"));

    EXPECT_EQ(stored(), (QStringList{"april/1/2025-06-10/200000", "april/2/2025-07-10/200000",
                                     "april/3/2025-08-10/200000"}));
    const std::optional<InstallmentPlan> plan = plans.forChallan(april.id);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->id, id);
    EXPECT_EQ(plan->challanId, april.id);
    // createdOn is the clock's date, not the first due date.
    EXPECT_EQ(plan->createdOn, QDate(2025, 5, 15));
    EXPECT_EQ(plan->note, QStringLiteral("Father agreed at the desk"));
    EXPECT_EQ(plan->total(), rupees(6000));
    ASSERT_EQ(plan->installments.size(), 3);
    EXPECT_TRUE(plan->installments.at(0).id.has_value());
    EXPECT_EQ(plan->installments.at(2).dueDate, QDate(2025, 8, 10));
    EXPECT_FALSE(plans.forChallan(school.challanOf(school.sara, 2025, 5).id).has_value());

    // The student's plans by id, each with its own instalments.
    school.bill(2025, 5, AppSettings(), {school.ali});
    const Challan may = school.challanOf(school.ali, 2025, 5);
    const qint64 second =
        plans.create(may.balance(), may.id, 2, QDate(2025, 6, 1), std::nullopt, school.ali);
    const QList<InstallmentPlan> alis = plans.forStudent(school.ali);
    ASSERT_EQ(alis.size(), 2);
    // forStudent lists plans in id order, and the first compares equal to the plan read by
    // challan.
    EXPECT_EQ(alis.at(0), *plan);
    EXPECT_EQ(alis.at(1).id, second);
    EXPECT_EQ(alis.at(1).installments.size(), 2);
    EXPECT_FALSE(alis.at(1).note.has_value());
    EXPECT_TRUE(plans.forStudent(school.sara).isEmpty());
}

TEST_F(InstallmentPlanRepositoryTest, ANewPlanReplacesTheOldOneOrLeavesItWhenItFails) {
    agree(rupees(7800), 3);
    const qint64 replacement = agree(rupees(7800), 2);
    // Only the new plan's two items of Rs. 3,900 remain.
    EXPECT_EQ(stored(), (QStringList{"april/1/2025-06-10/390000", "april/2/2025-07-10/390000"}));
    EXPECT_EQ(plans.forChallan(april.id)->id, replacement);

    school.database().execute(
        QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON installment_plan_items"
                       " WHEN NEW.seq = 3 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    // The trigger lets items 1 and 2 in and aborts the third, so a four-instalment plan fails
    // partway. The message is a fixed prefix followed by the database error.
    EXPECT_EQ(refusal([&] { agree(rupees(7800), 4); }),
              QStringLiteral("Could not save this plan: disk I/O error"));
    // No transaction is left open, and the replaced plan and its two items are still there.
    EXPECT_FALSE(school.database().inTransaction());
    EXPECT_EQ(stored(), (QStringList{"april/1/2025-06-10/390000", "april/2/2025-07-10/390000"}));
    EXPECT_EQ(plans.forChallan(april.id)->id, replacement);
}

TEST_F(InstallmentPlanRepositoryTest, APlanThatWouldNotMatchTheChallanIsRefusedWritingNothing) {
    const qint64 saraMay = school.challanOf(school.sara, 2025, 5).id;
    struct Case {
        std::function<void()> create;
        QString message;
    };
    // Each case breaks one rule: fewer than two instalments, nothing to spread, or under a rupee
    // each (Rs. 1.99 over two is 99.5 paisa). The rest are an unknown challan, another student's
    // challan, and a total that misses the balance in either direction.
    const Case cases[] = {
        {[&] { agree(rupees(7800), 1); },
         "A plan needs at least two instalments. For a single payment, just record it when it "
         "arrives."},
        {[&] { agree(Money(), 3); }, "There is nothing left to spread."},
        {[&] { agree(rupees(1) + Money(99), 2); },
         "That is too many instalments for this amount. Each one would be under a rupee."},
        {[&] { plans.create(rupees(7800), 999, 3, QDate(2025, 6, 10), std::nullopt, school.ali); },
         "That challan no longer exists."},
        {[&] {
             plans.create(rupees(7800), saraMay, 3, QDate(2025, 6, 10), std::nullopt, school.ali);
         },
         "That challan belongs to another student."},
        // More than is owed would count instalments as paid with no money behind them.
        {[&] { agree(rupees(9000), 3); },
         "A plan spreads the Rs. 7,800/- still owed on this challan. Open the plan again to see "
         "the new amount."},
        {[&] { agree(rupees(5000), 3); },
         "A plan spreads the Rs. 7,800/- still owed on this challan. Open the plan again to see "
         "the new amount."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.create), c.message);
    }
    // No case left a row or an open transaction.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(school.database().inTransaction());

    // A challan paid in full has nothing left to spread, whatever total is asked for.
    school.pay(april.id, rupees(7800), QDate(2025, 4, 8));
    // The nothing-to-spread refusal wins even though the asked total also differs from the zero
    // balance.
    EXPECT_EQ(refusal([&] { agree(rupees(7800), 3); }),
              QStringLiteral("There is nothing left to spread."));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(InstallmentPlanRepositoryTest, CancellingRemovesThePlanOnceAndReportsFailures) {
    const qint64 id = agree(rupees(7800));
    school.database().execute(
        QStringLiteral("CREATE TRIGGER kept BEFORE DELETE ON installment_plans"
                       " BEGIN SELECT RAISE(ABORT, 'database is locked'); END;"));
    // The failed delete keeps all three items and reports the database error after a fixed prefix.
    EXPECT_EQ(refusal([&] { plans.remove(id); }),
              QStringLiteral("Could not cancel this plan: database is locked"));
    EXPECT_EQ(stored().size(), 3);

    school.database().execute(QStringLiteral("DROP TRIGGER kept;"));
    plans.remove(id);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(plans.forChallan(april.id).has_value());
    // Removing an id that is already gone is refused rather than ignored.
    EXPECT_EQ(refusal([&] { plans.remove(id); }),
              QStringLiteral("That plan no longer exists. It may have been cancelled already."));
}

}  // namespace
}  // namespace nivora
