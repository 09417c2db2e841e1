/*
 * Drives PdfPreviewPane with a recording builder that lays out a fixed number of pages for
 * whatever paper format the pane asks for, and remembers each format it was asked for. The tests
 * can then tell when, and for which paper, the pane rebuilt its document. Each test makes and
 * shows a pane and lets queued events run with settle. It then finds the pane's controls by object
 * name and checks zoom steps, page fitting, title cutting, the format chooser, close requests,
 * build failures, saving and printing. The print tests read the produced PDF back with poppler
 * tools and skip when those are absent.
 */
#include "core/widgets/pdf_preview_pane.h"
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_page_size.h"
#include "core/utils/app_exception.h"
#include "core/widgets/pdf_preview_pages.h"
#include "support/file_size_limit.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"
#include "support/test_files.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::PdfTools;
using testing::TempFolder;

// A document of `pages` pages that says which paper it was laid out for; every call is
// recorded.
class RecordingBuilder {
public:
    // Two pages by default, which is the pageCount the fitting and chooser tests expect.
    explicit RecordingBuilder(int pages = 2) : m_pages(pages) {}

    // The lambda captures this, so the RecordingBuilder must outlive every pane built from it. The
    // fixture's member does, because each pane is a local of the test body and is destroyed first.
    PdfPreviewPane::Builder builder() {
        return [this](const PdfPageFormat& format) {
            // The format is recorded before any layout, so the list holds one entry per build the
            // pane asked for, in call order.
            m_formats.append(format);
            PdfSection section(format);
            // Each line of text is followed by a space as tall as the page's content area, so the
            // next line starts on a fresh page; m_pages lines give m_pages pages.
            for (int page = 1; page <= m_pages; ++page) {
                section.add(PdfText(QStringLiteral("Page content %1").arg(page)));
                section.add(PdfSpace::vertical(format.contentHeight()));
            }
            PdfDocument document(QStringLiteral("Sample"));
            document.addSection(section);
            return document.toPdf();
        };
    }

    // last() is the format of the most recent build, and size() is the number of builds so far.
    const QList<PdfPageFormat>& formats() const { return m_formats; }

private:
    int m_pages;
    QList<PdfPageFormat> m_formats;
};

class PdfPreviewPaneTest : public ::testing::Test {
protected:
    // The fixed 800 by 600 size gives the fitting checks a known viewport. settle lets the first
    // build and layout finish before the pane is handed back, so formats() already holds one
    // entry.
    std::unique_ptr<PdfPreviewPane> makePane(
        const PdfPageFormat& initial = PrintPageSize(PrintPageSize::a4).pageFormat(),
        const QString& title = QStringLiteral("Print preview: CH-2025-0042")) {
        auto pane = std::make_unique<PdfPreviewPane>(title, m_builder.builder(), initial,
                                                     PrintPageSize::pageFormatChoices(),
                                                     QStringLiteral("Challan-CH-2025-0042.pdf"));
        pane->resize(800, 600);
        pane->show();
        settle();
        return pane;
    }

