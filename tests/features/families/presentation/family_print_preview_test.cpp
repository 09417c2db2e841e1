/*
 * Tests the family print commands and their preview. Each command asks for a month or a month
 * range in a modal dialog. When the dialog is accepted, it builds a document through the families
 * provider and pushes a FamilyPrintPreview onto a PageStack whose root stands for the families
 * page. When the dialog is cancelled, it returns null. The tests drive the dialogs by keys and
 * clicks through onNextModal and let the preview build with settle. They then save its pane as a
 * PDF in a temporary folder and read the text back to check its content and order. They also check
 * the paper sizes handed to the builder, closing by Escape or button, and the window close guard.
 */
#include "features/families/presentation/family_print_preview.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"
#include "core/widgets/page_stack.h"
#include "core/window/window_close_guard.h"
#include "features/families/data/family_providers.h"
#include "features/families/presentation/family_print_commands.h"
#include "features/families/presentation/month_dialog.h"
#include "features/families/presentation/month_range_dialog.h"
#include "support/family_desk.h"
#include "support/modal.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"
#include "support/screenshots.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::onNextModal;
using testing::PdfTools;

// The family desk seen through the program's scope, on 15 May 2025, with a page stack whose
// root stands for the families page.
class FamilyPrintPreviewTest : public ::testing::Test {
protected:
    // The stack takes a fresh QWidget as its root, which page() hands to the print commands as
    // their parent. The desk is declared first, so its database exists for scope.
    FamilyPrintPreviewTest()
        : scope(desk.database(), desk.folder(), desk.clock()), stack(new QWidget) {
        testing::useLightTheme();
        stack.resize(1000, 760);
        stack.show();
    }

    // Runs the event loop five times, so that work posted while the preview builds, and events
    // posted in turn, are handled before the checks.
    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    Family family(qint64 id) { return *desk.families.byId(id); }
    // The scope's clock is built from the desk's, and the dialogs take their starting months from
    // it.
    Clock& clock() { return scope.core().clock(); }
    QWidget* page() { return stack.root(); }

