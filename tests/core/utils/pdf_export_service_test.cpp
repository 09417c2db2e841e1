/*
 * Checks the PDF reports PdfExportService builds from a school profile, optional logo bytes and a
 * ReportTable. Each report has a letterhead, a title block, bands per group, repeated headings,
 * right-aligned amounts, totals and page footers, read back through PdfTools for page count,
 * paper, text order and word positions. Further cases make a row, a subtitle or a band taller than
 * a page, a word wider than the paper, a blank school name and an unreadable logo. Two plain tests
 * call the static layoutFor and columnWeights directly: one checks that a 50,000-row report lays
 * out like its deciding texts, the other how column weights are capped.
 */
#include "core/utils/pdf_export_service.h"

#include "core/printing/pdf_document.h"
#include "core/printing/pdf_exception.h"
#include "core/printing/pdf_layout_context.h"
#include "core/printing/print_page_size.h"
#include "core/utils/report_table.h"
#include "support/long_note.h"
#include "support/long_report.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

namespace nivora {
namespace {

using testing::PdfTools;

// A 48 by 48 one-colour picture encoded as PNG in memory, so a readable logo yields exactly one
// image object in the PDF.
QByteArray pngLogo() {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x7D, 0x32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The name is padded with spaces; the letterhead is expected to show it trimmed.
SchoolProfile greenValley() {
    SchoolProfile profile;
    profile.name = QStringLiteral("  Green Valley School ");
    profile.address = QStringLiteral("12 Canal Road, Lahore");
    profile.phones = {SchoolPhone{QStringLiteral("Office"), QStringLiteral("0300-1234567")}};
    return profile;
}

// A small fee register, grouped by class, with a total and an archive read.
ReportTable register3() {
    ReportTable table;
    table.title = QStringLiteral("Fee Register");
    table.subtitle = QStringLiteral("01/03/2025 to 30/04/2025");
    table.headers = {"Challan", "Student", "Class", "Payable", "Status"};
    table.rows = {
        {"CH-2503-0001", "Ali Raza", "One - A", "Rs. 2,000/-", "Paid"},
        {"CH-2503-0002", "Sara Khan", "One - A", "Rs. 1,800/-", "Part paid"},
        {"CH-2503-0003", "Bilal Ahmed", "Two - A", "Rs. 2,000/-", "Overdue"},
    };
    table.total = QStringList{"Total", "", "", "Rs. 5,800/-", ""};
    table.numericColumns = {3};
    table.toneColumn = 4;
    // Grouping by the class column gives two bands, "One - A 2 rows" and "Two - A 1 row", each
    // counting its rows in the singular or the plural.
    table.groupColumn = 2;
    // Two sources make the "Includes:" line appear; the later test with one source finds none.
    table.sources = {"Current data", "2024-25"};
    return table;
}

class PdfExportServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTools::available()) {
            // Without poppler-utils these tests are skipped, not failed; the layout and weight
            // tests at the end are plain tests and run without them.
            GTEST_SKIP() << "poppler-utils are not installed";
        }
    }
};

TEST_F(PdfExportServiceTest, APageShowsTheLetterheadTheBandsTheTotalsAndItsNumber) {
    const QByteArray pdf = PdfExportService(greenValley(), pngLogo()).build(register3());

    EXPECT_EQ(PdfTools::pageCount(pdf), 1);
    QString paper;
    const QSizeF size = PdfTools::pageSize(pdf, 1, &paper);
    EXPECT_EQ(paper, QStringLiteral("A4"));
    // 595.28 points is the width of an upright A4 page, allowed one point either way.
    EXPECT_NEAR(size.width(), 595.28, 1);
    EXPECT_TRUE(PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Fee Register\n")));
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 1);

    const QString text = PdfTools::text(pdf);
    // The letterhead joins the address and the phone with a middle dot, and each band repeats the
    // column headings under its label.
    const QStringList inOrder = {
        "Green Valley School",
        "12 Canal Road, Lahore · Office: 0300-1234567",
        "Fee Register",
        "01/03/2025 to 30/04/2025",
        "Includes: Current data, 2024-25",
        "One - A 2 rows",
        "Challan Student Class Payable Status",
        "CH-2503-0001 Ali Raza One - A Rs. 2,000/- Paid",
        "CH-2503-0002 Sara Khan One - A Rs. 1,800/- Part paid",
        "Two - A 1 row",
        "Challan Student Class Payable Status",
        "CH-2503-0003 Bilal Ahmed Two - A Rs. 2,000/- Overdue",
        "Total Rs. 5,800/-",
        "Page 1 of 1",
    };
    // Each expected text must be found at or after the last one. std::max keeps the search place
    // from going back to -1 when a text is missing, so the texts after it are still checked in
    // order.
    qsizetype at = 0;
    for (const QString& expected : inOrder) {
        const qsizetype found = text.indexOf(expected, at);
        EXPECT_GE(found, at) << expected.toStdString() << "\nin: " << text.toStdString();
        at = std::max(at, found);
    }

    // The amounts stand right-aligned in their column.
    QList<qreal> rightEdges;
    for (const PdfTools::Word& word : PdfTools::words(pdf)) {
        // "Rs." is a word of its own in the extracted text, so only the figures are matched: the
        // three rows' and the total's make four.
        if (word.text == QStringLiteral("2,000/-") || word.text == QStringLiteral("1,800/-") ||
            word.text == QStringLiteral("5,800/-")) {
            rightEdges.append(word.box.right());
        }
    }
    ASSERT_EQ(rightEdges.size(), 4);
    for (const qreal edge : rightEdges) {
        // Right edges within half a point of the first show right alignment in the numeric column.
        EXPECT_NEAR(edge, rightEdges.constFirst(), 0.5);
    }
}

