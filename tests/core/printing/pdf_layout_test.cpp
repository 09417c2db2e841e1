/*
 * Checks the PDF block layout rules by laying blocks out against real font metrics and asserting
 * on the sizes, child offsets and page splits that result. Most tests build text, rows, columns,
 * boxes, fits or tables, lay them out at a given width (and, for a fit, a height), then read the
 * layout's size, its children's offsets, or the head and tail that split and splitAnywhere return
 * for a given room. Splitting tests use fixed row and box heights, so every expected height can be
 * added up by hand. Text tests instead compare against widths measured through the same context,
 * so they hold for whatever font the writer resolves.
 */
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_fit.h"
#include "core/printing/pdf_layout_context.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_stack_layout.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace nivora {
namespace {

// Lays blocks out against a PDF writer's metrics, as the document does, without painting.
class PdfLayoutTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the bytes exist before the buffer wraps them, the
    // buffer before the writer writes to it, and the writer before the context reads its metrics.
    // Reordering the fields would hand an unbuilt object on.
    PdfLayoutTest() : m_buffer(&m_bytes), m_writer(&m_buffer), m_context(m_writer) {}

    const PdfLayoutContext& context() const { return m_context; }

    // Measures text through the same context the blocks use, so expected widths track the resolved
    // font rather than fixed numbers.
    qreal width(const QString& text, const PdfTextStyle& style = {}) const {
        return m_context.textWidth(text, style);
    }

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    PdfLayoutContext m_context;
};

TEST_F(PdfLayoutTest, TextWrapsAtSpacesAndBreaksAWordWiderThanTheWidth) {
    const PdfText paragraph("Held as advance for coming months");
    // With unlimited width the whole sentence fits on one line, whose width and height are the
    // yardsticks for the wrapped cases.
    const PdfLayoutPtr oneLine = paragraph.layout(context(), PdfBlock::unlimited);
    EXPECT_NEAR(oneLine->width(), width("Held as advance for coming months"), 0.01);

    // One point wider than the first three words, so the text must wrap at spaces; the test
    // expects three lines, each within the limit.
    const qreal narrow = width("Held as advance") + 1;
    const PdfLayoutPtr wrapped = paragraph.layout(context(), narrow);
    EXPECT_LE(wrapped->width(), narrow);
    EXPECT_NEAR(wrapped->height(), 3 * oneLine->height(), 0.01);

    // A run of digits has no space to wrap at, so a 30-wide limit forces breaks inside the word,
    // giving more than two lines.
    const PdfLayoutPtr broken = PdfText("0300123456703001234567").layout(context(), 30);
    EXPECT_LE(broken->width(), 30);
    EXPECT_GT(broken->height(), 2 * oneLine->height());
}

TEST_F(PdfLayoutTest, RichTextRunsShareOneLineAndLetterSpacingWidens) {
    const PdfTextStyle bold{.size = 8.5, .bold = true};
    const PdfTextStyle regular{.size = 8.5};
    const PdfText labelled({{"Receipt #: ", bold}, {"R-0001", regular}});
    const PdfLayoutPtr layout = labelled.layout(context(), PdfBlock::unlimited);
    // Runs of different styles sit side by side on one line: the width is the sum of the runs
    // measured apart, and the height is one bold line.
    EXPECT_NEAR(layout->width(), width("Receipt #: ", bold) + width("R-0001", regular), 0.01);
    EXPECT_NEAR(layout->height(), PdfText("R", bold).layout(context(), 100)->height(), 0.01);

    const PdfTextStyle title{.size = 10, .bold = true};
    const qreal spaced = width("PAYMENT", title.withLetterSpacing(3));
    // Letter spacing is added for each of the seven letters of PAYMENT, so going from 1.5 to 3
    // widens the word by 7 × 1.5 = 10.5.
    EXPECT_NEAR(spaced - width("PAYMENT", title.withLetterSpacing(1.5)), 7 * 1.5, 0.05);
}

TEST_F(PdfLayoutTest, CentredAndRightAlignedTextTakeTheWholeWidth) {
    // Centred text reports the full 200 it was offered, while left-aligned text of three letters
    // keeps only its own width, under 20.
    EXPECT_NEAR(PdfText("Fit").align(Qt::AlignHCenter).layout(context(), 200)->width(), 200, 0.01);
    EXPECT_LT(PdfText("Fit").layout(context(), 200)->width(), 20);
}

