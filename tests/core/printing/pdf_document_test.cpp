/*
 * Lays out documents from the printing blocks (text, rows, columns, tables, boxes, fitted text,
 * spaces, rules, images) and reads the PDF back with poppler command-line tools through PdfTools.
 * The read-back checks page count, paper size, title, extracted text and word boxes. The fixture
 * skips each PdfDocumentTest when those tools are absent; PdfImageTest runs without them. The
 * cases cover pagination: table headers repeated on each page, blocks moved whole, uncuttable
 * blocks clipped, rows taller than a page, keep-with-next chains ending in a piece that has no
 * room, sections with their own format, and page numbers counted over the whole document. Word
 * tops are compared with the top margin, so y grows downward from the page's top edge.
 */
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_exception.h"
#include "core/printing/pdf_fit.h"
#include "core/printing/pdf_image.h"
#include "core/printing/pdf_layout_context.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_page_size.h"
#include "support/long_note.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"
#include "support/test_logo.h"

#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace nivora {
namespace {

using testing::PdfTools;
using testing::PrintChecks;
using testing::testLogoPng;

// Shared colours: secondary text and rules, table borders, and the filled header row and band.
const QColor secondaryGrey(0x61, 0x61, 0x61);
const QColor lineGrey(0xBD, 0xBD, 0xBD);
const QColor headerGrey(0xEE, 0xEE, 0xEE);

// The 40 pt logo cell on the left is balanced by an empty 40 pt space on the right, so the
// flexible middle column, and its centred text, sits in the middle of the page. The ledger test
// reads the three middle lines back as one run of text.
PdfBlockPtr letterhead(const QByteArray& logo) {
    PdfColumn middle;
    middle.align(Qt::AlignHCenter)
        .add(PdfText("Green Valley School", PdfTextStyle{.size = 17, .bold = true}))
        .add(PdfText("0300-1234567", PdfTextStyle{.size = 8, .color = secondaryGrey}))
        .add(PdfSpace::vertical(3))
        .add(PdfText("FEE LEDGER", PdfTextStyle{.size = 10, .bold = true, .letterSpacing = 1.5}));
    PdfRow row;
    row.align(Qt::AlignVCenter)
        .add(PdfWidth::fixed(40),
             PdfBox().size(40, 40).align(Qt::AlignCenter).child(PdfImage(logo)))
        .add(PdfWidth::flex(), middle)
        .add(PdfWidth::fixed(40), PdfSpace::horizontal(40));
    PdfColumn block;
    block.add(row).add(PdfSpace::vertical(6)).add(PdfRule(PdfLineStyle::solid(1, secondaryGrey)));
    return pdfShare(std::move(block));
}

// A ledger-like document of three A4 pages: a letterhead with a logo, a line of rich text,
// a long table whose filled header repeats, a row whose long text is shrunk into a
// fixed-size cell, a signature box, and "Page n of m" footers.
QByteArray threePageLedger() {
    // QMarginsF takes left, top, right, bottom, so content starts 24 pt from the left edge; the
    // shrunk-cell test depends on that value.
    const PdfPageFormat format =
        PrintPageSize(PrintPageSize::a4).pageFormat().withMargins(QMarginsF(24, 20, 24, 22));
    PdfSection section(format);
    section.footer(PdfSection::pageNumbers(PdfTextStyle{.size = 7, .color = secondaryGrey}, 6));
    section.add(letterhead(testLogoPng()));
    section.add(PdfSpace::vertical(8));
    section.add(PdfText({{"Receipt #: ", PdfTextStyle{.size = 8.5, .bold = true}},
                         {"R-2025-0042", PdfTextStyle{.size = 8.5}}}));
    section.add(PdfSpace::vertical(8));

    // Flexible widths share the content width by these weights; the charge column is
    // right-aligned.
    PdfTable table({PdfWidth::flex(1.5), PdfWidth::flex(4.4), PdfWidth::flex(1.7)});
    table.borders(PdfTableBorders::all(PdfLineStyle::solid(0.5, lineGrey)))
        .cellPadding(4, 2.5)
        .alignments({Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
                     Qt::AlignRight | Qt::AlignVCenter});
    // Only this row is marked as the header; the ledger test expects it again at the top of each
    // page's part of the table.
    table.addHeaderRow(
        table.textRow({"Month", "Particulars", "Charge"}, PdfTextStyle{.size = 8, .bold = true})
            .fill(headerGrey));
    // 110 rows at least 15 pt tall cannot fit on one A4 page, so the table must break; the test
    // expects three pages in all. Zero-padded names such as Row001 come out as single words that
    // the test can collect and compare in order.
    for (int index = 1; index <= 110; ++index) {
        const QString number = QString::number(index).rightJustified(3, QLatin1Char('0'));
        table.addRow(table
                         .textRow({"Row" + number, "Tuition fee " + number, "Rs. 1,500/-"},
                                  PdfTextStyle{.size = 8})
                         .minHeight(15));
    }
    section.add(table);
    section.add(PdfSpace::vertical(8));

    // With spanFullWidth(false) the table stays 180 pt wide at the left margin, so its first cell
    // spans 24 to 84 pt, as the shrunk-cell test assumes.
    PdfTable shrunk({PdfWidth::fixed(60), PdfWidth::fixed(120)});
    shrunk.borders(PdfTableBorders::all(PdfLineStyle::solid(0.5, lineGrey)))
        .spanFullWidth(false)
        .cellPadding(2.5, 1.5);
    // At a fixed 11.5 pt height and a 55 pt inner width (60 less 2.5 padding on each side), the
    // long text must be scaled down by PdfFit to stay on one line.
    PdfTableRow fitted;
    fitted.add(PdfFit(PdfText("Tuition, Transport, Library, Sports", PdfTextStyle{.size = 8})))
        .add(PdfText("Shrunk", PdfTextStyle{.size = 8}))
        .fixedHeight(11.5);
    shrunk.addRow(fitted);
    section.add(shrunk);

    section.add(PdfSpace::vertical(22));
    PdfRow signatures;
    // spaceBetween pushes the two 150 pt signature boxes to the two sides of the row.
    signatures.justify(PdfRow::Justify::spaceBetween);
    for (const QString& caption :
         {QStringLiteral("PARENT / GUARDIAN"), QStringLiteral("ACCOUNTANT")}) {
        signatures.add(
            PdfWidth::fixed(150),
            PdfBox()
                .width(150)
                .borderTop(PdfLineStyle::solid(0.75, secondaryGrey))
                .padding(QMarginsF(0, 4, 0, 0))
                .child(PdfText(caption, PdfTextStyle{.size = 8}).align(Qt::AlignHCenter)));
    }
    section.add(signatures);

    // The constructor's text becomes the document title that the ledger test reads back from
    // PdfTools::info.
    PdfDocument document("Fee ledger Ayesha Khan");
    document.addSection(section);
    return document.toPdf();
}

// Each test here needs pdftotext, pdfinfo or pdfimages, so SetUp skips the test when PdfTools
// cannot find them.
class PdfDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTools::available()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdfimages) are not installed";
        }
    }
};