TEST_F(PdfExportServiceTest, LaterPagesCarryTheTitleAndTheHeadingsAgain) {
    ReportTable table = register3();
    // With no grouping there are no bands; with a single source no "Includes:" line is printed;
    // and 120 more rows force at least a second page.
    table.groupColumn.reset();
    table.sources = {"Current data"};
    table.notes = {
        QStringLiteral("2023-24 is not included: its archive file C:\\x.db is missing.")};
    for (int index = 0; index < 120; ++index) {
        table.rows.append(
            {QStringLiteral("CH-%1").arg(index), "Student", "One - A", "Rs. 10/-", "Unpaid"});
    }
    const QByteArray pdf = PdfExportService(greenValley(), std::nullopt).build(table);

    const int pages = PdfTools::pageCount(pdf);
    ASSERT_GE(pages, 2);
    // With no logo bytes the PDF holds no image.
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 0);
    const QString first = PdfTools::text(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Green Valley School")));
    EXPECT_FALSE(first.contains(QStringLiteral("Includes:")));
    EXPECT_TRUE(first.contains(
        QStringLiteral("2023-24 is not included: its archive file C:\\x.db is missing.")));
    // The footer is the last text of each page and already carries the full page count on the
    // first page.
    EXPECT_TRUE(first.endsWith(QStringLiteral("Page 1 of %1").arg(pages))) << first.toStdString();

    const QString second = PdfTools::text(pdf, 2);
    // A later page starts with the report title and then the headings, without the letterhead.
    EXPECT_TRUE(
        second.startsWith(QStringLiteral("Fee Register Challan Student Class Payable "
                                         "Status")))
        << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Green Valley School")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("Page 2 of %1").arg(pages)));
    EXPECT_TRUE(PdfTools::text(pdf, pages).contains(QStringLiteral("Total Rs. 5,800/-")));
}

// A description of thousands of characters makes its row taller than a page: the row goes on
// over the next pages under the headings again, and the rows and totals after it are printed,
// on every paper, with footers that count the pages truly.
TEST_F(PdfExportServiceTest, ARowTallerThanAPageGoesOnAndTheRowsAndTotalsAfterItArePrinted) {
    ReportTable table;
    table.title = QStringLiteral("Expense Register");
    table.headers = {"Date", "Category", "Description", "Amount"};
    table.rows = {{"01/04/2025", "Utilities", "Electricity bill", "Rs. 12,000/-"},
                  {"02/04/2025", "Repairs", testing::longNote(1500), "Rs. 45,000/-"},
                  {"03/04/2025", "Stationery", "Registers and chalk", "Rs. 2,500/-"}};
    table.total = QStringList{"Total", "", "3 expenses", "Rs. 59,500/-"};
    table.numericColumns = {3};
    table.freeTextColumns = {2};
    for (const PrintPageSize paper : {PrintPageSize::a4, PrintPageSize::a5}) {
        SCOPED_TRACE(paper.label().toStdString());
        const QByteArray pdf =
            PdfExportService(greenValley(), std::nullopt).build(table, paper.pageFormat());

        const int pages = PdfTools::pageCount(pdf);
        ASSERT_GE(pages, 3);
        const QString text = PdfTools::rawText(pdf);
        // Expected empty: none of the note's 1500 words is missing after the page breaks.
        EXPECT_EQ(testing::missingWords(text, 1500), QList<int>());
        // The amount of the long row is printed once, not again on each page the row runs over.
        EXPECT_EQ(text.count(QStringLiteral("Rs. 45,000/-")), 1);
        EXPECT_TRUE(testing::PrintChecks::inOrder(
            text, {"01/04/2025 Utilities Electricity bill Rs. 12,000/-", "02/04/2025 Repairs w0001",
                   "w1500", "03/04/2025 Stationery Registers and chalk Rs. 2,500/-",
                   "Total 3 expenses Rs. 59,500/-"}));
        EXPECT_TRUE(PdfTools::rawText(pdf, pages)
                        .contains(QStringLiteral("Total 3 expenses Rs. 59,500/-")));
        // Every page has its true number; each after the first opens with the title and the
        // headings.
        for (int page = 1; page <= pages; ++page) {
            const QString onPage = PdfTools::rawText(pdf, page);
            const QString footer = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
            EXPECT_TRUE(onPage.contains(footer)) << onPage.toStdString();
            if (page > 1) {
                // In the raw text a later page opens with the title, then its footer, then the
                // headings.
                EXPECT_TRUE(onPage.startsWith(QStringLiteral("Expense Register ") + footer +
                                              " Date Category Description Amount"))
                    << onPage.toStdString();
            }
        }
    }
}