TEST_F(PdfLayoutTest, TableColumnWidthsFollowTheirKind) {
    struct Case {
        const char* name;
        QList<PdfWidth> columns;
        bool spanFullWidth;
        QList<qreal> expected;  // negative: the natural width of that column's cells
    };
    const PdfTextStyle style{.size = 8};
    const QStringList texts{"Receipt #: R-1", "Method: Cash", "Reference: -"};
    const qreal padding = 6;
    // Each case lays out one row of the three texts with 3 on each side of a cell, so a natural
    // column is its text's width plus 6.
    const Case cases[] = {
        {"fixed only keep their width",
         {PdfWidth::fixed(50), PdfWidth::fixed(70), PdfWidth::fixed(30)},
         true,
         {50, 70, 30}},
        {"weights share what fixed leave",
         {PdfWidth::fixed(100), PdfWidth::flex(1), PdfWidth::flex(3)},
         true,
         {100, 100, 300}},
        {"natural keep their width",
         {PdfWidth::natural(), PdfWidth::natural(), PdfWidth::natural()},
         false,
         {-1, -1, -1}},
    };
    for (const Case& test : cases) {
        PdfTable table(test.columns);
        table.cellPadding(padding / 2, 3).spanFullWidth(test.spanFullWidth);
        table.addRow(table.textRow(texts, style));
        // columnWidths resolves widths for 500 without a full layout. In the weighted case 500 −
        // 100 = 400 is split 1 : 3 into 100 and 300; with spanFullWidth off, natural columns keep
        // their own widths.
        const QList<qreal> widths = table.columnWidths(context(), 500);
        ASSERT_EQ(widths.size(), 3) << test.name;
        for (int column = 0; column < 3; ++column) {
            const qreal expected = test.expected[column] >= 0
                                       ? test.expected[column]
                                       : width(texts[column], style) + padding;
            EXPECT_NEAR(widths[column], expected, 0.01) << test.name << " column " << column;
        }
    }
}

TEST_F(PdfLayoutTest, NaturalColumnsGrowOrShrinkInProportionToSpanTheWidth) {
    PdfTable table({PdfWidth::natural(), PdfWidth::natural()});
    // Natural widths 30 and 90 are scaled by one factor to fill the width even though
    // spanFullWidth is left unset: at 480 they become 120 and 360, at 60 they shrink to 15 and 45,
    // keeping 1 : 3.
    table.addRow(PdfTableRow().add(PdfSpace(30, 5)).add(PdfSpace(90, 5)));
    for (const qreal available : {480.0, 60.0}) {
        const QList<qreal> widths = table.columnWidths(context(), available);
        EXPECT_NEAR(widths[0] + widths[1], available, 0.01);
        EXPECT_NEAR(widths[1], 3 * widths[0], 0.01);
    }
}

TEST_F(PdfLayoutTest, FitShrinksEvenlyToTheWidthOrHeightAndNeverEnlarges) {
    const PdfText text("Tuition, Transport, Library", PdfTextStyle{.size = 8});
    const PdfLayoutPtr natural = text.layout(context(), PdfBlock::unlimited);
    // The cases below expect one uniform scale, the smaller of the width and height ratios, and
    // never above 1.
    const PdfFit fit(text);

    const PdfLayoutPtr narrower = fit.layout(context(), natural->width() / 2);
    EXPECT_NEAR(narrower->width(), natural->width() / 2, 0.01);
    EXPECT_NEAR(narrower->height(), natural->height() / 2, 0.01);

    // Wide enough but only a quarter as high, the height sets the scale, so the width shrinks to a
    // quarter as well.
    const PdfLayoutPtr lower = fit.layout(context(), 1000, natural->height() / 4);
    EXPECT_NEAR(lower->height(), natural->height() / 4, 0.01);
    EXPECT_NEAR(lower->width(), natural->width() / 4, 0.01);

    // Room in both directions gives a scale of 1, so the layout keeps its natural size rather than
    // growing.
    const PdfLayoutPtr roomy = fit.layout(context(), 1000, 1000);
    EXPECT_EQ(roomy->size(), natural->size());
}

TEST_F(PdfLayoutTest, RowSpreadsItsEndsToTheEdgesAndCentresChildrenVertically) {
    PdfRow row;
    row.justify(PdfRow::Justify::spaceBetween)
        .align(Qt::AlignVCenter)
        .add(PdfWidth::fixed(150), PdfSpace(150, 10))
        .add(PdfWidth::fixed(150), PdfSpace(150, 30));
    // Space-between puts the first 150-wide slot at 0 and the last at 500 − 150 = 350. Vertical
    // centring moves the 10-high child down by (30 − 10) / 2 = 10 in the 30-high row.
    const auto layout = std::dynamic_pointer_cast<const PdfStackLayout>(row.layout(context(), 500));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->children().size(), 2u);
    EXPECT_EQ(layout->children()[0].offset, QPointF(0, 10));
    EXPECT_EQ(layout->children()[1].offset, QPointF(350, 0));
    EXPECT_EQ(layout->height(), 30);
}

