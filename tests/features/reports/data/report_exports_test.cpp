/*
 * Checks that exported report PDFs keep every cell whole on each paper size the preview offers.
 * The fixture builds one table for each report kind, and a PDF export service that carries only a
 * school name. The first test lays each table out on each paper and compares the text runs the
 * document places against the table's cells. The second test checks when `layoutFor` turns a page
 * sideways and when it shrinks the text. The third reads a real A4 PDF back through external PDF
 * tools and is skipped when those tools are missing.
 */
#include "core/printing/print_page_size.h"
#include "core/utils/pdf_export_service.h"
#include "features/reports/data/reports_on_school.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"

#include <gtest/gtest.h>

#include <QMap>

namespace nivora {
namespace {

using testing::PdfTools;
using testing::PrintChecks;

// Splits on single spaces and drops empty pieces, so double spaces give no empty words; tabs and
// line breaks are not split on.
QStringList wordsOf(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Reports printed as the owner hands them out: on every paper the preview offers, every cell
// whole. A word broken between two lines of a cell, or an amount split over two, is a figure
// the reader can no longer trust.
class ReportExportsTest : public ReportsOnSchool {
protected:
    // Every report of the catalogue over March to May, with a student and a charge chosen and
    // the never-charged students asked for, so none is an empty instruction.
    QList<ReportTable> everyReport() {
        QList<ReportTable> tables;
        for (const ReportKind kind : ReportKind::all()) {
            ReportRequest asked = request(kind);
            asked.studentId = school.hina;
            asked.charge = QStringLiteral("Tuition Fee");
            asked.includeUnbilled = true;
            tables.append(repository.build(asked));
            // A report with no rows would pass the cell checks below without testing anything, so
            // each table must have rows.
            EXPECT_FALSE(tables.constLast().isEmpty()) << kind.title().toStdString();
        }
        return tables;
    }

    PdfExportService service{SchoolProfile{.name = QStringLiteral("Green Valley School"),
                                           .address = {},
                                           .phones = {},
                                           .principalName = {},
                                           .logoPath = std::nullopt},
                             std::nullopt};
};

TEST_F(ReportExportsTest, EveryReportPrintsEveryCellWholeOnEveryPaperOffered) {
    for (const ReportTable& table : everyReport()) {
        for (const PrintPageSize& size : PrintPageSize::values()) {
            const std::string where =
                table.title.toStdString() + " on " + size.label().toStdString();
            const PdfExportService::Layout layout =
                PdfExportService::layoutFor(table, size.pageFormat());
            // The layout may shrink text so that wide tables fit, but not below 6.5.
            EXPECT_GE(layout.bodySize, 6.5) << where;
            QList<PdfPlacedText> placed;
            // `cutOff` lists any text that did not fit on the page, so an empty list means nothing
            // was cut; it also fills `placed` with every text run drawn, which the checks below
            // use.
            EXPECT_EQ(PrintChecks::cutOff(service.document(table, size.pageFormat()), &placed),
                      QStringList())
                << where;

            // `lines` keeps each drawn run whole and `words` keeps its separate words, so the two
            // checks below can be strict to different degrees.
            QSet<QString> lines;
            QSet<QString> words;
            for (const PdfPlacedText& run : placed) {
                lines.insert(run.text);
                for (const QString& word : wordsOf(run.text)) {
                    words.insert(word);
                }
            }
            QList<QStringList> records = table.rows;
            records.append(table.headers);
            // Not every report has a total row, so it is checked only when present.
            if (table.total) {
                records.append(*table.total);
            }
            for (const QStringList& record : records) {
                for (int column = 0; column < record.size(); ++column) {
                    const QString& text = record.at(column);
                    // A figure must appear as one drawn run, so "Rs. 7,000/-" split over two lines
                    // fails; text cells may wrap between words, but no word may be broken.
                    if (table.numericColumns.contains(column) && !text.isEmpty()) {
                        EXPECT_TRUE(lines.contains(text)) << where << ": " << text.toStdString();
                        continue;
                    }
                    for (const QString& word : wordsOf(text)) {
                        EXPECT_TRUE(words.contains(word)) << where << ": " << word.toStdString();
                    }
                }
            }
        }
    }
}

TEST_F(ReportExportsTest, AReportTooWideForUprightPaperTurnsSidewaysThenShrinks) {
    const ReportTable classWise = repository.build(request(ReportKind::classWise));
    const ReportTable feeRegister = repository.build(request(ReportKind::feeRegister));
    struct Case {
        const ReportTable& table;
        PrintPageSize paper;
        bool sideways;
        bool smaller;
    };
    // The Class Wise report fits upright on A4. The Fee Register is too wide for that, so it turns
    // sideways on A4 and Letter, and on A5 it must also shrink its body text below 8.5.
    const Case cases[] = {
        {classWise, PrintPageSize::a4, false, false},
        {feeRegister, PrintPageSize::a4, true, false},
        {feeRegister, PrintPageSize::letter, true, false},
        {feeRegister, PrintPageSize::a5, true, true},
    };
    for (const Case& test : cases) {
        const PdfExportService::Layout layout =
            PdfExportService::layoutFor(test.table, test.paper.pageFormat());
        const std::string where =
            test.table.title.toStdString() + " on " + test.paper.label().toStdString();
        EXPECT_EQ(layout.page.isLandscape(), test.sideways) << where;
        EXPECT_EQ(layout.bodySize < 8.5, test.smaller) << where;
        // Turning a page sideways must keep the paper size chosen: the layout's page must map back
        // to the same paper.
        EXPECT_EQ(PrintPageSize::fromPdfFormat(layout.page, PrintPageSize::letter), test.paper)
            << where;
    }
    // Paper given sideways stays sideways, however few the columns.
    EXPECT_TRUE(PdfExportService::layoutFor(
                    classWise, PrintPageSize(PrintPageSize::a4).pageFormat().landscape())
                    .page.isLandscape());
}

// The thirteen columns of the Fee Register, read back from its A4 PDF as a reader's tools do.
TEST_F(ReportExportsTest, TheFeeRegisterOnA4ShowsEveryChallanNumberAndAmountWholeOnOneLine) {
    // The PDF is read back with poppler-utils, so without them the test cannot run.
    if (!PdfTools::available()) {
        GTEST_SKIP() << "poppler-utils are not installed";
    }
    const ReportTable table = repository.build(request(ReportKind::feeRegister));
    // The test depends on the Fee Register having 13 columns and 7 rows, which come from the
    // fixture's data.
    ASSERT_EQ(table.headers.size(), 13);
    ASSERT_EQ(table.rows.size(), 7);
    const QByteArray pdf = service.build(table);
    QString paper;
    const QSizeF size = PdfTools::pageSize(pdf, 1, &paper);
    EXPECT_EQ(paper, QStringLiteral("A4"));
    // No paper is passed to `build`, yet the first page must be A4 and wider than tall, so this
    // wide register comes out sideways.
    EXPECT_GT(size.width(), size.height());

    // The words of each printed line, left to right.
    QMap<std::pair<int, int>, QMap<qreal, QString>> byLine;
    QStringList words;
    for (const PdfTools::Word& word : PdfTools::words(pdf)) {
        // Words are keyed by page and by their bottom edge rounded to half units, so bottoms of
        // 100.1 and 100.2 both give 200 and share a line; the inner map orders each line's words
        // by their left edge.
        byLine[{word.page, qRound(word.box.bottom() * 2)}].insert(word.box.left(), word.text);
        words.append(word.text);
    }
    QStringList lines;
    for (const QMap<qreal, QString>& line : byLine) {
        lines.append(QStringList(line.values()).join(QLatin1Char(' ')));
    }
    const auto onOneLine = [&lines](const QString& text) {
        return std::any_of(lines.cbegin(), lines.cend(), [&text](const QString& line) {
            // Padding both sides with spaces makes a match cover whole words, so "Rs. 7,000/-"
            // does not match inside "Rs. 17,000/-".
            return (QLatin1Char(' ') + line + QLatin1Char(' '))
                .contains(QLatin1Char(' ') + text + QLatin1Char(' '));
        });
    };
    for (const QStringList& row : table.rows) {
        // The first column's value must come back as one extracted word, so it was not broken
        // across lines.
        EXPECT_TRUE(words.contains(row.at(0))) << row.at(0).toStdString();
        for (const int column : {6, 7, 8}) {
            EXPECT_TRUE(onOneLine(row.at(column))) << row.at(column).toStdString();
        }
    }
    // The total row's figures in the same three columns must also each sit whole on one line.
    for (const int column : {6, 7, 8}) {
        EXPECT_TRUE(onOneLine(table.total->at(column))) << table.total->at(column).toStdString();
    }
}

}  // namespace
}  // namespace nivora
