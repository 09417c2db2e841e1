/*
 * Exercises the instalment-plan dialog model against a seeded fee desk whose clock reads 15 May
 * 2025. Each test opens a model on a challan through opened(), which builds and loads it. It then
 * agrees a plan, reads the plan view or cancels it, and checks the stored rows with raw SQL and
 * the number of list refreshes. Later steps move the clock or record payments and then open a
 * fresh model, because a loaded model keeps the balance it read, as the stale-challan case shows.
 */
#include "features/fees/data/installment_plan_dialog_model.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/fee_write_exception.h"
#include "support/fee_desk.h"
#include "support/fee_invariants.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::FeeInvariants;
using testing::rupees;

// Ali's May challan (Rs. 3,500, due 10 May 2025), seen on 15 May 2025.
class InstallmentPlanDialogModelTest : public ::testing::Test {
protected:
    InstallmentPlanDialogModelTest() {
        // Every change signal from the challan list provider bumps refreshes. Tests can then check
        // that a successful agree or cancel announces itself once and that a refused one does not
        // announce itself at all.
        QObject::connect(&scope.fees().challanListProvider, &ProviderBase::changed,
                         [this] { ++refreshes; });
    }

    InstallmentPlanDialogModel opened(const Challan& challan) {
        InstallmentPlanDialogModel model(scope.core(), scope.fees(), challan);
        // Every accessor the tests use is read only after load(), which sets the view and the
        // form's defaults from what is stored.
        model.load();
        return model;
    }
    // "seq|due|amount|status" per instalment of the plan view.
    static QStringList shown(const InstallmentPlanDialogModel& model) {
        QStringList lines;
        // Lines come out in the order statuses() yields them, and each status is as of the model's
        // load.
        for (const auto& [installment, status] : model.statuses()) {
            lines << QStringLiteral("%1|%2|%3|%4")
                         .arg(installment.seq)
                         .arg(installment.dueDate.toString(Qt::ISODate),
                              installment.amount.format(), status.label());
        }
        return lines;
    }
    // The desk returns each result row as one string, with columns joined by '|' as the
    // expectations show.
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    int refreshes = 0;
};

TEST_F(InstallmentPlanDialogModelTest, APlanIsAgreedShownWithItsProgressAndCancelled) {
    InstallmentPlanDialogModel form = opened(desk.may(desk.ali));
    EXPECT_EQ(form.title(), QStringLiteral("Instalments for QV-2505-0001"));
    ASSERT_EQ(form.view(), InstallmentPlanDialogModel::View::form);
    EXPECT_EQ(form.spreadText(),
              QStringLiteral("Spreads the Rs. 3,500/- still owed on this challan over monthly "
                             "instalments. Nothing is re-billed. The challan still owes what it "
                             "owes, and this is what the parent has agreed to pay against it."));
    // A fresh form defaults to three instalments, the first due a month after the 10 May due date.
    // Rs. 3,500 over three gives a first instalment of Rs. 1,168, which fits Rs. 1,166 each with
    // the 2-rupee remainder on the first.
    EXPECT_EQ(form.count, 3);
    EXPECT_EQ(form.firstDue, QDate(2025, 6, 10));
    EXPECT_EQ(form.schedule().constFirst().amount, rupees(1168));
    form.count = 2;
    form.note = QStringLiteral("  Father will pay on the 10th  ");
    const qint64 planId = form.agree();
    EXPECT_EQ(refreshes, 1);
    // The note is stored trimmed, and created_on is the clock's date.
    EXPECT_EQ(rows("SELECT created_on, note FROM installment_plans;"),
              QStringList{"2025-05-15|Father will pay on the 10th"});
    // Amounts are stored in paisa. Rs. 3,500 over two is Rs. 1,750 each, or 175000 paisa, a month
    // apart from 10 June.
    EXPECT_EQ(rows("SELECT seq, due_date, amount FROM installment_plan_items ORDER BY seq;"),
              (QStringList{"1|2025-06-10|175000", "2|2025-07-10|175000"}));
    FeeInvariants::expectHeld(desk.database());

    // Rs. 2,000 paid since, read on the second instalment's due day.
    desk.pay(desk.may(desk.ali).id, rupees(2000), QDate(2025, 6, 1));
    // The clock moves to the second due day, so both instalments are due when the new model loads.
    scope.core().clock().setNow(QDateTime(QDate(2025, 7, 10), QTime(9, 0)));
    InstallmentPlanDialogModel view = opened(desk.may(desk.ali));
    ASSERT_EQ(view.view(), InstallmentPlanDialogModel::View::plan);
    EXPECT_EQ(view.plan()->id, planId);
    EXPECT_EQ(view.agreed(), rupees(3500));
    EXPECT_EQ(view.paidSoFar(), rupees(2000));
    // Rs. 3,500 is due and Rs. 2,000 is paid, so the plan is Rs. 1,500 behind. The payment covers
    // the first Rs. 1,750 instalment and leaves Rs. 250 towards the second, hence Paid and then
    // Part paid.
    EXPECT_EQ(view.behind(), rupees(1500));
    EXPECT_EQ(shown(view),
              (QStringList{"1|2025-06-10|Rs. 1,750/-|Paid", "2|2025-07-10|Rs. 1,750/-|Part paid"}));
    EXPECT_EQ(InstallmentPlanDialogModel::numberText(2, 2), QStringLiteral("2 of 2"));

    // Cancelling from the plan view deletes the plan and its items and fires one list refresh.
    view.cancelPlan();
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plans;"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plan_items;"), QStringList{"0"});
    // Cancelled elsewhere meanwhile: said, not passed over.
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { view.cancelPlan(); }),
              QStringLiteral("That plan no longer exists. It may have been cancelled already."));
}