TEST_F(PdfDocumentTest, ThreePageLedgerReadsBackAsWrittenOnA4) {
    const QByteArray pdf = threePageLedger();

    ASSERT_EQ(PdfTools::pageCount(pdf), 3);
    QString paper;
    const QSizeF size = PdfTools::pageSize(pdf, 1, &paper);
    // 595.28 by 841.89 pt is A4 in points.
    EXPECT_NEAR(size.width(), 595.28, 0.5);
    EXPECT_NEAR(size.height(), 841.89, 0.5);
    EXPECT_EQ(paper, "A4");
    EXPECT_TRUE(
        PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Fee ledger Ayesha Khan")));

    const QString text = PdfTools::text(pdf);
    for (const char* expected :
         {"Green Valley School 0300-1234567 FEE LEDGER", "Receipt #: R-2025-0042",
          "Row001 Tuition fee 001 Rs. 1,500/-", "Row110 Tuition fee 110 Rs. 1,500/-",
          "Tuition, Transport, Library, Sports", "PARENT / GUARDIAN", "ACCOUNTANT"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Rows run on in order across the page breaks, none lost or doubled, and every page
    // starts its part of the table with the header row, on one line above the rows.
    const QList<PdfTools::Word> words = PdfTools::words(pdf);
    QStringList rowNames;
    for (int page = 1; page <= 3; ++page) {
        QMap<QString, QRectF> header;
        // Starts far below any page, so the minimum picks the top of the first data row on this
        // page.
        qreal firstRowTop = 1e9;
        for (const PdfTools::Word& word : words) {
            if (word.page != page) {
                continue;
            }
            if (word.text == "Month" || word.text == "Particulars" || word.text == "Charge") {
                header.insert(word.text, word.box);
            } else if (word.text.startsWith("Row")) {
                rowNames.append(word.text);
                firstRowTop = std::min(firstRowTop, word.box.top());
            }
        }
        // ASSERT avoids reading a missing header entry below, which QMap would insert as an empty
        // rectangle.
        ASSERT_EQ(header.size(), 3) << "header on page " << page;
        EXPECT_NEAR(header["Month"].top(), header["Charge"].top(), 0.5);
        EXPECT_LT(header["Month"].bottom(), firstRowTop);
        // The footer is the last text on each page, so the page text must end with its own number
        // of the three.
        EXPECT_TRUE(PdfTools::text(pdf, page).endsWith(QStringLiteral("Page %1 of 3").arg(page)));
    }
    ASSERT_EQ(rowNames.size(), 110);
    EXPECT_EQ(rowNames.first(), "Row001");
    EXPECT_EQ(rowNames.last(), "Row110");
    // removeDuplicates returns how many entries it removed, so 0 means no row was printed twice.
    EXPECT_EQ(rowNames.removeDuplicates(), 0);
    // The logo appears only in the letterhead, added once, so one image object is expected.
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 1);
}

TEST_F(PdfDocumentTest, ShrunkCellKeepsItsTextInsideTheCell) {
    const QList<PdfTools::Word> words = PdfTools::words(threePageLedger());
    // Returns an empty Word when the text is absent, so the ASSERT_FALSE checks below report a
    // missing word instead of comparing empty boxes.
    auto find = [&](const QString& text) {
        for (const PdfTools::Word& word : words) {
            if (word.text == text) {
                return word;
            }
        }
        return PdfTools::Word{0, QString(), QRectF()};
    };
    const PdfTools::Word first = find("Tuition,");
    const PdfTools::Word last = find("Sports");
    const PdfTools::Word neighbour = find("Shrunk");
    ASSERT_FALSE(first.text.isEmpty());
    ASSERT_FALSE(last.text.isEmpty());
    // The cell spans 24..84 pt with 2.5 pt padding; the text is on one line inside it.
    EXPECT_GE(first.box.left(), 24 + 2.5 - 0.5);
    EXPECT_LE(last.box.right(), 84 - 2.5 + 0.5);
    EXPECT_NEAR(first.box.top(), last.box.top(), 0.5);
    // "Shrunk" is set at the full 8 pt size, so a box under 0.8 of its height shows the fitted
    // text was scaled rather than wrapped.
    EXPECT_LT(last.box.height(), neighbour.box.height() * 0.8);
}

TEST_F(PdfDocumentTest, BlocksThatDoNotFitMoveWholeToTheNextPage) {
    // 300 by 200 pt with 10 pt margins leaves 180 pt of content height.
    const PdfPageFormat format(300, 200, QMarginsF(10, 10, 10, 10));
    PdfSection section(format);
    // Leaves 15 pt at the foot, which the test expects to be too little for the two-line column.
    section.add(PdfSpace::vertical(165));
    PdfColumn kept;
    kept.add(PdfText("Kept together first")).add(PdfText("Kept together second"));
    // A row cannot be cut, so the whole row and its column move on.
    section.add(PdfRow().add(PdfWidth::flex(), kept));
    PdfDocument document("Moves");
    document.addSection(section);
    const QByteArray pdf = document.toPdf();

    ASSERT_EQ(PdfTools::pageCount(pdf), 2);
    EXPECT_EQ(PdfTools::text(pdf, 1), "");
    EXPECT_EQ(PdfTools::text(pdf, 2), "Kept together first Kept together second");
    const QList<PdfTools::Word> words = PdfTools::words(pdf);
    ASSERT_FALSE(words.isEmpty());
    // The first word sits at the top margin of page 2, so the 165 pt spacer did not follow it.
    EXPECT_NEAR(words.first().box.top(), 10, 2);  // at the top of page 2, gap not carried
}

// A block that cannot be cut at all is shown as far as its page goes, and what follows it, in
// the section or in the same column, goes on.
TEST_F(PdfDocumentTest, TallUncuttableBlockIsClippedAndTheFlowGoesOn) {
    const PdfPageFormat format(300, 200, QMarginsF(10, 10, 10, 10));
    // A 500 pt box is taller than the 180 pt content area, so it can only be shown clipped to one
    // page.
    const PdfBox tall = PdfBox().height(500).child(PdfText("Inside a tall box"));
    PdfSection loose(format);
    loose.add(PdfText("Before")).add(tall).add(PdfText("After"));
    PdfSection inAColumn(format);
    inAColumn.add(PdfColumn().add(PdfText("Before")).add(tall).add(PdfText("After")));
    // Both the loose section and the one whose blocks sit in a column must give the same three
    // pages.
    for (const PdfSection& section : {loose, inAColumn}) {
        PdfDocument document("Tall");
        document.addSection(section);
        const QByteArray pdf = document.toPdf();

        ASSERT_EQ(PdfTools::pageCount(pdf), 3);
        EXPECT_EQ(PdfTools::text(pdf, 2), "Inside a tall box");
        EXPECT_EQ(PdfTools::text(pdf, 3), "After");
    }
}

// A note too long for a page, in a table row, in a table under a band kept with it, and the
// rows and blocks after it: every word and every later row is printed, over as many pages as
// it takes, under the table's headings again, and the footers count those pages.
TEST_F(PdfDocumentTest, ARowTallerThanAPageGoesOnOverTheNextPagesAndLosesNothingAfterIt) {
    // The middle row's note of 400 words, which the checks find as w0001 through w0400, is taller
    // than a 180 pt page, so the row itself must be split.
    PdfTable table({PdfWidth::fixed(60), PdfWidth::flex(), PdfWidth::fixed(60)});
    table.borders(PdfTableBorders::all(PdfLineStyle::solid(0.5, lineGrey)))
        .cellPadding(3, 2)
        .alignments({Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight | Qt::AlignVCenter});
    table.addHeaderRow(table.textRow({"Date", "Particulars", "Amount"}, {.bold = true}));
    table.addRow(table.textRow({"01/04/2025", "Tuition fee", "Rs. 1,500/-"}, {}));
    table.addRow(table.textRow({"02/04/2025", testing::longNote(400), "Rs. 2,500/-"}, {}));
    table.addRow(table.textRow({"03/04/2025", "Transport", "Rs. 900/-"}, {}));
    // keepWithNext ties the filled band to the table so the band is not left alone at a page foot.
    PdfColumn banded;
    banded.add(PdfBox().fill(headerGrey).expand().child(PdfText("April 2025")))
        .keepWithNext()
        .add(table);

    PdfSection section(PdfPageFormat(300, 200, QMarginsF(10, 10, 10, 10)));
    section.footer(PdfSection::pageNumbers(PdfTextStyle{.size = 7}, 4));
    section.add(banded).add(PdfText("Total for the whole period"));
    PdfDocument document("Long note");
    document.addSection(section);
    QByteArray pdf;
    // The helper is given the document, the note's word count and strings expected in the output,
    // and fills pdf for the checks that follow.
    EXPECT_TRUE(PrintChecks::printsWholeOverPages(
        document, 400,
        {"01/04/2025 Tuition fee Rs. 1,500/-", "02/04/2025 w0001", "Rs. 2,500/-", "w0400",
         "03/04/2025 Transport Rs. 900/-", "Total for the whole period"},
        pdf));

    const int pages = PdfTools::pageCount(pdf);
    ASSERT_GE(pages, 4);
    EXPECT_TRUE(PrintChecks::numberedPages(pdf));
    // Nothing of the note is printed twice, and each page it runs onto opens under the
    // headings.
    const QString text = PdfTools::rawText(pdf);
    // One word from the middle of the note, and the amount beside it, must each appear once, so no
    // part of the split row is printed twice.
    EXPECT_EQ(text.count(QStringLiteral("w0200")), 1);
    EXPECT_EQ(text.count(QStringLiteral("Rs. 2,500/-")), 1);
    // On each page from the third to the second last, the raw text opens with the footer, then the
    // repeated headings, then a note word.
    for (int page = 3; page < pages; ++page) {
        const QString footer = QStringLiteral("Page %1 of %2 ").arg(page).arg(pages);
        EXPECT_TRUE(PdfTools::rawText(pdf, page).startsWith(footer + "Date Particulars Amount w"))
            << PdfTools::rawText(pdf, page).toStdString();
    }
}

// A heading and a note kept with the piece after them fill their page to half a line from its
// foot. That piece, side by side, a table, a column in a table's cell or a framed box, cannot
// put one line of its note in what is left, even where what stands beside the note (an amount
// shrunk into a narrow cell) would fit there: it goes whole to the next page and on over the
// pages after it, every word of its note once, in order, none cut off, what stands beside the
// note on the page of its first words, and what follows after it.
TEST_F(PdfDocumentTest, APieceWithNoRoomForOneLineAtTheFootGoesWholeToTheNextPage) {
    // A 300-word note, longer than any page made here.
    constexpr int words = 300;
    const PdfText note(testing::longNote(words));
    const PdfText heading("Heading", {.bold = true});
    QStringList keptLines;
    for (int line = 1; line <= 10; ++line) {
        keptLines.append(QStringLiteral("Kept line %1").arg(line));
    }
    const PdfText kept(keptLines.join(QLatin1Char('\n')));
    const PdfFit amount(PdfText("Rs. 2,500/-"));
    constexpr qreal amountCell = 12;
    const QMarginsF margins(10, 10, 10, 10);
    qreal pageHeight = 0;
    qreal sliver = 0;
    qreal amountHeight = 0;
    // measure gives a layout context without building a document. The page height is chosen so
    // that the heading and the ten kept lines fill the page and leave half a line of room (sliver)
    // at its foot.
    PdfDocument::measure([&](const PdfLayoutContext& context) {
        sliver = PdfText("Line").layout(context, 280)->height() / 2;
        amountHeight = amount.layout(context, amountCell)->height();
        pageHeight = margins.top() + heading.layout(context, 280)->height() +
                     kept.layout(context, 280)->height() + sliver + margins.bottom();
    });
    // The table's cell adds half a point above and below.
    ASSERT_LT(amountHeight + 1, sliver) << "the shrunk amount alone would fit at the foot";

    PdfRow beside;
    beside.spacing(6).add(PdfWidth::flex(), note).add(PdfWidth::fixed(60), PdfText("Beside"));
    PdfTable table({PdfWidth::fixed(60), PdfWidth::flex()});
    table.cellPadding(3, 1).addRow(PdfTableRow().add(PdfText("In a table")).add(note));
    PdfTable titled({PdfWidth::flex()});
    titled.cellPadding(3, 1).addRow(
        PdfTableRow().add(PdfColumn().add(PdfText("Titled")).add(note)));
    PdfBox framed;
    framed.expand()
        .border(PdfLineStyle::solid(0.5, lineGrey))
        .padding(4)
        .child(PdfColumn().add(PdfText("Framed")).add(note));
    PdfRow amountBeside;
    amountBeside.spacing(6).add(PdfWidth::flex(), note).add(PdfWidth::fixed(amountCell), amount);
    // The extra 6 pt covers 3 pt of padding on each side, so the amount gets the same 12 pt width
    // it was measured at.
    PdfTable amountInACell({PdfWidth::flex(), PdfWidth::fixed(amountCell + 6)});
    amountInACell.cellPadding(3, 0.5).addRow(PdfTableRow().add(note).add(amount));
    struct Case {
        const char* name;
        PdfBlockPtr piece;
        QStringList expected;
        // Printed on the page where the note's first words are.
        QString withFirstWords;
    };
    const Case cases[] = {
        {"side by side", pdfShare(beside), {"w0001", "Beside", "w0300"}, "Beside"},
        {"a table", pdfShare(table), {"In a table", "w0001", "w0300"}, "In a table"},
        {"a column in a cell", pdfShare(titled), {"Titled", "w0001", "w0300"}, "Titled"},
        {"a framed box", pdfShare(framed), {"Framed", "w0001", "w0300"}, "Framed"},
        {"beside a shrunk amount",
         pdfShare(amountBeside),
         {"w0001", "Rs. 2,500/-", "w0300"},
         "Rs. 2,500/-"},
        {"a table row with a shrunk amount",
         pdfShare(amountInACell),
         {"w0001", "Rs. 2,500/-", "w0300"},
         "Rs. 2,500/-"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PdfColumn column;
        // Heading and kept lines are chained to the piece with keepWithNext; the test expects page
        // 1 to hold only those lines and the piece to start whole on page 2.
        column.add(heading).keepWithNext().add(kept).keepWithNext().add(test.piece);
        PdfSection section(PdfPageFormat(300, pageHeight, margins));
        section.add(column).add(PdfText("After the piece"));
        PdfDocument document("Sliver");
        document.addSection(section);
        QByteArray pdf;
        // Kept as an AssertionResult, so the page checks below still run when it fails; its
        // message is reported afterwards with ADD_FAILURE.
        const ::testing::AssertionResult whole = PrintChecks::printsWholeOverPages(
            document, words,
            QStringList{"Heading", "Kept line 1", "Kept line 10"} + test.expected +
                QStringList{"After the piece"},
            pdf);
        EXPECT_EQ(PdfTools::rawText(pdf, 1), "Heading " + keptLines.join(QLatin1Char(' ')));
        const QString second = PdfTools::rawText(pdf, 2);
        EXPECT_TRUE(second.contains("w0001 ") && second.contains(test.withFirstWords))
            << second.left(200).toStdString();
        if (!whole) {
            ADD_FAILURE() << whole.message();
            continue;
        }
        // Exactly 300 matches means every note word was printed once, none lost or repeated.
        EXPECT_EQ(PdfTools::rawText(pdf).count(QRegularExpression("w\\d{4}")), words);
    }
}

TEST_F(PdfDocumentTest, SectionsStartNewPagesWithTheirOwnFormatAndCountTheWholeDocument) {
    PdfDocument document("Copies");
    // One footer decoration is shared by both sections, and it numbers pages over the whole
    // document.
    const PdfPageDecoration footer = PdfSection::pageNumbers(PdfTextStyle{.size = 7}, 6);
    document.addSection(PdfSection(PrintPageSize(PrintPageSize::a5).pageFormat())
                            .footer(footer)
                            .add(PdfText("Parent Copy")));
    document.addSection(PdfSection(PrintPageSize(PrintPageSize::a5).pageFormat().landscape())
                            .header([](const PdfPageInfo& page) -> PdfBlockPtr {
                                return pdfShare(PdfText(QStringLiteral("Copy page %1 of %2")
                                                            .arg(page.sectionPageNumber)
                                                            .arg(page.sectionPageCount)));
                            })
                            .footer(footer)
                            .add(PdfText("School Copy")));
    const QByteArray pdf = document.toPdf();

    ASSERT_EQ(PdfTools::pageCount(pdf), 2);
    EXPECT_EQ(PdfTools::text(pdf, 1), "Parent Copy Page 1 of 2");
    EXPECT_EQ(PdfTools::text(pdf, 2), "Copy page 1 of 1 School Copy Page 2 of 2");
    QString paper;
    // 419.53 pt is the A5 portrait width; the landscape A5 of the second section is 595.28 pt
    // wide.
    EXPECT_NEAR(PdfTools::pageSize(pdf, 1, &paper).width(), 419.53, 0.5);
    EXPECT_EQ(paper, "A5");
    EXPECT_NEAR(PdfTools::pageSize(pdf, 2).width(), 595.28, 0.5);
}

TEST_F(PdfDocumentTest, GapsEndAPageButAreNotCarriedOver) {
    PdfSection section(PdfPageFormat(300, 200, QMarginsF(10, 10, 10, 10)));
    // A 400 pt gap is longer than the 180 pt content area, so it ends page 1; "Second" starts page
    // 2 at the top margin, and the trailing gap adds no third page.
    section.add(PdfText("First")).add(PdfSpace::vertical(400)).add(PdfText("Second"));
    section.add(PdfSpace::vertical(400));
    PdfDocument document("Gaps");
    document.addSection(section);
    const QByteArray pdf = document.toPdf();

    ASSERT_EQ(PdfTools::pageCount(pdf), 2);
    EXPECT_EQ(PdfTools::text(pdf, 2), "Second");
    EXPECT_NEAR(PdfTools::words(pdf).last().box.top(), 10, 2);
}

TEST_F(PdfDocumentTest, PlacedTextTellsWhereEachRunLandedAndWhatCutsIt) {
    PdfSection section(PdfPageFormat(300, 200, QMarginsF(10, 10, 10, 10)));
    section.add(PdfText("First page"));
    // Pushes the table to page 2, so the fitted text is expected there.
    section.add(PdfSpace::vertical(400));
    PdfTable table({PdfWidth::fixed(60), PdfWidth::fixed(60)});
    table.spanFullWidth(false).cellPadding(2, 2);
    PdfTableRow row;
    row.add(PdfFit(PdfText("Shrunk into its cell whole")))
        .add(PdfBox().size(40, 8).child(PdfText("Clipped in a small box")))
        .fixedHeight(12);
    table.addRow(row);
    section.add(table);
    PdfDocument document("Placed");
    document.addSection(section);
    QList<PdfPlacedText> placed;
    // Given a list, toPdf also records each text run's page, box, scale and any clip rectangle.
    const QByteArray pdf = document.toPdf(&placed);

    // The small box wraps its text into lines that run out of its bottom.
    ASSERT_GE(placed.size(), 4);
    EXPECT_EQ(placed[0].page, 1);
    EXPECT_EQ(placed[0].text, "First page");
    EXPECT_NEAR(placed[0].box.left(), 10, 0.01);
    EXPECT_NEAR(placed[0].box.top(), 10, 0.01);
    EXPECT_FALSE(placed[0].clip);

    const PdfPlacedText& shrunk = placed[1];
    EXPECT_EQ(shrunk.page, 2);
    EXPECT_LT(shrunk.scale, 1);
    // The right edge is the left margin plus the 60 pt cell less 2 pt padding.
    EXPECT_LE(shrunk.box.right(), 10 + 60 - 2 + 0.01);
    EXPECT_FALSE(shrunk.clip);

    const PdfPlacedText& clipped = placed.last();
    ASSERT_TRUE(clipped.clip);
    EXPECT_FALSE(clipped.clip->contains(clipped.box));
    EXPECT_GT(clipped.box.bottom(), clipped.clip->bottom());
    // The words a reader's tool finds are where the placements say.
    const QList<PdfTools::Word> words = PdfTools::words(pdf);
    ASSERT_FALSE(words.isEmpty());
    EXPECT_NEAR(words.first().box.left(), placed[0].box.left(), 0.5);
    // Box bottoms are allowed a looser tolerance than the left edge.
    EXPECT_NEAR(words.first().box.bottom(), placed[0].box.bottom(), 1.5);
}

TEST_F(PdfDocumentTest, AnEmptyDocumentIsOneBlankPage) {
    // Even with no sections the output has one page.
    const QByteArray pdf = PdfDocument("Nothing").toPdf();
    EXPECT_EQ(PdfTools::pageCount(pdf), 1);
}

TEST(PdfImageTest, BytesThatAreNoPictureStopTheDocument) {
    // PdfImage checks its bytes when constructed and throws for data that is not a picture, while
    // the test logo loads.
    EXPECT_THROW(PdfImage{QByteArray("not a picture")}, PdfException);
    EXPECT_NO_THROW(PdfImage{testLogoPng()});
}

}  // namespace
}  // namespace nivora
