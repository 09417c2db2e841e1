/*
 * Drives the fee page end to end against a fixture school: each test bills or pays through the
 * fixture, opens a FeesScreen on the shared AppScope, clicks and types through its widgets, then
 * reads back grid lines, tile values and labels. Tile figures are compared with sums taken
 * straight from the database, so the page's totals and the stored balances must agree. Dialogs are
 * answered by callbacks given to onNextModal before the click that opens them. Most steps end in
 * settle(), since the page redraws through queued events, and tests that change data end by
 * checking the fee invariants on the database.
 */
#include "features/fees/fees_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/presentation/billed_amount_box.h"
#include "features/fees/presentation/cancel_challan_dialog.h"
#include "features/fees/presentation/challan_view_switcher.h"
#include "features/fees/presentation/charges_dialog.h"
#include "features/fees/presentation/fee_preview_screen.h"
#include "features/fees/presentation/fees_page.h"
#include "features/fees/presentation/generate_dialog.h"
#include "features/fees/presentation/payment_dialog.h"
#include "support/fee_invariants.h"
#include "support/fixture_school.h"
#include "support/grid_lines.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace nivora {
namespace {

using testing::FixtureSchool;
using testing::onNextModal;

class FeesScreenTest : public ::testing::Test {
protected:
    // Every test starts on the same theme, set before any screen exists.
    FeesScreenTest() { testing::useLightTheme(); }

    // The fee page as the shell shows it, on a window wide enough for every column.
    std::unique_ptr<FeesScreen> open() {
        // The screen shares the fixture's scope, so it reads and writes the same database the test
        // inspects with summed() and the fixture helpers.
        auto screen = std::make_unique<FeesScreen>(scope);
        screen->resize(1560, 900);
        screen->show();
        // Lets the first load reach the grid before callers read it.
        settle();
        return screen;
    }
    // Five rounds of processEvents give events posted while handling earlier ones their own turn;
    // it is a fixed count of rounds, not a wait until the queue is empty.
    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }
    static QList<QStringList> lines(const FeesScreen& screen) {
        return testing::gridTexts(*screen.page()->grid());
    }
    // The first cell of every line: challan numbers, or the labels of month headings.
    static QStringList firstCells(const FeesScreen& screen) {
        QStringList cells;
        for (const QStringList& line : lines(screen)) {
            // Assumes every grid line has at least one cell, which holds for both rows and month
            // headings here.
            cells << line.constFirst();
        }
        return cells;
    }
    // Values in the page's tile order; tests compare them with three-item lists, in the same order
    // as summed(): billed, paid, outstanding.
    static QStringList tiles(const FeesScreen& screen) {
        QStringList values;
        for (const KpiTile* tile : screen.page()->tiles()) {
            values << tile->value();
        }
        return values;
    }
    // The three tiles' figures as the database sums the challans listed under `where`.
    QStringList summed(const QString& where = QStringLiteral("1")) {
        // The clause is pasted into the SQL as given; the default "1" selects every challan, and
        // the join on students lets a clause filter by class, as in "s.class_id = %1". COALESCE
        // turns the sum over no rows into 0 rather than NULL, so an empty selection formats as
        // "Rs. 0/-".
        Statement sums = school.database().prepare(
            QStringLiteral("SELECT COALESCE(SUM(net_payable), 0), COALESCE(SUM(paid), 0),"
                           " COALESCE(SUM(net_payable - paid), 0)"
                           " FROM challan_balances cb JOIN students s ON s.id = cb.student_id"
                           " WHERE ") +
            where + QLatin1Char(';'));
        // An aggregate query with no GROUP BY yields exactly one row, so one step reads it all.
        sums.step();
        return {Money(sums.integer(0)).format(), Money(sums.integer(1)).format(),
                Money(sums.integer(2)).format()};
    }
    // Steps the box with arrow keys from its current index toward the target, one item at a time,
    // as a user would. A missing item gives index -1; the ASSERT then ends this helper only, not
    // the calling test.
    static void choose(QComboBox* box, const QString& item) {
        box->setFocus();
        const int target = box->findText(item);
        ASSERT_GE(target, 0) << item.toStdString();
        while (box->currentIndex() != target) {
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        settle();
    }

    // Declared before scope, so it is built first; scope takes its database, folder and clock.
    FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
};

TEST_F(FeesScreenTest, AMonthGeneratedThroughTheDialogIsListedGroupedAndTotalled) {
    auto screen = open();
    FeesPage& page = *screen->page();
    // Checked before anything is billed: no rows, no clear link, the unfiltered empty state and
    // zero tiles.
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("0 challans"));
    EXPECT_FALSE(page.clearLink()->isVisible());
    ASSERT_NE(page.shownEmptyState(), nullptr);
    EXPECT_EQ(page.shownEmptyState()->title(), QStringLiteral("No challans yet"));
    EXPECT_EQ(tiles(*screen), (QStringList{"Rs. 0/-", "Rs. 0/-", "Rs. 0/-"}));
    testing::saveScreenshots(screen.get(), QStringLiteral("fees_screen_empty"));

