/*
 * Tests the dialog that bills one student for the remaining months of the session, opened by
 * showBillAheadDialog on the fixture's window and scope. Each test registers an onNextModal
 * callback that reads the month lines (children named month0, month1 and so on) and acts, then
 * checks the optional count the helper returns, the months billed, which is nullopt in each case
 * here where nothing was billed. A trigger that aborts any February insert makes billing fail part
 * way, so tests can see what is kept and what is offered again. Results are confirmed by counting
 * challan rows and, after billing runs, by the fee invariants.
 */
#include "features/fees/presentation/bill_ahead_dialog.h"

#include "core/widgets/money_text.h"
#include "core/widgets/themed_label.h"
#include "support/fee_dialog_fixture.h"
#include "support/fee_invariants.h"
#include "support/modal.h"

#include <QPushButton>

namespace nivora {
namespace {

using testing::FeeInvariants;
using testing::onNextModal;

// The session runs April 2025 to March 2026; May is billed for everyone.
class BillAheadDialogTest : public testing::FeeDialogFixture {
protected:
    // Leaves Ali January to March 2026 to bill.
    void billAliToDecember() {
        // May is already billed for everyone, so these eight months leave Ali only January to
        // March 2026.
        for (const int month : {4, 6, 7, 8, 9, 10, 11, 12}) {
            desk.bill(2025, month, AppSettings(), {desk.ali});
        }
    }
    void refuseFebruary() {
        // RAISE(ABORT) fails every challan insert for month 2; its message "disk full" is what the
        // dialog's error bar reports.
        desk.database().execute(
            QStringLiteral("CREATE TRIGGER refuse_february BEFORE INSERT ON challans WHEN"
                           " NEW.period_month = 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    }
    // "month|lines|amount" per month listed.
    static QStringList months(const QWidget& dialog) {
        QStringList shown;
        // Stops at the first missing index, so month lines must be numbered without gaps from 0.
        for (int index = 0;; ++index) {
            auto* line = dialog.findChild<QWidget*>(QStringLiteral("month%1").arg(index));
            if (line == nullptr) {
                return shown;
            }
            shown << QStringList{line->findChild<ThemedLabel*>(QStringLiteral("month"))->text(),
                                 line->findChild<ThemedLabel*>(QStringLiteral("lines"))->text(),
                                 line->findChild<MoneyText*>(QStringLiteral("amount"))->text()}
                         .join(QLatin1Char('|'));
        }
    }
    std::optional<int> billAhead(qint64 studentId) {
        // Returns whatever the dialog reports; the callback registered beforehand decides it.
        return showBillAheadDialog(&window, scope, desk.student(studentId));
    }
};

TEST_F(BillAheadDialogTest, TheRestOfTheSessionIsBilledAgainAfterAFailurePartWay) {
    billAliToDecember();
    refuseFebruary();
    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Bill the rest of the session for Ali Raza"));
        // Each month is Tuition plus Computer Fee at Rs. 2,500, so three months total Rs. 7,500.
        EXPECT_EQ(months(dialog), (QStringList{"Jan 2026|Tuition Fee, Computer Fee|Rs. 2,500/-",
                                               "Feb 2026|Tuition Fee, Computer Fee|Rs. 2,500/-",
                                               "Mar 2026|Tuition Fee, Computer Fee|Rs. 2,500/-"}));
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("count"))->text(),
                  QStringLiteral("3 months"));
        EXPECT_EQ(child<MoneyText>(dialog, QStringLiteral("total"))->text(),
                  QStringLiteral("Rs. 7,500/-"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Bill 3 months"));
        // January is inserted before the trigger aborts February.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);

        // January is stored; February and March are still offered.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not do that"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not generate challans: disk full"));
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("stored"))->text(),
                  QStringLiteral("1 month billed before the failure. The months below are not "
                                 "billed yet."));
        EXPECT_EQ(months(dialog).size(), 2);
        EXPECT_TRUE(months(dialog).constFirst().startsWith(QStringLiteral("Feb 2026")));
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("count"))->text(),
                  QStringLiteral("2 months"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Bill 2 months"));
        testing::saveScreenshots(&dialog, QStringLiteral("bill_ahead_failed"));

        // With the trigger gone, Return presses "Bill 2 months" and the dialog accepts.
        desk.database().execute(QStringLiteral("DROP TRIGGER refuse_february;"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // Three: January from the first attempt plus February and March from the second.
    EXPECT_EQ(billAhead(desk.ali), 3);
    // Twelve: the eight months billed above, the fixture's May, and January to March.
    EXPECT_EQ(
        desk.rows(
            QStringLiteral("SELECT COUNT(*) FROM challans WHERE student_id = %1;").arg(desk.ali)),
        QStringList{"12"});
    FeeInvariants::expectHeld(desk.database());
}

TEST_F(BillAheadDialogTest, AMonthCancelledBeforeIsListedWithItsCancellation) {
    // May is cancelled before the dialog opens, so it can be billed again.
    desk.challans().cancelChallan(desk.may(desk.ali).id, QStringLiteral("Billed twice"),
                                  desk.approval());
    window.resize(1280, 820);
    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        // All twelve months from April to March, cancelled May among them.
        EXPECT_EQ(months(dialog).size(), 12);
        // month1 is May, since month0 is April.
        auto* may = child<QWidget>(dialog, QStringLiteral("month1"));
        EXPECT_EQ(child<ThemedLabel>(*may, QStringLiteral("month"))->text(),
                  QStringLiteral("May 2025"));
        auto* mark = may->findChild<ThemedLabel*>(QStringLiteral("cancelled"));
        ASSERT_NE(mark, nullptr);
        // The cancellation date is the fixture's today.
        EXPECT_EQ(mark->text(), QStringLiteral("Cancelled on 15/05/2025: Billed twice"));
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("month0"))
                      ->findChild<ThemedLabel*>(QStringLiteral("cancelled")),
                  nullptr);
        testing::saveScreenshots(&dialog, QStringLiteral("bill_ahead_cancelled_month"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // Escape bills nothing and returns nullopt.
    EXPECT_EQ(billAhead(desk.ali), std::nullopt);
}

TEST_F(BillAheadDialogTest, ClosedAfterAFailureItStillCountsTheMonthsStored) {
    billAliToDecember();
    refuseFebruary();
    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // Closed without retrying, the dialog still reports the one month, January, stored before the
    // failure.
    EXPECT_EQ(billAhead(desk.ali), 1);
}

TEST_F(BillAheadDialogTest, TheWholeSessionListsEveryMonthAndNothingToBillSaysWhy) {
    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        // Eleven: the session's twelve months minus the May already billed.
        EXPECT_EQ(months(dialog).size(), 11);
        // April, the session's first month, carries Admission and Sports Fee as well, for Rs.
        // 7,800.
        EXPECT_EQ(months(dialog).constFirst(),
                  QStringLiteral("Apr 2025|Tuition Fee, Computer Fee, Admission Fee, Sports "
                                 "Fee|Rs. 7,800/-"));
        testing::saveScreenshots(&dialog, QStringLiteral("bill_ahead_dialog"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(billAhead(desk.ali), std::nullopt);

    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        EXPECT_EQ(child<ThemedLabel>(dialog, QStringLiteral("nothingToBill"))->text(),
                  QStringLiteral("Nothing to bill: Inactive, not billed."));
        // With nothing to bill there is no primary button, so Return just closes the dialog.
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        testing::saveScreenshots(&dialog, QStringLiteral("bill_ahead_nothing"));
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(billAhead(desk.omar), std::nullopt);
    // Still the four challans the fixture billed for May; neither dialog added any.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM challans;"), QStringList{"4"});
}

// Its challans are in its archive, so nothing can tell which of its months were billed.
TEST_F(BillAheadDialogTest, AStudentInAnArchivedSessionIsToldWhyNothingCanBeBilled) {
    // The student's class is moved into an archived session, whose billed months cannot be read.
    inAnArchivedSession(desk.bilal);
    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not do that"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("This student's class belongs to the session 2024-25, which is "
                                 "archived. Put them in a class of the current session first."));
        EXPECT_EQ(dialog.primaryButton(), nullptr);
        testing::saveScreenshots(&dialog, QStringLiteral("bill_ahead_archived_session"));
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(billAhead(desk.bilal), std::nullopt);
    // Nothing was written: still four challans.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM challans;"), QStringList{"4"});
}

}  // namespace
}  // namespace nivora