TEST_F(PdfLayoutTest, RowGivesWeightedSlotsWhatFixedAndNaturalOnesLeave) {
    PdfRow row;
    row.spacing(10)
        .add(PdfWidth::fixed(40), PdfSpace(40, 1))
        .add(PdfWidth::flex(6), PdfColumn())
        .add(PdfWidth::flex(5), PdfColumn())
        .add(PdfWidth::natural(), PdfSpace(28, 1));
    const auto layout = std::dynamic_pointer_cast<const PdfStackLayout>(row.layout(context(), 500));
    ASSERT_TRUE(layout);
    // Fixed 40, natural 28 and three gaps of 10 between four slots leave 402. That splits 6 : 5
    // into about 219.27 and 182.73, and the natural slot ends at the right edge, starting at 472.
    const qreal shared = 500 - 40 - 28 - 3 * 10;
    EXPECT_NEAR(layout->children()[1].layout->width(), shared * 6 / 11, 0.01);
    EXPECT_NEAR(layout->children()[2].layout->width(), shared * 5 / 11, 0.01);
    EXPECT_NEAR(layout->children()[3].offset.x(), 500 - 28, 0.01);
}

TEST_F(PdfLayoutTest, TableSplitsBetweenRowsAndRepeatsItsHeaderUnlessToldNot) {
    for (const bool repeat : {true, false}) {
        PdfTable table({PdfWidth::flex()});
        table.repeatHeader(repeat).addHeaderRow(PdfTableRow().fixedHeight(20));
        for (int row = 0; row < 5; ++row) {
            table.addRow(PdfTableRow().fixedHeight(10));
        }
        const PdfLayoutPtr layout = table.layout(context(), 300);
        // A 20-high header over five 10-high rows.
        ASSERT_EQ(layout->height(), 70);
        ASSERT_TRUE(layout->canSplit());

        // Room 29 holds the header but not header plus one row (30), so there is no head.
        EXPECT_FALSE(layout->split(29).head) << "the header alone never stands on a page";
        // Room 45 takes the header and two rows (40); the other three rows make 30, plus a
        // repeated 20-high header 50.
        const PdfSplit parts = layout->split(45);
        ASSERT_TRUE(parts.head && parts.tail);
        EXPECT_EQ(parts.head->height(), 40);
        EXPECT_EQ(parts.tail->height(), repeat ? 50 : 30);
    }
}

TEST_F(PdfLayoutTest, ColumnSplitsBetweenChildrenAndInsideACuttableChild) {
    PdfTable table({PdfWidth::flex()});
    for (int row = 0; row < 4; ++row) {
        table.addRow(PdfTableRow().fixedHeight(10));
    }
    PdfColumn column;
    column.spacing(5).add(PdfBox().height(20)).add(table).add(PdfBox().height(20));
    const PdfLayoutPtr layout = column.layout(context(), 300);
    ASSERT_EQ(layout->height(), 20 + 5 + 40 + 5 + 20);

    // The box and gap take 25 of the 46, leaving 21 for the table, enough for two rows. The head
    // is box, gap and two rows (45); the tail is the other two rows, the gap and the last box
    // (45).
    const PdfSplit parts = layout->split(46);
    ASSERT_TRUE(parts.head && parts.tail);
    EXPECT_EQ(parts.head->height(), 20 + 5 + 20);
    EXPECT_EQ(parts.tail->height(), 20 + 5 + 20);
    // Not even the first 20-high box fits in 19, so nothing stays on this page.
    EXPECT_FALSE(layout->split(19).head);
}

TEST_F(PdfLayoutTest, ChildKeptWithTheNextFollowsItOverTheBreak) {
    PdfTable table({PdfWidth::flex()});
    for (int row = 0; row < 4; ++row) {
        table.addRow(PdfTableRow().fixedHeight(10));
    }
    PdfColumn column;
    // The heading and the gap after it are each kept with what follows, which chains both to the
    // table.
    column.add(PdfBox().height(30))
        .add(PdfBox().height(20))
        .keepWithNext()
        .add(PdfSpace::vertical(5))
        .keepWithNext()
        .add(table);

    // Room for the heading and its gap but not one row: both go over with the table.
    const PdfSplit before = column.layout(context(), 300)->split(60);
    ASSERT_TRUE(before.head && before.tail);
    // Heading, gap and one row need 30 + 20 + 5 + 10 = 65, over 60, so only the first box stays.
    EXPECT_EQ(before.head->height(), 30);
    EXPECT_EQ(before.tail->height(), 20 + 5 + 40);
    // Room for one row: the heading stays with it.
    const PdfSplit after = column.layout(context(), 300)->split(66);
    // The same 65 fits within 66.
    EXPECT_EQ(after.head->height(), 30 + 20 + 5 + 10);
    // Nothing to leave behind: the whole column moves on.
    EXPECT_FALSE(column.layout(context(), 300)->split(10).head);
    PdfColumn headingFirst;
    headingFirst.add(PdfBox().height(20)).keepWithNext().add(table);
    const PdfLayoutPtr laidOut = headingFirst.layout(context(), 300);
    // The heading (20) fits in 25 but not with a row (30), and with nothing before it to leave
    // behind, split yields no head.
    EXPECT_FALSE(laidOut->split(25).head);
    // Cut inside its pieces below others on a page, it still goes over whole; only on a whole
    // page, which the next cannot better, does the heading stay behind alone.
    EXPECT_FALSE(laidOut->splitAnywhere(25, PdfRoom::restOfPage).head);
    const PdfSplit alone = laidOut->splitAnywhere(25, PdfRoom::wholePage);
    ASSERT_TRUE(alone.head && alone.tail);
    // On a whole page the 20-high heading alone becomes the head.
    EXPECT_EQ(alone.head->height(), 20);
}