    // Runs the event loop several times because events posted while earlier ones are handled, such
    // as layout passes, need further rounds before the checks see their results.
    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    // EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros only work in functions
    // returning void. A missing name therefore fails the test but still returns null.
    template <typename T>
    static T* child(const PdfPreviewPane& pane, const char* name) {
        T* found = pane.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    RecordingBuilder m_builder;
};

// Zoom is a multiplier on the fitted size, with Fit counting as 1.0. Each click multiplies or
// divides it by 1.25, and it is held between 0.5 and 3.0.
TEST_F(PdfPreviewPaneTest, ZoomStepsByAQuarterBetweenHalfAndThreeTimes) {
    const auto pane = makePane();
    auto* zoomIn = child<QToolButton>(*pane, "zoomInButton");
    auto* zoomOut = child<QToolButton>(*pane, "zoomOutButton");
    auto* fit = child<QToolButton>(*pane, "fitToScreenButton");
    auto* label = child<QLabel>(*pane, "zoomLabel");
    EXPECT_EQ(zoomIn->toolTip(), "Zoom in");
    EXPECT_EQ(zoomOut->toolTip(), "Zoom out");
    EXPECT_EQ(fit->toolTip(), "Fit to screen");

    EXPECT_EQ(label->text(), "Fit");
    // While the pane is already at Fit, the fit button has nothing to do and is disabled.
    EXPECT_FALSE(fit->isEnabled());
    QStringList steps;
    for (int click = 0; click < 5; ++click) {
        zoomIn->click();
        steps << label->text();
    }
    // From 1.0: 1.25, 1.5625 shown as 156%, 1.953 as 195%, 2.441 as 244%. Then 2.441 × 1.25 = 3.05
    // is held at the 3.0 ceiling.
    EXPECT_EQ(steps, QStringList({"125%", "156%", "195%", "244%", "300%"}));
    EXPECT_FALSE(zoomIn->isEnabled());
    EXPECT_EQ(pane->zoom(), 3.0);

    steps.clear();
    while (zoomOut->isEnabled()) {
        zoomOut->click();
        steps << label->text();
    }
    ASSERT_GE(steps.size(), 5);
    // From 3.0, dividing by 1.25 gives 2.4, 1.92, 1.536, 1.2288 and 0.983. Passing 1.0 on the way
    // down shows a percentage, never "Fit" again.
    EXPECT_EQ(steps.mid(0, 5), QStringList({"240%", "192%", "154%", "123%", "98%"}));
    EXPECT_FALSE(steps.contains("Fit"));
    EXPECT_EQ(steps.last(), "50%");

    fit->click();
    EXPECT_EQ(label->text(), "Fit");
    EXPECT_FALSE(fit->isEnabled());
    steps.clear();
    while (zoomOut->isEnabled()) {
        zoomOut->click();
        steps << label->text();
    }
    // From Fit: 0.8, 0.64, 0.512, and then 0.4096 is raised to the 0.5 floor, after which zoom out
    // is disabled.
    EXPECT_EQ(steps, QStringList({"80%", "64%", "51%", "50%"}));
}

TEST_F(PdfPreviewPaneTest, PagesFitTheAreaAtFitAndGrowWithTheZoom) {
    const auto pane = makePane();
    ASSERT_EQ(pane->pageCount(), 2);
    ASSERT_EQ(m_builder.formats().size(), 1);
    EXPECT_EQ(m_builder.formats().first(), PrintPageSize(PrintPageSize::a4).pageFormat());

    // QAbstractScrollArea gives its viewport the object name qt_scrollarea_viewport.
    auto* area = pane->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
    ASSERT_NE(area, nullptr);
    const QSizeF fitted = pane->pageDisplaySize();
    // A4 is 595 by 842 points, so an A4 page's width is 0.7067 of its height.
    const qreal aspect = 595.0 / 842.0;
    // At Fit the page width is the smaller of the width allowed by the viewport and the width
    // allowed by its height, each after a 32-pixel allowance. For a 700 by 500 viewport that is
    // min(668, 468 × 0.7067 ≈ 330.7), so the height decides.
    EXPECT_NEAR(fitted.width(), std::min(area->width() - 32.0, (area->height() - 32.0) * aspect),
                0.5);
    EXPECT_NEAR(fitted.width() / fitted.height(), aspect, 0.001);
    EXPECT_LE(fitted.height(), area->height() - 32.0 + 0.5);

    child<QToolButton>(*pane, "zoomInButton")->click();
    EXPECT_NEAR(pane->pageDisplaySize().width(), fitted.width() * 1.25, 0.01);

    // A pane this small leaves no room for the page, yet the 125% zoom is kept and the shown width
    // stays at least 1.25.
    pane->resize(40, 60);
    settle();
    EXPECT_GE(pane->pageDisplaySize().width(), 1.25);
}

TEST_F(PdfPreviewPaneTest, LongTitleIsCutAndTheZoomControlsStayInTheToolbar) {
    // Twenty repeats make a title far wider than 520 pixels, so it has to be cut.
    const QString title = "Print preview: " + QString("Very long family name ").repeated(20);
    const auto pane = makePane(PrintPageSize(PrintPageSize::a4).pageFormat(), title);
    pane->resize(520, 400);
    settle();
    auto* label = child<QLabel>(*pane, "previewTitle");
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    // Dropping the ellipsis leaves a prefix of the full title, so the title is cut at its end, not
    // in the middle.
    EXPECT_TRUE(title.startsWith(label->text().chopped(1)));
    auto* fit = child<QToolButton>(*pane, "fitToScreenButton");
    // The fit button's rectangle is mapped into pane coordinates so it can be compared with the
    // pane's own width.
    const QRect fitInPane(fit->mapTo(pane.get(), QPoint(0, 0)), fit->size());
    EXPECT_LE(fitInPane.right(), pane->width());
    EXPECT_LE(label->mapTo(pane.get(), QPoint(label->width(), 0)).x(),
              child<QToolButton>(*pane, "zoomOutButton")->mapTo(pane.get(), QPoint(0, 0)).x());
}

// The formats are handed in reversed, so an alphabetical chooser shows that the pane sorts them
// itself. The initial landscape A4 still selects the plain "A4" entry.
TEST_F(PdfPreviewPaneTest, ChooserListsFormatsAlphabeticallyAndKeepsTheOrientation) {
    PdfPreviewPane::PageFormats reversed = PrintPageSize::pageFormatChoices();
    std::reverse(reversed.begin(), reversed.end());
    const PdfPageFormat landscapeA4 = PrintPageSize(PrintPageSize::a4).pageFormat().landscape();
    PdfPreviewPane pane("Receipt: R-1", m_builder.builder(), landscapeA4, reversed,
                        "Receipt-R-1.pdf");
    pane.resize(800, 600);
    pane.show();
    settle();

    auto* chooser = child<QComboBox>(pane, "pageFormatChooser");
    ASSERT_EQ(chooser->count(), 3);
    EXPECT_EQ(chooser->itemText(0), "A4 (full page)");
    EXPECT_EQ(chooser->itemText(1), "A5 (half of A4)");
    EXPECT_EQ(chooser->itemText(2), "US Letter");
    EXPECT_EQ(chooser->currentText(), "A4 (full page)");

    chooser->setCurrentIndex(1);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the signal is
    // emitted by hand here.
    Q_EMIT chooser->activated(1);
    settle();
    // Choosing a format causes exactly one more build, and it keeps the landscape orientation of
    // the format the pane held before.
    ASSERT_EQ(m_builder.formats().size(), 2);
    EXPECT_EQ(m_builder.formats().last(),
              PrintPageSize(PrintPageSize::a5).pageFormat().landscape());
    EXPECT_EQ(pane.currentPageFormat(), m_builder.formats().last());
    EXPECT_EQ(pane.pageCount(), 2);
    // Landscape A5 is 595 by 420 points.
    EXPECT_NEAR(pane.pageDisplaySize().width() / pane.pageDisplaySize().height(), 595.0 / 420.0,
                0.01);
}

TEST_F(PdfPreviewPaneTest, EscapeAndTheCloseButtonAskToClose) {
    const auto pane = makePane();
    int closeRequests = 0;
    QObject::connect(pane.get(), &PdfPreviewPane::closeRequested, [&] { ++closeRequests; });
    // Once shown, the pane holds the keyboard focus unless no widget has focus at all.
    EXPECT_TRUE(pane->hasFocus() || !QApplication::focusWidget());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(pane.get(), &press);
    // The final true marks the event as auto-repeat. A held Escape still asks to close each time,
    // giving two requests.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(pane.get(), &held);
    EXPECT_EQ(closeRequests, 2);

    auto* close = child<QPushButton>(*pane, "closePreviewButton");
    EXPECT_EQ(close->text(), "Close preview");
    close->click();
    EXPECT_EQ(closeRequests, 3);
}

// The builder throws instead of returning a PDF. The pane shows the exception's sentence in its
// message label and reports no pages.
TEST_F(PdfPreviewPaneTest, FailedBuildShowsItsSentenceInPlaceOfThePages) {
    PdfPreviewPane pane(
        "Print preview: CH-1",
        [](const PdfPageFormat&) -> QByteArray {
            throw AppException(QStringLiteral("This challan no longer exists."));
        },
        PrintPageSize(PrintPageSize::a4).pageFormat(), PrintPageSize::pageFormatChoices(),
        "Challan-CH-1.pdf");
    pane.show();
    settle();
    EXPECT_EQ(pane.pageCount(), 0);
    auto* message = child<QLabel>(pane, "previewMessage");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), "This challan no longer exists.");
}