TEST_F(InstallmentPlanDialogModelTest, AChargeLoweredAfterThePlanCountsTowardsIt) {
    // Ali's May challan brought to Rs. 3,000 and spread over 3 x Rs. 1,000 from 10 June; then
    // his tuition is lowered by Rs. 1,000.
    desk.challans().editCharge(desk.line(desk.ali, QStringLiteral("Exam Fee")), rupees(500));
    InstallmentPlanDialogModel form = opened(desk.may(desk.ali));
    form.agree();
    desk.challans().editCharge(desk.line(desk.ali, QStringLiteral("Tuition Fee")), rupees(1000));
    // The plan still totals Rs. 3,000 while the challan now owes only Rs. 2,000.
    EXPECT_EQ(desk.may(desk.ali).balance(), rupees(2000));

    // Every instalment due: behind by what the challan owes, not by the whole plan.
    scope.core().clock().setNow(QDateTime(QDate(2025, 8, 11), QTime(9, 0)));
    InstallmentPlanDialogModel due = opened(desk.may(desk.ali));
    EXPECT_EQ(due.agreed(), rupees(3000));
    // All Rs. 3,000 is due but only Rs. 2,000 is owed, so behind follows the balance. The Rs.
    // 1,000 reduction counts as paying the first instalment.
    EXPECT_EQ(due.behind(), rupees(2000));
    EXPECT_EQ(shown(due), (QStringList{"1|2025-06-10|Rs. 1,000/-|Paid",
                                       "2|2025-07-10|Rs. 1,000/-|Overdue",
                                       "3|2025-08-10|Rs. 1,000/-|Overdue"}));

    desk.pay(desk.may(desk.ali).id, rupees(1500), QDate(2025, 8, 11));
    InstallmentPlanDialogModel paid = opened(desk.may(desk.ali));
    // A further Rs. 1,500 leaves Rs. 500 owed, which covers the second instalment and leaves the
    // third short by Rs. 500.
    EXPECT_EQ(paid.behind(), rupees(500));
    EXPECT_EQ(paid.behind(), desk.may(desk.ali).balance());
    EXPECT_EQ(shown(paid), (QStringList{"1|2025-06-10|Rs. 1,000/-|Paid",
                                        "2|2025-07-10|Rs. 1,000/-|Paid",
                                        "3|2025-08-10|Rs. 1,000/-|Overdue"}));
}