// A name typed at any length, in the subtitle (a student's ledger) or in the column the bands
// are made of, makes the letterhead or a band taller than a page: it goes on over the next
// pages, nothing is cut off, and the rows and totals after it are printed.
TEST_F(PdfExportServiceTest, ALetterheadOrBandTallerThanAPageLosesNothingAfterIt) {
    struct Case {
        const char* name;
        bool inTheSubtitle;
        QStringList expected;
    };
    const Case cases[] = {
        {"subtitle",
         true,
         {"Green Valley School", "Fee Register", "w0001", "w1500",
          "Includes: Current data, 2024-25", "One - A",
          "CH-2503-0001 Ali Raza One - A Rs. 2,000/- Paid", "Two - A 1 row", "Total Rs. 5,800/-"}},
        {"band",
         false,
         {"Green Valley School", "Fee Register", "w0001", "w1500",
          "Challan Student Class Payable Status", "CH-2503-0001 Ali Raza", "Two - A 1 row",
          "CH-2503-0003 Bilal Ahmed Two - A Rs. 2,000/- Overdue", "Total Rs. 5,800/-"}},
    };
    for (const Case& test : cases) {
        ReportTable table = register3();
        if (test.inTheSubtitle) {
            table.subtitle = testing::longNote(1500);
        } else {
            // Both rows of the first band get the long class name, so that band's label outgrows a
            // page.
            table.rows[0][2] = table.rows[1][2] = testing::longNote(1500);
        }
        for (const PrintPageSize paper : {PrintPageSize::a4, PrintPageSize::a5}) {
            SCOPED_TRACE(std::string(test.name) + " " + paper.label().toStdString());
            QByteArray pdf;
            // Uses document() rather than build(), handing the check the laid-out document for the
            // given paper.
            EXPECT_TRUE(testing::PrintChecks::printsWholeOverPages(
                PdfExportService(greenValley(), pngLogo()).document(table, paper.pageFormat()),
                1500, test.expected, pdf));
        }
    }
}

// On paper too narrow for every column's widest word even turned sideways in the smallest
// type, only the word that cannot fit breaks: the amounts, stamps, challan numbers and names
// beside it print whole, and every character of the long word is still printed.
TEST_F(PdfExportServiceTest, AWordTooLongForThePaperBreaksOnlyItself) {
    // A reference of 300 letters with no space, too wide for any column on either paper.
    const QString reference(300, QLatin1Char('Q'));
    // The reference column is marked as free text in one pass and not in the other; the expected
    // print is the same in both.
    for (const bool typed : {true, false}) {
        for (const PrintPageSize paper : {PrintPageSize::a4, PrintPageSize::a5}) {
            SCOPED_TRACE(paper.label().toStdString() + (typed ? ", typed" : ", not typed"));
            ReportTable table;
            table.title = QStringLiteral("Daily Fee Collection Report");
            table.headers = {"Entered on", "Challan", "Payee", "Reference", "Amount"};
            table.rows = {{"12/03/2025 10:30 AM", "CH-2503-0001", "Muhammad-Abdul-Rehman-Siddiqui",
                           reference, "Rs. 12,345/-"}};
            table.total = QStringList{"Total", "", "", "1 receipt", "Rs. 12,345/-"};
            table.numericColumns = {4};
            if (typed) {
                table.freeTextColumns = {3};
            }
            const QByteArray pdf =
                PdfExportService(greenValley(), std::nullopt).build(table, paper.pageFormat());

            QStringList whole;
            int letters = 0;
            for (const PdfTools::Word& word : PdfTools::words(pdf)) {
                // Words made of Q alone are pieces of the reference; their lengths must add up to
                // 300, so that no letter is lost or doubled.
                if (word.text.count(QLatin1Char('Q')) == word.text.size()) {
                    letters += static_cast<int>(word.text.size());
                } else {
                    whole.append(word.text);
                }
            }
            EXPECT_EQ(letters, 300);
            for (const QString expected :
                 {"12/03/2025", "10:30", "CH-2503-0001", "Muhammad-Abdul-Rehman-Siddiqui"}) {
                EXPECT_TRUE(whole.contains(expected))
                    << expected.toStdString() << "\nin: " << whole.join(u' ').toStdString();
            }
            // The amount prints twice, in the row and in the total, both whole.
            EXPECT_EQ(whole.count(QStringLiteral("12,345/-")), 2) << whole.join(u' ').toStdString();
        }
    }
}

