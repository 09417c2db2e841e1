/*
 * Drives the fee preview screens through a page stack on FeeDesk data. A print button pushes a
 * challan preview whose paper can be switched from A4 to A5, and the ledger and receipt openers
 * push their own previews. Each test waits for the preview pane to render pages, or checks that it
 * shows a message and renders none, and then checks that Escape pops the screen off the stack.
 */
#include "features/fees/presentation/fee_preview_screen.h"

#include "app/app_scope.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/pdf_preview_pane.h"
#include "features/fees/presentation/print_challan_button.h"
#include "support/fee_desk.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace nivora {
namespace {

using testing::FeeDesk;

class FeePreviewScreenTest : public ::testing::Test {
protected:
    FeePreviewScreenTest() {
        testing::useLightTheme();
        stack.resize(1000, 760);
        stack.show();
    }

    // Pages are rendered after the screen opens, so this polls for up to ten seconds until the
    // pane reports at least one page; false means none arrived in time.
    static bool showsPages(const FeePreviewScreen& screen) {
        return QTest::qWaitFor([&] { return screen.pane().pageCount() > 0; }, 10000);
    }
    static QString message(const FeePreviewScreen& screen) {
        // A short wait lets the screen post its message first; the screen must have a QLabel child
        // named previewMessage.
        QTest::qWait(50);
        return screen.findChild<QLabel*>(QStringLiteral("previewMessage"))->text();
    }

    // Declared before scope because scope's initializer reads the desk's database, folder and
    // clock, and members are built in declaration order.
    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    QWidget* root = new QWidget;
    PageStack stack{root};
};

TEST_F(FeePreviewScreenTest, ThePrinterButtonOpensTheChallanAndItsPaperCanBeChanged) {
    const Challan challan = desk.may(desk.ali);
    auto* button = new PrintChallanButton(scope, challan.id, challan.challanNo, root);
    // The button shows only its 16 by 16 icon, with no tooltip.
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    auto* screen = qobject_cast<ChallanPreviewScreen*>(stack.top());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->preview().title(), QStringLiteral("Print preview: QV-2505-0001"));
    ASSERT_TRUE(showsPages(*screen));
    EXPECT_EQ(screen->pane().currentPageFormat(), PrintPageSize(PrintPageSize::a4).pageFormat());
    testing::saveScreenshots(&stack, QStringLiteral("challan_preview"));

    auto* paper = screen->findChild<QComboBox*>(QStringLiteral("pageFormatChooser"));
    paper->setFocus();
    // One step down from A4 picks A5; the pane then renders again, so the wait below needs both
    // the new format and pages once more.
    QTest::keyClick(paper, Qt::Key_Down);
    EXPECT_EQ(paper->currentText(), QStringLiteral("A5 (half of A4)"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return screen->pane().currentPageFormat() ==
                   PrintPageSize(PrintPageSize::a5).pageFormat() &&
               screen->pane().pageCount() > 0;
    }));
    QTest::keyClick(&screen->pane(), Qt::Key_Escape);
    EXPECT_EQ(stack.depth(), 0);
}

TEST_F(FeePreviewScreenTest, TheLedgerOpensOnA4AndAReceiptThatIsGoneSaysSo) {
    bool closed = false;
    LedgerPreviewScreen* ledger = openLedgerPreview(
        root, scope, desk.ali, QStringLiteral("Ali Raza"), [&] { closed = true; });
    EXPECT_EQ(stack.top(), ledger);
    EXPECT_EQ(ledger->preview().title(), QStringLiteral("Fee ledger: Ali Raza"));
    ASSERT_TRUE(showsPages(*ledger));
    EXPECT_EQ(ledger->pane().currentPageFormat(), PrintPageSize(PrintPageSize::a4).pageFormat());
    QTest::keyClick(&ledger->pane(), Qt::Key_Escape);
    // Escape pops the ledger and runs the callback passed to openLedgerPreview.
    EXPECT_TRUE(closed);

    // A receipt voided or never issued: the page opens and shows why there is nothing.
    ReceiptPreviewScreen* receipt = openReceiptPreview(root, scope, QStringLiteral("R-2505-0042"));
    // A receipt that no longer exists still opens, on A5, with zero pages; the depth of 1 is this
    // receipt alone, because Escape already popped the ledger.
    EXPECT_EQ(receipt->pane().currentPageFormat(), PrintPageSize(PrintPageSize::a5).pageFormat());
    EXPECT_EQ(message(*receipt), QStringLiteral("Receipt R-2505-0042 no longer exists."));
    EXPECT_EQ(receipt->pane().pageCount(), 0);
    testing::saveScreenshots(&stack, QStringLiteral("receipt_preview_gone"));
    EXPECT_EQ(stack.depth(), 1);
}

}  // namespace
}  // namespace nivora
