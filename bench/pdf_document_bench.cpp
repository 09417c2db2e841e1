// How long a long printed document takes: a ledger of 500 pages, with a letterhead, month
// bands, tables whose header repeats, rich text, shrunk cells and "Page n of m" footers.
#include "core/printing/pdf_box.h"
#include "core/printing/pdf_column.h"
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_fit.h"
#include "core/printing/pdf_row.h"
#include "core/printing/pdf_rule.h"
#include "core/printing/pdf_space.h"
#include "core/printing/pdf_table.h"
#include "core/printing/pdf_text.h"
#include "core/printing/print_page_size.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace nivora;

// The greys shared by the secondary text, the table rules and the month bands.
const QColor secondaryGrey(0x61, 0x61, 0x61);
const QColor lineGrey(0xBD, 0xBD, 0xBD);
const QColor bandGrey(0xEE, 0xEE, 0xEE);

// One shaded band per month: the month's text takes the flexible width, and the closing balance
// keeps its natural width at the right.
PdfBlockPtr monthBand(int month) {
    PdfRow row;
    row.add(PdfWidth::flex(),
            PdfText(QStringLiteral("Month %1   |   Challan CH-%1   |   Due 10/03/2025").arg(month),
                    PdfTextStyle{.size = 8, .bold = true}))
        .add(PdfWidth::natural(), PdfText(QStringLiteral("Closing balance Rs. 4,500/-"),
                                          PdfTextStyle{.size = 8, .bold = true}));
    // expand stretches the box across the section so the grey fill runs the full width.
    return pdfShare(PdfBox().expand().fill(bandGrey).padding(4, 3).child(row));
}

// Five columns whose flex weights add to 11.1, of which Particulars takes 4.4.
PdfBlockPtr monthTable(int month, int entries) {
    PdfTable table({PdfWidth::flex(1.5), PdfWidth::flex(4.4), PdfWidth::flex(1.7),
                    PdfWidth::flex(1.7), PdfWidth::flex(1.8)});
    table.borders(PdfTableBorders::all(PdfLineStyle::solid(0.5, lineGrey)))
        .cellPadding(4, 2.5)
        .alignments({Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight});
    table.addHeaderRow(table
                           .textRow({"Date", "Particulars", "Charge", "Received", "Balance"},
                                    PdfTextStyle{.size = 8, .bold = true})
                           .fill(QColor(0xE0, 0xE0, 0xE0)));
    // Odd entries are bold, so both weights of the font are laid out.
    for (int entry = 0; entry < entries; ++entry) {
        PdfColumn particulars;
        particulars
            .add(PdfText(QStringLiteral("Tuition fee for month %1").arg(month),
                         PdfTextStyle{.size = 8, .bold = entry % 2 == 1}))
            .add(PdfText(QStringLiteral("RCP-%1-%2 | cleared arrears").arg(month).arg(entry),
                         PdfTextStyle{.size = 6.5, .color = secondaryGrey}));
        PdfTableRow row;
        row.add(PdfText("05/03/2025", PdfTextStyle{.size = 8}))
            .add(particulars)
            .add(PdfText("Rs. 4,500/-", PdfTextStyle{.size = 8}).align(Qt::AlignRight))
            .add(PdfFit(PdfText("Rs. 1,234,567/-", PdfTextStyle{.size = 8})))
            .add(PdfText({{"Rs. ", PdfTextStyle{.size = 8}},
                          {"0/-", PdfTextStyle{.size = 8, .bold = true}}}));
        table.addRow(row);
    }
    return pdfShare(std::move(table));
}

// One A4 section with a page-number footer; each month adds a band and a table of 6 entries, so
// 2,500 months lay out 15,000 rows.
QByteArray ledger(int months) {
    PdfSection section(
        PrintPageSize(PrintPageSize::a4).pageFormat().withMargins(QMarginsF(24, 20, 24, 22)));
    section.footer(PdfSection::pageNumbers(PdfTextStyle{.size = 7, .color = secondaryGrey}, 6));
    PdfColumn title;
    title.align(Qt::AlignHCenter)
        .add(PdfText("Green Valley School", PdfTextStyle{.size = 17, .bold = true}))
        .add(PdfText("FEE LEDGER", PdfTextStyle{.size = 10, .bold = true, .letterSpacing = 1.5}));
    section.add(title)
        .add(PdfSpace::vertical(6))
        .add(PdfRule(PdfLineStyle::solid(1, secondaryGrey)));
    for (int month = 1; month <= months; ++month) {
        section.add(monthBand(month)).add(monthTable(month, 6));
    }
    PdfDocument document("Fee ledger");
    document.addSection(section);
    return document.toPdf();
}

// The argument is the number of billed months; 2500 months fill about 500 pages.
void BM_LedgerOf500Pages(benchmark::State& state) {
    QByteArray pdf;
    // Each iteration builds and renders the whole document again from nothing.
    for (auto _ : state) {
        pdf = ledger(static_cast<int>(state.range(0)));
        // Keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(pdf.data());
    }
    // Every page object carries "/Type /Page" (the page tree "/Type /Pages").
    const qsizetype pageObjects = pdf.count("/Type /Page") - pdf.count("/Type /Pages");
    state.counters["pages"] = static_cast<double>(pageObjects);
    state.counters["kilobytes"] = static_cast<double>(pdf.size()) / 1024;
}
// Three iterations of 2,500 months, reported in milliseconds.
BENCHMARK(BM_LedgerOf500Pages)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when none is set, so it runs with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    // The application exists before the benchmarks run, so the layout and rendering work has a
    // QGuiApplication behind it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