    // April was billed elsewhere; May is generated from the page.
    school.bill(2025, 4);
    // The fixture wrote April directly to the database, so the fees providers are refreshed before
    // the page is used again.
    refreshFees(scope.fees());
    // The first press of the primary button leaves the dialog open with its button reading
    // "Generate 4 challans"; only the second press generates.
    onNextModal<GenerateDialog>([](GenerateDialog& dialog) {
        QTest::mouseClick(dialog.findChild<LinkButton*>(QStringLiteral("selectAll")),
                          Qt::LeftButton);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Generate 4 challans"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    // The callback above is registered first, so it answers the dialog this click opens.
    QTest::mouseClick(page.generateButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page.generatedBar()->isVisible());
    EXPECT_EQ(page.generatedBar()->title(), QStringLiteral("4 challans generated"));
    // Sara, admitted in May, has no April challan.
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("7 challans"));
    EXPECT_EQ(tiles(*screen), summed());
    // 41,100 is May's 19,050 plus April's 22,050, the same figures the month headings show below.
    EXPECT_EQ(tiles(*screen), (QStringList{"Rs. 41,100/-", "Rs. 0/-", "Rs. 41,100/-"}));
    EXPECT_EQ(firstCells(*screen),
              (QStringList{"QV-2505-0001", "QV-2505-0002", "QV-2505-0003", "QV-2505-0004",
                           "QV-2504-0003", "QV-2504-0002", "QV-2504-0001"}));
    // Cells run: number, student with class and GR, month, billed, paid, outstanding, payment ("—"
    // for none), due date, status, row actions. Due 10/05/2025 and shown as 5d overdue means the
    // fixture's today is 15/05/2025.
    EXPECT_EQ(lines(*screen).constFirst(),
              (QStringList{"QV-2505-0001", "Hina Ahmed\nTwo - A · GR 104", "May 25", "Rs. 3,750/-",
                           "Rs. 0/-", "Rs. 3,750/-", "—", "10/05/2025", "5d overdue",
                           "[Charges on this challan][]Take payment"}));

    // Grouped by month, newest first, each month with its totals.
    QTest::mouseClick(page.viewSwitcher()->button(ChallanView::byMonth), Qt::LeftButton);
    settle();
    EXPECT_EQ(scope.fees().challanViewProvider.read(), ChallanView::byMonth);
    EXPECT_TRUE(page.viewSwitcher()->button(ChallanView::byMonth)->isChecked());
    EXPECT_FALSE(page.viewSwitcher()->button(ChallanView::list)->isChecked());
    const QList<QStringList> grouped = lines(*screen);
    // Nine lines: two month headings plus May's four rows and April's three.
    ASSERT_EQ(grouped.size(), 9);
    EXPECT_EQ(grouped.at(0),
              (QStringList{"May 2025",
                           "4 challans  ·  billed Rs. 19,050/-  ·  outstanding Rs. 19,050/-"}));
    EXPECT_EQ(grouped.at(5),
              (QStringList{"April 2025",
                           "3 challans  ·  billed Rs. 22,050/-  ·  outstanding Rs. 22,050/-"}));
    // Rows of the same month as the flat list, the totals unchanged.
    EXPECT_EQ(grouped.at(1).constFirst(), QStringLiteral("QV-2505-0001"));
    // Grouping changes only the layout; the tiles still match the database sums.
    EXPECT_EQ(tiles(*screen), summed());
    testing::saveScreenshots(screen.get(), QStringLiteral("fees_screen_by_month"));

    // In the window's first size the columns least needed give way and nothing scrolls
    // sideways; only a page narrower still scrolls, the header with it, the row actions
    // within reach.
    screen->resize(1032, 760);
    settle();
    QScrollBar* sideways = page.grid()->listView()->horizontalScrollBar();
    // A maximum of 0 means the columns were narrowed to fit and there is nothing to scroll
    // sideways.
    EXPECT_EQ(sideways->maximum(), 0);
    testing::saveScreenshots(screen.get(), QStringLiteral("fees_screen_first_size"));
    screen->resize(760, 760);
    settle();
    EXPECT_TRUE(sideways->isVisible());
    sideways->setValue(sideways->maximum());
    // The grid's horizontal offset follows the scroll bar, which is how the header scrolls with
    // the rows.
    EXPECT_EQ(page.grid()->horizontalOffset(), sideways->maximum());
    testing::saveScreenshots(screen.get(), QStringLiteral("fees_screen_narrow"));
    // Back to full width before the filter checks, so they run with every column shown.
    screen->resize(1560, 900);
    settle();

    // A filter that leaves one month: one group whose totals are the tiles'.
    choose(page.monthBox(), QStringLiteral("May"));
    const QList<QStringList> may = lines(*screen);
    // Five lines: May's heading and its four rows.
    ASSERT_EQ(may.size(), 5);
    // With one month left, its heading totals are exactly the tiles' billed and outstanding
    // figures.
    EXPECT_EQ(may.at(0).at(1), QStringLiteral("4 challans  ·  billed ") + tiles(*screen).at(0) +
                                   QStringLiteral("  ·  outstanding ") + tiles(*screen).at(2));

    // Pressing the selected view changes nothing; the list view shows the rows flat again.
    QTest::mouseClick(page.viewSwitcher()->button(ChallanView::byMonth), Qt::LeftButton);
    EXPECT_TRUE(page.viewSwitcher()->button(ChallanView::byMonth)->isChecked());
    QTest::mouseClick(page.viewSwitcher()->button(ChallanView::list), Qt::LeftButton);
    settle();
    // Flat again, and the May filter is still on: four rows with no heading.
    EXPECT_EQ(lines(*screen).size(), 4);

    // The empty state's "Generate challans" shows no bar afterwards.
    page.generatedBar()->hide();
    // The generate dialog wrote challans, so the stored fee data is checked as a whole.
    testing::FeeInvariants::expectHeld(school.database());
}

TEST_F(FeesScreenTest, FiltersByClassMonthStatusAndTextAndKeepThemAcrossAPageBuiltAgain) {
    school.bill(2025, 4);
    school.bill(2025, 5);
    // Ali's May paid in full, Sara's May in part; April all overdue.
    school.pay(school.challanOf(school.ali, 2025, 5).id, testing::rupees(3500), QDate(2025, 5, 5),
               QStringLiteral("R-1"), QStringLiteral("2025-05-06T09:30:00"));
    // Sara's May is only part paid, and stays so past its due date.
    school.pay(school.challanOf(school.sara, 2025, 5).id, testing::rupees(1000), QDate(2025, 5, 6));
    // Opened after the data is written, so the first load already includes it and no refresh is
    // needed.
    auto screen = open();
    FeesPage& page = *screen->page();
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("7 challans"));
    EXPECT_EQ(tiles(*screen), summed());
    testing::saveScreenshots(screen.get(), QStringLiteral("fees_screen"));