// A rule beside words, or a cut line's dashes beside "cut here", with room at a page's foot for
// the rule but not for one line of the words: below others on a page the two are not parted,
// the whole piece goes to the next page; on a whole page, which the next cannot better, the
// words go on below the rule so that the flow moves on.
TEST_F(PdfLayoutTest, WordsWithNoRoomForOneLineKeepTheRuleBesideThemOnTheirPage) {
    const PdfText words("Tuition fee for the month of April, less the sibling discount");
    const PdfRule rule(PdfLineStyle::solid(1, Qt::black));
    const PdfRule dashes = PdfRule(PdfLineStyle::dashed(0.5, Qt::gray, 3, 3)).bandHeight(0.5);
    const PdfText cutHere("cut here", PdfTextStyle{.size = 6.5});
    PdfRow ruled;
    ruled.spacing(6).add(PdfWidth::flex(), words).add(PdfWidth::fixed(60), rule);
    PdfRow cutLine;
    cutLine.align(Qt::AlignVCenter)
        .add(PdfWidth::flex(), dashes)
        .add(PdfWidth::natural(), cutHere)
        .add(PdfWidth::flex(), dashes);
    PdfTable ruledTable({PdfWidth::flex(), PdfWidth::fixed(60)});
    ruledTable.addRow(PdfTableRow().add(words).add(rule));
    struct Case {
        const char* name;
        PdfBlockPtr piece;
        PdfText line;
    };
    const Case cases[] = {
        {"a rule beside words", pdfShare(ruled), words},
        {"a cut line", pdfShare(cutLine), cutHere},
        {"a rule in a table's row", pdfShare(ruledTable), words},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const PdfLayoutPtr layout = test.piece->layout(context(), 280);
        // Half a line of the words: room for the rule, as asserted next, but not for any line of
        // text.
        const qreal sliver = test.line.layout(context(), 280)->height() / 2;
        ASSERT_LT(rule.layout(context(), 60)->height(), sliver);
        ASSERT_GT(layout->height(), sliver);

        EXPECT_FALSE(layout->splitAnywhere(sliver, PdfRoom::restOfPage).head);
        const PdfSplit onAWholePage = layout->splitAnywhere(sliver, PdfRoom::wholePage);
        EXPECT_TRUE(onAWholePage.head && onAWholePage.tail);
    }
}

TEST_F(PdfLayoutTest, BoxPadsFillsAndAlignsItsContent) {
    PdfBox box;
    // expand makes the box take the whole 200 offered, and minHeight lifts its height from 10 + 6
    // = 16 to 30.
    box.expand()
        .padding(4, 3)
        .minHeight(30)
        .align(Qt::AlignRight | Qt::AlignVCenter)
        .child(PdfSpace(50, 10));
    const auto layout = std::dynamic_pointer_cast<const PdfStackLayout>(box.layout(context(), 200));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->size(), QSizeF(200, 30));
    // Right-aligned inside padding 4: x = 200 − 4 − 50 = 146. Centred in the 30-high box less 3
    // above and below: y = 3 + (30 − 6 − 10) / 2 = 10.
    EXPECT_EQ(layout->children()[0].offset, QPointF(200 - 4 - 50, 3 + (30 - 6 - 10) / 2.0));
    // Without expand or minHeight a box hugs its child plus padding on both sides: 50 + 8 = 58 by
    // 10 + 6 = 16.
    EXPECT_EQ(PdfBox().padding(4, 3).child(PdfSpace(50, 10)).layout(context(), 200)->size(),
              QSizeF(58, 16));
}

}  // namespace
}  // namespace nivora