TEST_F(PdfPreviewPaneTest, SaveWritesTheDocumentWhereTheUserChose) {
    TempFolder folder;
    const auto pane = makePane();
    QString suggested;
    // The picker stands in for the file dialog. It receives the suggested file name given to the
    // pane's constructor and returns the path to write to.
    pane->setSavePathPicker([&](const QString& name) {
        suggested = name;
        return folder.file("saved.pdf");
    });
    child<QPushButton>(*pane, "saveButton")->click();
    EXPECT_EQ(suggested, "Challan-CH-2025-0042.pdf");
    QFile saved(folder.file("saved.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("%PDF"));

    // A path inside a folder that does not exist cannot be written. saveTo returns false and the
    // notice label explains why.
    EXPECT_FALSE(pane->saveTo(folder.file("missing-folder/saved.pdf")));
    EXPECT_TRUE(
        child<QLabel>(*pane, "previewNotice")->text().startsWith("Could not save the document: "));
}

// A disk that fills up in the middle of the document: the pane says the save failed, and no
// file of the chosen name is left to be taken for the whole document; one saved before stays.
TEST_F(PdfPreviewPaneTest, ASaveCutShortByAFullDiskLeavesNoFileOfThatName) {
    const auto pane = makePane();
    // Runs both with no earlier file and with one already saved, so a failed save is checked for
    // leaving no file behind and for not spoiling a file that was already there.
    for (const bool savedBefore : {false, true}) {
        TempFolder folder;
        if (savedBefore) {
            testing::writeFile(folder.file("saved.pdf"), "the challan saved this morning");
        }
        // The listing is taken before the save, so any extra or leftover file the save creates
        // shows up as a difference.
        const QStringList before = testing::listing(folder.path());
        bool saved = true;
        {
            // The limit lives only inside this block, so it is lifted before the folder is listed
            // and the file is read back.
            const testing::FileSizeLimit fullDisk(512);
            saved = pane->saveTo(folder.file("saved.pdf"));
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(child<QLabel>(*pane, "previewNotice")
                        ->text()
                        .startsWith("Could not save the document: "));
        EXPECT_EQ(testing::listing(folder.path()), before);
        QFile kept(folder.file("saved.pdf"));
        // A file that cannot be opened reads as empty, which matches the case where nothing was
        // saved before.
        EXPECT_EQ(kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray(),
                  savedBefore ? QByteArray("the challan saved this morning") : QByteArray());
    }
}

TEST_F(PdfPreviewPaneTest, PrintsEveryPageLaidOutForThePrintersPaper) {
    if (!PdfTools::available()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    TempFolder folder;
    // The preview is laid out for A5 while the printer is set to US Letter, so the check that
    // follows tells whether printing rebuilt the document for the printer's paper.
    const auto pane = makePane(PrintPageSize(PrintPageSize::a5).pageFormat());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file("printed.pdf"));
    printer.setPageLayout(PrintPageSize(PrintPageSize::letter).pageFormat().pageLayout());
    pane->printTo(printer);

    ASSERT_FALSE(m_builder.formats().isEmpty());
    // The last build was for Letter, so printTo laid the document out again for the printer's page
    // layout rather than reusing the A5 preview.
    EXPECT_EQ(PrintPageSize::fromPdfFormat(m_builder.formats().last(), PrintPageSize::a4),
              PrintPageSize::letter);
    QFile printed(folder.file("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray pdf = printed.readAll();
    EXPECT_EQ(PdfTools::pageCount(pdf), 2);
    QString paper;
    // The third argument receives the paper name found for page 1.
    PdfTools::pageSize(pdf, 1, &paper);
    EXPECT_EQ(paper, "letter");
}

// A builder may turn a wide document sideways on the paper it is given (a report with many
// columns); printed on upright paper, the page is turned to fit it rather than run off its
// edge.
TEST_F(PdfPreviewPaneTest, APageLaidOutSidewaysPrintsWholeOnUprightPaper) {
    if (!PdfTools::available()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    // A black square at the far right of a sideways page: off the edge of upright paper unless
    // the page is turned.
    const PdfPreviewPane::Builder sideways = [](const PdfPageFormat& format) {
        PdfBox square;
        square.fill(Qt::black).size(40, 40);
        PdfRow row;
        // The flexible column takes up all the width the fixed 40-point column leaves, which
        // pushes the square against the right edge.
        row.add(PdfWidth::flex(1), PdfSpace::vertical(1)).add(PdfWidth::fixed(40), square);
        // The builder turns the section sideways whatever format it is given.
        PdfSection section(format.landscape());
        section.add(row);
        PdfDocument document(QStringLiteral("Wide"));
        document.addSection(section);
        return document.toPdf();
    };
    const PdfPageFormat a4 = PrintPageSize(PrintPageSize::a4).pageFormat();
    PdfPreviewPane pane(QStringLiteral("Wide"), sideways, a4, PrintPageSize::pageFormatChoices(),
                        QStringLiteral("Wide.pdf"));
    TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.file("printed.pdf"));
    printer.setPageLayout(a4.pageLayout());
    pane.printTo(printer);

    QFile printed(folder.file("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    QByteArray bytes = printed.readAll();
    const QSizeF size = PdfTools::pageSize(bytes, 1);
    // The printed page stays upright (portrait) even though the laid-out page was landscape.
    EXPECT_LT(size.width(), size.height());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // At 72 dots per inch one pixel is one point. Unshrunk, the square would be 40 × 40 = 1600
    // dark pixels. Scaled by 595/842 ≈ 0.707 to fit upright paper, it is about 28 × 28, roughly
    // 800, so 400 still detects it with room to spare.
    const QImage page = PdfPreviewPages::renderOnWhite(
        document, 0, PdfPreviewPages::renderSize(document.pagePointSize(0), 72));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // A pixel counts as dark when its grey level is below 128 out of 255.
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    // The 40-point square, turned and shrunk to fit, is there.
    EXPECT_GT(dark, 400);
}

}  // namespace
}  // namespace nivora