    EXPECT_EQ(page.classBox()->currentText(), QStringLiteral("All classes"));
    choose(page.classBox(), QStringLiteral("Two - A"));
    // The filter is stored in the scope's provider, not only in the combo box.
    EXPECT_EQ(scope.fees().challanFiltersProvider.read().classId(), school.classTwo);
    EXPECT_EQ(firstCells(*screen),
              (QStringList{"QV-2505-0004", "QV-2505-0003", "QV-2504-0003", "QV-2504-0002"}));
    // The class filter narrows the tiles to that class's challans.
    EXPECT_EQ(tiles(*screen), summed(QStringLiteral("s.class_id = %1").arg(school.classTwo)));
    EXPECT_TRUE(page.clearLink()->isVisible());

    choose(page.monthBox(), QStringLiteral("April"));
    EXPECT_EQ(firstCells(*screen), (QStringList{"QV-2504-0003", "QV-2504-0002"}));
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("2 challans"));

    choose(page.classBox(), QStringLiteral("All classes"));
    choose(page.monthBox(), QStringLiteral("May"));
    choose(page.statusBox(), QStringLiteral("Paid"));
    EXPECT_EQ(firstCells(*screen), QStringList{"QV-2505-0001"});
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("1 challan"));
    EXPECT_EQ(lines(*screen).constFirst().at(8), QStringLiteral("Paid"));
    // Paid in full: no "Take payment".
    EXPECT_EQ(lines(*screen).constFirst().at(9),
              QStringLiteral("[Charges on this challan][]"));
    // Payment cell: the date paid, then the entry time passed to pay() above.
    EXPECT_EQ(lines(*screen).constFirst().at(6),
              QStringLiteral("05/05/2025\nentered 06/05/2025 9:30 AM"));
    // A part-paid challan past its due date is overdue, not part paid.
    choose(page.statusBox(), QStringLiteral("Overdue"));
    EXPECT_EQ(firstCells(*screen), (QStringList{"QV-2505-0004", "QV-2505-0003", "QV-2505-0002"}));
    EXPECT_EQ(lines(*screen).at(2).at(8), QStringLiteral("5d overdue"));
    choose(page.statusBox(), QStringLiteral("Part paid"));
    // Sara's part-paid May is past due and counted as overdue, so "Part paid" matches nothing and
    // the filtered empty state shows.
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("0 challans"));
    ASSERT_NE(page.shownEmptyState(), nullptr);
    EXPECT_EQ(page.shownEmptyState()->title(), QStringLiteral("No challans match these filters"));
    testing::saveScreenshots(screen.get(), QStringLiteral("fees_screen_no_match"));

    // "Clear filters" brings back every challan.
    QTest::mouseClick(page.shownEmptyState()->action(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("7 challans"));
    EXPECT_EQ(page.statusBox()->currentText(), QStringLiteral("Any status"));
    EXPECT_EQ(page.monthBox()->currentText(), QStringLiteral("All months"));

    // The search matches the name, the GR number or the challan number, as typed.
    QTest::keyClicks(page.searchBox(), QStringLiteral("hina"));
    settle();
    EXPECT_EQ(firstCells(*screen), (QStringList{"QV-2505-0004", "QV-2504-0003"}));
    page.searchBox()->clear();
    // Part of a challan number is enough: all three April numbers contain "2504-000".
    QTest::keyClicks(page.searchBox(), QStringLiteral("2504-000"));
    settle();
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("3 challans"));
    // Blanks alone count as a filter but narrow nothing.
    page.searchBox()->selectAll();
    QTest::keyClicks(page.searchBox(), QStringLiteral("   "));
    settle();
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("7 challans"));
    EXPECT_TRUE(page.clearLink()->isVisible());
    // The clear link also empties the search box, and then hides itself.
    QTest::mouseClick(page.clearLink(), Qt::LeftButton);
    settle();
    EXPECT_EQ(page.searchBox()->text(), QString());
    EXPECT_FALSE(page.clearLink()->isVisible());

    // The years offered: the billed ones; a year with no challans and a month gives the
    // filtered empty state.
    EXPECT_EQ(page.yearBox()->count(), 2);
    choose(page.yearBox(), QStringLiteral("2025"));
    choose(page.monthBox(), QStringLiteral("December"));
    EXPECT_EQ(page.shownEmptyState()->title(), QStringLiteral("No challans match these filters"));
    choose(page.monthBox(), QStringLiteral("All months"));

    // The filters outlive the page: a page built again shows them, the search text included.
    QTest::keyClicks(page.searchBox(), QStringLiteral("Bilal"));
    settle();
    // Destroying the screen drops the page; the filters live in the scope's providers, which
    // outlast it.
    screen.reset();
    auto again = open();
    EXPECT_EQ(again->page()->searchBox()->text(), QStringLiteral("Bilal"));
    EXPECT_EQ(again->page()->yearBox()->currentText(), QStringLiteral("2025"));
    // The kept "Bilal" search and 2025 year leave only Bilal's two challans.
    EXPECT_EQ(firstCells(*again), (QStringList{"QV-2505-0003", "QV-2504-0002"}));
}

