#include "core/utils/pdf_export_service.h"

#include "core/printing/pdf_document.h"
#include "core/printing/pdf_exception.h"
#include "core/printing/pdf_layout_context.h"
#include "core/printing/print_page_size.h"
#include "core/utils/report_table.h"
#include "support/long_report.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

namespace nivora {
namespace {

using testing::PdfTools;

QByteArray pngLogo() {
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(0x2E, 0x7D, 0x32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
    table.groupColumn = 2;
    table.sources = {"Current data", "2024-25"};
    return table;
}

class PdfExportServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTools::available()) {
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
    EXPECT_NEAR(size.width(), 595.28, 1);
    EXPECT_TRUE(PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Fee Register\n")));
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 1);

    const QString text = PdfTools::text(pdf);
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
    qsizetype at = 0;
    for (const QString& expected : inOrder) {
        const qsizetype found = text.indexOf(expected, at);
        EXPECT_GE(found, at) << expected.toStdString() << "\nin: " << text.toStdString();
        at = std::max(at, found);
    }

    // The amounts stand right-aligned in their column.
    QList<qreal> rightEdges;
    for (const PdfTools::Word& word : PdfTools::words(pdf)) {
        if (word.text == QStringLiteral("2,000/-") || word.text == QStringLiteral("1,800/-") ||
            word.text == QStringLiteral("5,800/-")) {
            rightEdges.append(word.box.right());
        }
    }
    ASSERT_EQ(rightEdges.size(), 4);
    for (const qreal edge : rightEdges) {
        EXPECT_NEAR(edge, rightEdges.constFirst(), 0.5);
    }
}

TEST_F(PdfExportServiceTest, LaterPagesCarryTheTitleAndTheHeadingsAgain) {
    ReportTable table = register3();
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
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 0);
    const QString first = PdfTools::text(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Green Valley School")));
    EXPECT_FALSE(first.contains(QStringLiteral("Includes:")));
    EXPECT_TRUE(first.contains(
        QStringLiteral("2023-24 is not included: its archive file C:\\x.db is missing.")));
    EXPECT_TRUE(first.endsWith(QStringLiteral("Page 1 of %1").arg(pages))) << first.toStdString();

    const QString second = PdfTools::text(pdf, 2);
    EXPECT_TRUE(
        second.startsWith(QStringLiteral("Fee Register Challan Student Class Payable "
                                         "Status")))
        << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Green Valley School")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("Page 2 of %1").arg(pages)));
    EXPECT_TRUE(PdfTools::text(pdf, pages).contains(QStringLiteral("Total Rs. 5,800/-")));
}

TEST_F(PdfExportServiceTest, ASchoolWithoutANameStartsWithTheTitle) {
    ReportTable table = register3();
    table.sources.clear();
    SchoolProfile profile = greenValley();
    profile.name = QStringLiteral("   ");
    const QString text = PdfTools::text(PdfExportService(profile, std::nullopt).build(table));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fee Register 01/03/2025 to 30/04/2025 One - A")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Canal Road")));
    EXPECT_FALSE(text.contains(QStringLiteral("Includes")));
}

TEST_F(PdfExportServiceTest, ALogoThatIsNoPictureStopsTheExport) {
    EXPECT_THROW(PdfExportService(greenValley(), QByteArray("not a picture")).build(register3()),
                 PdfException);
}

// A report of fifty thousand rows, no two texts of a column alike, is laid out on every paper
// as the few texts that decide its columns alone would be: each column's widest text, its
// widest word and its longest text, found by measuring every one.
TEST(PdfExportServiceLayout, AReportOfFiftyThousandRowsIsLaidOutAsIfEveryCellWereMeasured) {
    const ReportTable table = testing::longCollection(50000);
    ReportTable deciding = table;
    deciding.rows = QList<QStringList>(3, QStringList(table.headers.size()));
    PdfDocument::measure([&](const PdfLayoutContext& context) {
        const PdfTextStyle body = PdfTextStyle{}.withSize(8.5);
        for (int column = 0; column < table.headers.size(); ++column) {
            const bool amounts = table.numericColumns.contains(column);
            qreal widest = -1;
            qreal widestWord = -1;
            for (const QStringList& row : table.rows) {
                const QString& text = row.at(column);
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

TEST(PdfExportServiceWeights, ColumnsShareTheWidthByTheirLongestTextWithinSixAndTwentySix) {
    ReportTable table;
    table.headers = {"GR", "Student", "Note", "Amount"};
    table.rows = {{"101", "Ali", QString(40, QLatin1Char('x'))}, {"7", "Muhammad Abdullah Khan"}};
    table.total = QStringList{"Total", "", "", QString(30, QLatin1Char('9'))};
    EXPECT_EQ(PdfExportService::columnWeights(table), (QList<int>{6, 22, 26, 6}));
}

}  // namespace
}  // namespace nivora