TEST_F(InstallmentPlanDialogModelTest, TheFirstDueDateKeepsTheDueDayWithinTheMonthsLength) {
    struct Case {
        QDate dueDate;
        QDate today;
        QDate firstDue;
    };
    const Case cases[] = {
        {QDate(2025, 5, 10), QDate(2025, 5, 15), QDate(2025, 6, 10)},
        // A due day of 31 in a month of 30 is its 30th, not the 1st of the month after.
        {QDate(2025, 5, 31), QDate(2025, 5, 15), QDate(2025, 6, 30)},
        {QDate(2024, 1, 31), QDate(2024, 1, 20), QDate(2024, 2, 29)},
        {QDate(2025, 1, 30), QDate(2025, 1, 2), QDate(2025, 2, 28)},
        // December runs on into January of the next year.
        {QDate(2025, 12, 10), QDate(2025, 12, 31), QDate(2026, 1, 10)},
        {QDate(2025, 10, 31), QDate(2025, 12, 1), QDate(2026, 1, 31)},
    };
    for (const Case& test : cases) {
        // The streamed dates label whichever case fails.
        EXPECT_EQ(InstallmentPlanDialogModel::defaultFirstDue(test.dueDate, test.today),
                  test.firstDue)
            << test.dueDate.toString(Qt::ISODate).toStdString() << " on "
            << test.today.toString(Qt::ISODate).toStdString();
    }

    // Through the dialog's model: a challan due on the 31st opened in May starts on 30 June,
    // and a 3-month plan from the 31st of January returns to the 31st after February.
    Challan dueOn31st = desk.may(desk.ali);
    // Only this copy's due date changes, and the model is built from the in-memory challan.
    dueOn31st.dueDate = QDate(2025, 5, 31);
    InstallmentPlanDialogModel model = opened(dueOn31st);
    EXPECT_EQ(model.firstDue, QDate(2025, 6, 30));
    // Setting firstDue by hand reshapes schedule() without another load.
    model.firstDue = QDate(2026, 1, 31);
    QList<QDate> dues;
    for (const Installment& installment : model.schedule()) {
        dues << installment.dueDate;
    }
    EXPECT_EQ(dues, (QList<QDate>{QDate(2026, 1, 31), QDate(2026, 2, 28), QDate(2026, 3, 31)}));
}

TEST_F(InstallmentPlanDialogModelTest, ARefusedPlanWritesNothingAndASettledChallanOffersNone) {
    // Rs. 2 left over 3 instalments: under a rupee each.
    desk.pay(desk.may(desk.ali).id, rupees(3498), QDate(2025, 5, 12));
    InstallmentPlanDialogModel small = opened(desk.may(desk.ali));
    // Rs. 2 over three instalments is about 66 paisa each, below the one-rupee minimum.
    EXPECT_EQ(small.balance(), rupees(2));
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { small.agree(); }),
              QStringLiteral("That is too many instalments for this amount. Each one would be "
                             "under a rupee."));

    // A challan paid meanwhile: the plan would spread more than is owed.
    const Challan stale = desk.may(desk.sara);
    // This model reads the balance before the payment below, so its form still spreads the older
    // amount. Agree is therefore refused against the Rs. 7,300 now owed.
    InstallmentPlanDialogModel outdated = opened(stale);
    desk.pay(stale.id, rupees(1000), QDate(2025, 5, 14));
    EXPECT_EQ(testing::refusalOf<FeeWriteException>([&] { outdated.agree(); }),
              QStringLiteral("A plan spreads the Rs. 7,300/- still owed on this challan. Open "
                             "the plan again to see the new amount."));
    // Neither refusal wrote a row or fired a refresh.
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plans;"), QStringList{"0"});

    desk.pay(desk.may(desk.ali).id, rupees(2), QDate(2025, 5, 14));
    // Once the challan owes nothing, load offers the settled view instead of the form.
    EXPECT_EQ(opened(desk.may(desk.ali)).view(), InstallmentPlanDialogModel::View::settled);
}

}  // namespace
}  // namespace nivora