TEST_F(PdfExportServiceTest, ASchoolWithoutANameStartsWithTheTitle) {
    ReportTable table = register3();
    table.sources.clear();
    SchoolProfile profile = greenValley();
    // A name of spaces counts as no name: the expected text opens with the title and shows no
    // address either.
    profile.name = QStringLiteral("   ");
    const QString text = PdfTools::text(PdfExportService(profile, std::nullopt).build(table));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fee Register 01/03/2025 to 30/04/2025 One - A")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Canal Road")));
    EXPECT_FALSE(text.contains(QStringLiteral("Includes")));
}

TEST_F(PdfExportServiceTest, ALogoThatIsNoPictureStopsTheExport) {
    // Logo bytes that are not a picture make build() throw PdfException instead of printing
    // without a logo.
    EXPECT_THROW(PdfExportService(greenValley(), QByteArray("not a picture")).build(register3()),
                 PdfException);
}

// A report of fifty thousand rows, no two texts of a column alike, is laid out on every paper
// as the few texts that decide its columns alone would be: each column's widest text, its
// widest word and its longest text, found by measuring every one.
TEST(PdfExportServiceLayout, AReportOfFiftyThousandRowsIsLaidOutAsIfEveryCellWereMeasured) {
    const ReportTable table = testing::longCollection(50000);
    ReportTable deciding = table;
    // Three rows per column: row 0 takes the widest text, row 1 the widest word and row 2 the text
    // with the most characters.
    deciding.rows = QList<QStringList>(3, QStringList(table.headers.size()));
    PdfDocument::measure([&](const PdfLayoutContext& context) {
        const PdfTextStyle body = PdfTextStyle{}.withSize(8.5);
        for (int column = 0; column < table.headers.size(); ++column) {
            // Amounts are measured whole rather than split into words.
            const bool amounts = table.numericColumns.contains(column);
            qreal widest = -1;
            qreal widestWord = -1;
            for (const QStringList& row : table.rows) {
                const QString& text = row.at(column);
                // Strict comparison keeps the first of equally wide texts; any of them measures
                // the same.
                if (context.textWidth(text, body) > widest) {
                    widest = context.textWidth(text, body);
                    deciding.rows[0][column] = text;
                }
                const QStringList words =
                    amounts ? QStringList{text} : text.split(u' ', Qt::SkipEmptyParts);
                for (const QString& word : words) {
                    if (context.textWidth(word, body) > widestWord) {
                        widestWord = context.textWidth(word, body);
                        deciding.rows[1][column] = word;
                    }
                }
                if (text.size() > deciding.rows[2][column].size()) {
                    deciding.rows[2][column] = text;
                }
            }
        }
    });
    // Every paper size is checked: orientation and body size must match exactly, and column widths
    // must agree within three quarters of a point.
    for (const PrintPageSize& paper : PrintPageSize::values()) {
        const std::string where = paper.label().toStdString();
        const PdfExportService::Layout layout =
            PdfExportService::layoutFor(table, paper.pageFormat());
        const PdfExportService::Layout expected =
            PdfExportService::layoutFor(deciding, paper.pageFormat());
        EXPECT_EQ(layout.page.isLandscape(), expected.page.isLandscape()) << where;
        EXPECT_EQ(layout.bodySize, expected.bodySize) << where;
        ASSERT_EQ(layout.widths.size(), expected.widths.size()) << where;
        for (qsizetype column = 0; column < layout.widths.size(); ++column) {
            EXPECT_NEAR(layout.widths.at(column), expected.widths.at(column), 0.75)
                << where << ", column " << column;
        }
    }
}

// Worked: GR's texts are all under six characters and are raised to 6; Student's 22-character name
// gives 22; Note's 40 x's are cut to 26; Amount stays at 6 although the total holds 30 digits, so
// the total row does not widen a weight.
TEST(PdfExportServiceWeights, ColumnsShareTheWidthByTheirLongestTextWithinSixAndTwentySix) {
    ReportTable table;
    table.headers = {"GR", "Student", "Note", "Amount"};
    table.rows = {{"101", "Ali", QString(40, QLatin1Char('x'))}, {"7", "Muhammad Abdullah Khan"}};
    table.total = QStringList{"Total", "", "", QString(30, QLatin1Char('9'))};
    EXPECT_EQ(PdfExportService::columnWeights(table), (QList<int>{6, 22, 26, 6}));
}

}  // namespace
}  // namespace nivora