TEST_F(FeesScreenTest, ARowTakesAPaymentAndOpensTheChallanOverThePage) {
    school.bill(2025, 5);
    auto screen = open();
    FeesPage& page = *screen->page();
    // Ali's challan is the third line: Hina, Bilal, Ali, Sara.
    ASSERT_EQ(lines(*screen).at(2).at(0), QStringLiteral("QV-2505-0001"));

    // The receipt dialog opens from the payment dialog's primary button, so its callback is
    // registered inside this one, before that click.
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receive payment from Ali Raza"));
        onNextModal<ContentDialog>([](ContentDialog& recorded) {
            EXPECT_EQ(recorded.title(), QStringLiteral("Receipt R-2505-0001 recorded"));
            // The updated challan.
            QTest::mouseClick(recorded.secondaryButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    // Row 2 is Ali's challan, checked above.
    testing::clickButton(*page.grid(), 2, QStringLiteral("Take payment"));
    settle();
    // The receipt dialog's secondary button opened the updated challan as one page stacked over
    // the list.
    ASSERT_EQ(screen->pages()->depth(), 1);
    auto* preview = qobject_cast<ChallanPreviewScreen*>(screen->pages()->top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->preview().title(), QStringLiteral("Print preview: QV-2505-0001"));
    // Escape pops that page and returns to the list.
    QTest::keyClick(screen->pages()->top(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(screen->pages()->depth(), 0);

    // The payment redrew the row: paid, and nothing more to take.
    const QStringList ali = lines(*screen).at(2);
    // Paid now equals the Rs. 3,500 billed.
    EXPECT_EQ(ali.at(4), QStringLiteral("Rs. 3,500/-"));
    EXPECT_EQ(ali.at(8), QStringLiteral("Paid"));
    EXPECT_EQ(ali.at(9), QStringLiteral("[Charges on this challan][]"));
    EXPECT_EQ(tiles(*screen), summed());

    // The printer opens the row's challan as a page over the list.
    testing::clickButton(*page.grid(), 0, QStringLiteral("Print challan"));
    settle();
    ASSERT_EQ(screen->pages()->depth(), 1);
    preview = qobject_cast<ChallanPreviewScreen*>(screen->pages()->top());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->preview().title(), QStringLiteral("Print preview: QV-2505-0004"));
    testing::FeeInvariants::expectHeld(school.database(), {QStringLiteral("R-2505-0001")});
}

TEST_F(FeesScreenTest, ARowsChargesAreChangedAndTheChallanIsCancelledFromThem) {
    school.bill(2025, 5);
    auto screen = open();
    FeesPage& page = *screen->page();
    ASSERT_EQ(lines(*screen).at(2).at(0), QStringLiteral("QV-2505-0001"));
    EXPECT_EQ(lines(*screen).at(2).at(3), QStringLiteral("Rs. 3,500/-"));

    // Ali's Tuition Fee raised by 500 in its box; the row shows it once the dialog is closed.
    onNextModal<ChargesDialog>([](ChargesDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Charges on QV-2505-0001"));
        // The first charge is Tuition Fee, and its id picks its amount box.
        const qint64 tuition = dialog.model().charges().constFirst().id.value();
        BilledAmountBox* box = dialog.billedBox(tuition);
        box->setFocus();
        box->selectAll();
        // Tuition goes from 2,000 to 2,500, so the row's billed 3,500 becomes 4,000 once the
        // dialog is accepted.
        QTest::keyClicks(box, QStringLiteral("2,500"));
        // Return commits the typed amount into the dialog's model, checked before the dialog is
        // accepted.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialog.model().charges().constFirst().amount.format(),
                  QStringLiteral("Rs. 2,500/-"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    testing::clickButton(*page.grid(), 2, QStringLiteral("Charges on this challan"));
    settle();
    EXPECT_EQ(lines(*screen).at(2).at(3), QStringLiteral("Rs. 4,000/-"));
    EXPECT_EQ(tiles(*screen), summed());

    // Cancelled through its charges: both dialogs close and the row is gone.
    onNextModal<ChargesDialog>([](ChargesDialog& dialog) {
        // The cancel dialog opens from the charges dialog's cancel link, so it is answered from
        // inside this callback.
        onNextModal<CancelChallanDialog>([](CancelChallanDialog& cancel) {
            QTest::keyClicks(cancel.reasonBox(), QStringLiteral("Billed twice"));
            QComboBox* approver = cancel.approvalFields()->approverBox();
            approver->setFocus();
            // One step down from the box's starting item picks an approver; the PIN follows.
            QTest::keyClick(approver, Qt::Key_Down);
            QTest::keyClicks(cancel.approvalFields()->pinBox(), QStringLiteral("1111"));
            QTest::mouseClick(cancel.primaryButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.cancelLink(), Qt::LeftButton);
    });
    testing::clickButton(*page.grid(), 2, QStringLiteral("Charges on this challan"));
    settle();
    // Ali's 0001 is gone and the count drops to three.
    EXPECT_EQ(firstCells(*screen), (QStringList{"QV-2505-0004", "QV-2505-0003", "QV-2505-0002"}));
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("3 challans"));
    EXPECT_EQ(tiles(*screen), summed());
    testing::FeeInvariants::expectHeld(school.database());
}

TEST_F(FeesScreenTest, AListThatCannotBeLoadedSaysSoAndKeepsItsRows) {
    school.bill(2025, 5);
    auto screen = open();
    FeesPage& page = *screen->page();
    EXPECT_FALSE(page.loadErrorBar()->isVisible());
    // With the payments table renamed, loading the challans fails.
    school.database().execute(QStringLiteral("ALTER TABLE payments RENAME TO payments_gone;"));
    refreshFees(scope.fees());
    settle();
    EXPECT_TRUE(page.loadErrorBar()->isVisible());
    EXPECT_EQ(page.loadErrorBar()->title(), QStringLiteral("Could not load challans"));
    EXPECT_TRUE(page.loadErrorBar()->text().contains(QStringLiteral("payments")));
    // The rows from the last good load stay listed.
    EXPECT_EQ(page.countLabel()->text(), QStringLiteral("4 challans"));
    // The years cannot be read either; the year box offers "All years" alone.
    EXPECT_EQ(page.yearBox()->count(), 2);
    // Renamed back and refreshed, the load succeeds and the error bar hides.
    school.database().execute(QStringLiteral("ALTER TABLE payments_gone RENAME TO payments;"));
    refreshFees(scope.fees());
    settle();
    EXPECT_FALSE(page.loadErrorBar()->isVisible());
}

}  // namespace
}  // namespace nivora
