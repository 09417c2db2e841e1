/*
 * Tests the instalment plan dialog over FeeDialogFixture data. It covers agreeing a plan for Ali's
 * May challan, then viewing and cancelling that plan once it exists, and the refused, settled and
 * unreadable cases. In these tests showInstallmentPlanDialog returns true after a plan is agreed
 * or cancelled and false in the refused, settled and unreadable cases. The plan tables are then
 * checked with rows().
 */
#include "features/fees/presentation/installment_plan_dialog.h"

#include "core/widgets/kpi_tile.h"
#include "core/widgets/money_text.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/modal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace nivora {
namespace {

using testing::FeeInvariants;
using testing::onNextModal;
using testing::rupees;

class InstallmentPlanDialogTest : public testing::FeeDialogFixture {
protected:
    // "number|due|amount|status" per line of the schedule shown.
    static QStringList schedule(const QWidget& dialog) {
        QStringList lines;
        // Walks the lines "instalment0", "instalment1" and so on, and stops at the first missing
        // index, so the lines must be numbered from 0 without gaps.
        for (int index = 0;; ++index) {
            auto* line = dialog.findChild<QWidget*>(QStringLiteral("instalment%1").arg(index));
            if (line == nullptr) {
                return lines;
            }
            auto* pill = line->findChild<StatusPill*>(QStringLiteral("status"));
            // Joins due date, amount and status with "|"; a line without a status pill, as in a
            // schedule not yet saved, gets "-".
            lines << QStringList{line->findChild<ThemedLabel*>(QStringLiteral("due"))->text(),
                                 line->findChild<MoneyText*>(QStringLiteral("amount"))->text(),
                                 pill ? pill->label() : QStringLiteral("-")}
                         .join(QLatin1Char('|'));
        }
    }
};

TEST_F(InstallmentPlanDialogTest, KeysAgreeAPlanThenTheViewShowsAndCancelsIt) {
    onNextModal<InstallmentPlanDialog>([&](InstallmentPlanDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Instalments for QV-2505-0001"));
        EXPECT_TRUE(child<ThemedLabel>(dialog, QStringLiteral("spread"))
                        ->text()
                        .startsWith(QStringLiteral("Spreads the Rs. 3,500/- still owed")));
        auto* count = child<QComboBox>(dialog, QStringLiteral("count"));
        EXPECT_EQ(count->currentText(), QStringLiteral("3 months"));
        // Eleven instalment counts are offered, and 3 months is chosen first.
        EXPECT_EQ(count->count(), 11);
        EXPECT_EQ(child<QDateEdit>(dialog, QStringLiteral("firstDue"))->text(),
                  QStringLiteral("10/06/2025"));
        // Rs. 3,500 over three: 3,500 / 3 is 1,166 with 2 left over, and the first instalment
        // takes the extra 2, giving 1,168.
        EXPECT_EQ(schedule(dialog),
                  (QStringList{"10/06/2025|Rs. 1,168/-|-", "10/07/2025|Rs. 1,166/-|-",
                               "10/08/2025|Rs. 1,166/-|-"}));
        count->setFocus();
        // Down picks 4 months, which divides evenly at 875 each.
        QTest::keyClick(count, Qt::Key_Down);
        EXPECT_EQ(schedule(dialog).size(), 4);
        EXPECT_EQ(schedule(dialog).constFirst(), QStringLiteral("10/06/2025|Rs. 875/-|-"));
        auto* note = child<QLineEdit>(dialog, QStringLiteral("note"));
        QTest::keyClicks(note, QStringLiteral("Agreed with the father"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Agree plan"));
        testing::saveScreenshots(&dialog, QStringLiteral("installment_plan_dialog"));
        // Enter in the note agrees the plan, as the primary button would.
        QTest::keyClick(note, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(showInstallmentPlanDialog(&window, scope, desk.may(desk.ali)));
    EXPECT_EQ(rows("SELECT note FROM installment_plans;"), QStringList{"Agreed with the father"});
    // Four items, one for each month chosen.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plan_items;"), QStringList{"4"});

    // Rs. 1,000 paid on the first instalment's day, seen on 20 July.
    desk.pay(desk.may(desk.ali).id, rupees(1000), QDate(2025, 6, 10));
    // The clock moves to 20 July, so the June and July instalments are due and August and
    // September are not.
    scope.core().clock().setNow(QDateTime(QDate(2025, 7, 20), QTime(9, 0)));
    onNextModal<InstallmentPlanDialog>([&](InstallmentPlanDialog& dialog) {
        EXPECT_EQ(child<KpiTile>(dialog, QStringLiteral("Agreed"))->value(),
                  QStringLiteral("Rs. 3,500/-"));
        EXPECT_EQ(child<KpiTile>(dialog, QStringLiteral("Paid so far"))->value(),
                  QStringLiteral("Rs. 1,000/-"));
        // Behind is what fell due by today less what was paid: 875 × 2 − 1,000 = 750.
        EXPECT_EQ(child<KpiTile>(dialog, QStringLiteral("Behind"))->value(),
                  QStringLiteral("Rs. 750/-"));
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("note"))->text(),
                  QStringLiteral("Agreed with the father"));
        // The 1,000 covers June's 875, so June is Paid; July has only the remaining 125 against it
        // and is Overdue.
        EXPECT_EQ(schedule(dialog),
                  (QStringList{"10/06/2025|Rs. 875/-|Paid", "10/07/2025|Rs. 875/-|Overdue",
                               "10/08/2025|Rs. 875/-|Upcoming", "10/09/2025|Rs. 875/-|Upcoming"}));
        // A saved plan offers no primary action; cancelling is only the secondary button, which
        // Enter does not press.
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        EXPECT_EQ(dialog.secondaryButton()->text(), QStringLiteral("Cancel plan"));
        // Enter never cancels a plan.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        testing::saveScreenshots(&dialog, QStringLiteral("installment_plan_view"));
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
    });
    EXPECT_TRUE(showInstallmentPlanDialog(&window, scope, desk.may(desk.ali)));
    // Cancelling deletes the plan row, and the fee invariants still hold afterwards.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM installment_plans;"), QStringList{"0"});
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(InstallmentPlanDialogTest, ARefusalOrAFailureIsShownAndASettledChallanOffersOnlyClose) {
    // Paying 3,498 leaves 2 rupees owed, so the default three instalments would each be under a
    // rupee and agreeing is refused.
    desk.pay(desk.may(desk.ali).id, rupees(3498), QDate(2025, 5, 12));
    onNextModal<InstallmentPlanDialog>([&](InstallmentPlanDialog& dialog) {
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That is too many instalments for this amount. Each one would "
                                 "be under a rupee."));
        testing::saveScreenshots(&dialog, QStringLiteral("installment_plan_refused"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(showInstallmentPlanDialog(&window, scope, desk.may(desk.ali)));

    // Two more rupees settle the challan, so the dialog only says so and has neither action
    // button.
    desk.pay(desk.may(desk.ali).id, rupees(2), QDate(2025, 5, 13), QStringLiteral("R-2"));
    onNextModal<InstallmentPlanDialog>([&](InstallmentPlanDialog& dialog) {
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("settled"))->text(),
                  QStringLiteral("This challan is already settled."));
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        EXPECT_EQ(dialog.secondaryButton(), nullptr);
        testing::saveScreenshots(&dialog, QStringLiteral("installment_plan_settled"));
    });
    EXPECT_FALSE(showInstallmentPlanDialog(&window, scope, desk.may(desk.ali)));

    // The plans cannot be read: said, with only "Close".
    desk.database().execute(QStringLiteral("ALTER TABLE installment_plan_items RENAME TO gone;"));
    onNextModal<InstallmentPlanDialog>([&](InstallmentPlanDialog& dialog) {
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not load the plan"));
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("installment_plan_items")))
            << dialog.errorBar()->text().toStdString();
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    // Opened for Sara's challan; with the plan items table renamed, the load fails and the call
    // returns false.
    EXPECT_FALSE(showInstallmentPlanDialog(&window, scope, desk.may(desk.sara)));
}

}  // namespace
}  // namespace nivora
