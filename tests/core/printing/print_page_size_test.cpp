/*
 * Checks the paper sizes offered for printing: each size's label, stored text and portrait page
 * format, how stored text and page formats read back to a size, and how a page format turns
 * between portrait and landscape. The tests expect values() and pageFormatChoices() to list the
 * sizes in one order, so a single index ties a size to its menu entry.
 */
#include "core/printing/print_page_size.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(PrintPageSizeTest, SizesCarryTheirLabelsStoredTextsAndPaper) {
    struct Case {
        PrintPageSize size;
        const char* label;
        const char* stored;
        qreal width;
        qreal height;
    };
    // Listed in the order of values(). Letter's 612 × 792 is whole, while the A sizes are checked
    // to four decimals.
    const Case cases[] = {
        {PrintPageSize::a4, "A4 (full page)", "a4", 595.2756, 841.8898},
        {PrintPageSize::a5, "A5 (half of A4)", "a5", 419.5276, 595.2756},
        {PrintPageSize::letter, "US Letter", "letter", 612, 792},
    };
    ASSERT_EQ(PrintPageSize::values().size(), 3);
    for (int index = 0; index < 3; ++index) {
        const Case& test = cases[index];
        EXPECT_EQ(PrintPageSize::values()[index], test.size);
        EXPECT_EQ(test.size.label(), test.label);
        EXPECT_EQ(test.size.dbValue(), test.stored);
        const PdfPageFormat format = test.size.pageFormat();
        EXPECT_NEAR(format.width(), test.width, 0.0001) << test.stored;
        EXPECT_NEAR(format.height(), test.height, 0.0001) << test.stored;
        EXPECT_FALSE(format.isLandscape());
        EXPECT_EQ(PrintPageSize::pageFormatChoices()[index].first, test.label);
        EXPECT_EQ(PrintPageSize::pageFormatChoices()[index].second, format);
    }
    // The sizes share one set of margins, checked through A4's left margin and A5's equality with
    // A4.
    const QMarginsF margins = PrintPageSize(PrintPageSize::a4).pageFormat().margins();
    EXPECT_NEAR(margins.left(), 56.6929, 0.0001);
    EXPECT_EQ(margins, PrintPageSize(PrintPageSize::a5).pageFormat().margins());
}

TEST(PrintPageSizeTest, StoredTextReadsExactlyAndAnythingElseIsA4) {
    // Matching is exact and case-sensitive. Only the three stored texts map to their size;
    // anything else, including upper case, empty and null text, gives A4. "A4" passes only because
    // the fallback is A4, as "A5" shows.
    const std::pair<QString, PrintPageSize> cases[] = {
        {"a4", PrintPageSize::a4},         {"a5", PrintPageSize::a5},
        {"letter", PrintPageSize::letter}, {"A4", PrintPageSize::a4},
        {"A5", PrintPageSize::a4},         {"legal", PrintPageSize::a4},
        {"", PrintPageSize::a4},           {QString(), PrintPageSize::a4},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(PrintPageSize::fromDb(text), expected) << text.toStdString();
    }
}

TEST(PrintPageSizeTest, PageFormatMapsToItsPaperEitherWayRoundWithinThreePoints) {
    struct Case {
        qreal width;
        qreal height;
        PrintPageSize expected;
    };
    const PrintPageSize fallback = PrintPageSize::letter;
    const PdfPageFormat a4 = PrintPageSize(PrintPageSize::a4).pageFormat();
    // Either orientation matches, within 3 on each side inclusive: A4 widened by 3 and shortened
    // by 3 still matches, while +3.01 falls back. 600 × 800 matches no paper and gives the
    // fallback.
    const Case cases[] = {
        {842, 595, PrintPageSize::a4},
        {595, 842, PrintPageSize::a4},
        {420, 596, PrintPageSize::a5},
        {612, 792, PrintPageSize::letter},
        {600, 800, fallback},
        {a4.width() + 3, a4.height() - 3, PrintPageSize::a4},
        {a4.width() + 3.01, a4.height(), fallback},
        {792, 612, PrintPageSize::letter},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(PrintPageSize::fromPdfFormat(PdfPageFormat(test.width, test.height), fallback),
                  test.expected)
            << test.width << " x " << test.height;
    }
    // The fallback is whatever the caller passes, not a fixed size.
    EXPECT_EQ(PrintPageSize::fromPdfFormat(PdfPageFormat(600, 800), PrintPageSize::a5),
              PrintPageSize::a5);
}

TEST(PdfPageFormatTest, TurnsAndKeepsItsMargins) {
    const PdfPageFormat a5 = PrintPageSize(PrintPageSize::a5).pageFormat();
    // Turning swaps width and height but keeps the margins, and portrait() turns it back into an
    // equal format.
    const PdfPageFormat turned = a5.landscape();
    EXPECT_TRUE(turned.isLandscape());
    EXPECT_EQ(turned.width(), a5.height());
    EXPECT_EQ(turned.margins(), a5.margins());
    EXPECT_EQ(turned.portrait(), a5);
    EXPECT_EQ(turned.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(a5.pageLayout().pageSize().id(), QPageSize::A5);
    // Rebuilt from the turned Qt page layout with the same margins, the format still maps to A5
    // and stays landscape.
    const PdfPageFormat back = PdfPageFormat::fromPageLayout(turned.pageLayout(), a5.margins());
    EXPECT_EQ(PrintPageSize::fromPdfFormat(back, PrintPageSize::a4), PrintPageSize::a5);
    EXPECT_TRUE(back.isLandscape());
}

}  // namespace
}  // namespace nivora