    // The text of the document the preview shows, as saved from it.
    QString savedText(FamilyPrintPreview& preview) {
        // Saved under the preview's own file name inside the test's temporary folder.
        const QString path = folder.path() + QStringLiteral("/") + preview.fileName();
        EXPECT_TRUE(preview.pane()->saveTo(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // PdfTools pulls the raw text out of the PDF bytes, so the checks work on words, not
        // layout.
        return PdfTools::rawText(file.readAll());
    }

    testing::FamilyDesk desk;
    AppScope scope;
    PageStack stack;
    testing::TempFolder folder;
};

TEST_F(FamilyPrintPreviewTest, AStatementIsAskedForByKeysAndShownOverThePage) {
    onNextModal<MonthRangeDialog>([](MonthRangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), "Family statement for Raza family");
        EXPECT_EQ(dialog.primaryButton()->text(), "Print");
        EXPECT_EQ(dialog.closeButton()->text(), "Cancel");
        MonthBox* from = dialog.firstBox();
        // June 2024 to May 2025: the range starts eleven months before the current month and ends
        // on it.
        EXPECT_EQ(from->text(), "June 2024");
        EXPECT_EQ(dialog.lastBox()->text(), "May 2025");

        // A year on, the range runs backwards: said under "To", and Print cannot run.
        from->setFocus();
        // Twelve steps up from June 2024 reach June 2025, which lies after the last month, May
        // 2025.
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(from, Qt::Key_Up);
        }
        EXPECT_EQ(from->text(), "June 2025");
        EXPECT_EQ(dialog.lastField()->message(), "The last month is before the first.");
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        // Return does not print while the range runs backwards, so the dialog stays open.
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        testing::saveScreenshots(&dialog, QStringLiteral("family_statement_range_backwards"));

        // Back to April: April to May.
        QTest::keyClick(from, Qt::Key_Down);
        // One step down gives May 2025, equal to the last month, which clears the message.
        EXPECT_EQ(dialog.lastField()->message(), "");
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        QTest::keyClick(from, Qt::Key_Down);
        // choice() holds the chosen range, and its first entry is the first day of April 2025.
        EXPECT_EQ(dialog.choice().first(), QDate(2025, 4, 1));
        testing::saveScreenshots(&dialog, QStringLiteral("family_statement_range"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    FamilyPrintPreview* preview =
        printFamilyStatement(page(), scope.families(), clock(), family(desk.razaFamily));
    ASSERT_NE(preview, nullptr);
    // The preview is pushed over the page, one level deep and on top.
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.top(), preview);
    EXPECT_EQ(preview->title(), "Family statement: Raza family");
    EXPECT_EQ(preview->fileName(), "Family-statement-Raza family.pdf");
    // The close guard is armed while the preview is open.
    EXPECT_TRUE(WindowCloseGuard::isArmed());
    settle();
    EXPECT_EQ(preview->pane()->pageCount(), 1);
    EXPECT_TRUE(testing::PrintChecks::inOrder(
        savedText(*preview),
        {"FAMILY STATEMENT", "Period: April 2025 to May 2025", "Ali Raza", "Sara Khan"}));
    testing::saveScreenshots(&stack, QStringLiteral("family_statement_preview"));

    QTest::keyClick(preview->pane(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(stack.depth(), 0);
    // Deferred deletes are sent before the guard is checked, so the check comes after the preview
    // is actually destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(WindowCloseGuard::isArmed());
}

TEST_F(FamilyPrintPreviewTest, TheMonthsChallansOpenOnEnterWithEveryBilledFamily) {
    onNextModal<MonthDialog>([](MonthDialog& dialog) {
        EXPECT_EQ(dialog.title(), "Print family challans");
        EXPECT_EQ(dialog.monthBox()->text(), "May 2025");
        testing::saveScreenshots(&dialog, QStringLiteral("family_challans_month"));
        QTest::keyClick(dialog.monthBox(), Qt::Key_Return);
    });
    // The callback is for a month with nothing billed. It must not run here, because May 2025 has
    // bills for both families.
    FamilyPrintPreview* preview = printFamilyChallans(
        page(), scope.families(), clock(), [](const QDate&) { ADD_FAILURE() << "nothing billed"; });
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->title(), "Family challans, May 2025 (2 families)");
    EXPECT_EQ(preview->fileName(), "Family-challans-May 2025.pdf");
    settle();
    // Two billed families give two pages, and Ahmed comes before the Raza family in the text.
    EXPECT_EQ(preview->pane()->pageCount(), 2);
    const QString text = savedText(*preview);
    EXPECT_TRUE(testing::PrintChecks::inOrder(text, {"Family: Ahmed", "Family: Raza family"}));
    testing::saveScreenshots(&stack, QStringLiteral("family_challans_preview"));

    // The close button pops the preview just as Escape does.
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("closePreviewButton")),
                      Qt::LeftButton);
    settle();
    EXPECT_EQ(stack.depth(), 0);
}

TEST_F(FamilyPrintPreviewTest, AFamilysChallanStartsAtItsLatestMonthAndCancelOpensNothing) {
    // Bills only Sara for January 2026, which makes it the Raza family's latest billed month,
    // later than the current May 2025.
    desk.bill(2026, 1, AppSettings(), {desk.sara});
    onNextModal<MonthDialog>([](MonthDialog& dialog) {
        EXPECT_EQ(dialog.title(), "Family challan for Raza family");
        EXPECT_EQ(dialog.monthBox()->text(), "January 2026");
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // Cancelling the month dialog opens nothing and gives null. Escape in the range dialog does
    // the same for the statement.
    EXPECT_EQ(printFamilyChallan(page(), scope.families(), clock(), family(desk.razaFamily)),
              nullptr);
    onNextModal<MonthRangeDialog>(
        [](MonthRangeDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(printFamilyStatement(page(), scope.families(), clock(), family(desk.razaFamily)),
              nullptr);
    EXPECT_EQ(stack.depth(), 0);

    // Stepped back past the new year to December 2025: Sara is not billed for it.
    onNextModal<MonthDialog>([](MonthDialog& dialog) {
        dialog.monthBox()->setFocus();
        // One step down from January 2026 crosses the year into December 2025.
        QTest::keyClick(dialog.monthBox(), Qt::Key_Down);
        EXPECT_EQ(dialog.month(), QDate(2025, 12, 1));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    FamilyPrintPreview* preview =
        printFamilyChallan(page(), scope.families(), clock(), family(desk.razaFamily));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->title(), "Family challan: Raza family, December 2025");
    EXPECT_EQ(preview->fileName(), "Family-challan-Raza family-December 2025.pdf");
    settle();
    // Sara has no bill for December 2025, so her line reads Not billed.
    EXPECT_TRUE(savedText(*preview).contains("Sara Khan One - A | GR 102 Not billed"));
}

TEST_F(FamilyPrintPreviewTest, ADocumentThatCannotBeBuiltIsSaidInPlaceOfThePages) {
    // A new family holding only Omar, for whom nothing is found in May 2025.
    const qint64 farooq =
        desk.families.create(Family{.name = QStringLiteral("Farooq family")}, {desk.omar});
    onNextModal<MonthDialog>([](MonthDialog& dialog) {
        EXPECT_EQ(dialog.monthBox()->text(), "May 2025");
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    FamilyPrintPreview* preview =
        printFamilyChallan(page(), scope.families(), clock(), family(farooq));
    ASSERT_NE(preview, nullptr);
    settle();
    // The build fails, but the preview still opens. It has no pages and the message label says
    // why.
    EXPECT_EQ(preview->pane()->pageCount(), 0);
    EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("previewMessage"))->text(),
              "No child in this family has anything for May 2025.");
    testing::saveScreenshots(&stack, QStringLiteral("family_challan_preview_failed"));
    // The page stays until it is closed.
    EXPECT_EQ(stack.top(), preview);
    QTest::keyClick(preview->pane(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(stack.depth(), 0);
}

TEST_F(FamilyPrintPreviewTest, ThePaperChosenIsOneOfThreeSizesAndAnyOtherIsA4) {
    QList<PrintPageSize> sizes;
    // The builder records each size it is asked for, so the test sees what the chooser and the
    // printer pass to it.
    FamilyPrintPreview* preview = openFamilyPrintPreview(
        page(),
        [&](PrintPageSize size) {
            sizes.append(size);
            return desk.printService()->buildChallan(desk.razaFamily, QDate(2025, 5, 1), size);
        },
        QStringLiteral("Family-challan.pdf"), QStringLiteral("Family challan"));
    settle();
    QStringList labels;
    // _formats pairs each label with a page format, in the chooser's order.
    for (const auto& [label, format] : FamilyPrintPreview::_formats()) {
        labels << label;
    }
    EXPECT_EQ(labels, QStringList({"A4 (full page)", "A5 (half of A4)", "US Letter"}));
    auto* chooser = preview->findChild<QComboBox*>(QStringLiteral("pageFormatChooser"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->currentText(), "A4 (full page)");
    chooser->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to rebuild the
    // document in A5.
    Q_EMIT chooser->activated(1);
    settle();

    // A printer's legal paper is none of the three.
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path() + QStringLiteral("/printed.pdf"));
    // Legal is none of the three sizes, so printing asks the builder for A4, the third size
    // recorded.
    printer.setPageSize(QPageSize(QPageSize::Legal));
    preview->pane()->printTo(printer);
    EXPECT_EQ(sizes,
              QList<PrintPageSize>({PrintPageSize::a4, PrintPageSize::a5, PrintPageSize::a4}));
}

TEST_F(FamilyPrintPreviewTest, WithoutPageRoutesThePreviewStandsAsAWindowOfItsOwn) {
    // A plain parent with no page stack, so the preview cannot be pushed as a page.
    QWidget lone;
    bool closed = false;
    // The QPointer turns null once the preview is deleted, which shows that it went away on
    // closing.
    QPointer<FamilyPrintPreview> preview = openFamilyPrintPreview(
        &lone, [](PrintPageSize) { return QByteArray(); }, QStringLiteral("x.pdf"),
        QStringLiteral("Family statement: Raza family"), [&closed] { closed = true; });
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isWindow());
    EXPECT_EQ(preview->windowTitle(), "Family statement: Raza family");
    QTest::keyClick(preview->pane(), Qt::Key_Escape);
    settle();
    // Deferred deletes are sent so the QPointer can be seen to clear.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(preview);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace nivora
