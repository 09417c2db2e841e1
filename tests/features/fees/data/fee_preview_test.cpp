/*
 * Checks FeePreview, which turns a challan, a receipt or a student's fee ledger into a PDF with a
 * window title, a file name and a starting paper size. Each test builds a FeeDesk database and an
 * AppScope over it. Where a challan preview is wanted, the challan paper setting is stored through
 * the core settings provider first. The PDFs are read back through PdfTools, and every test is
 * skipped when its command-line tools are missing. The checks cover the three factory functions,
 * the fixed list of paper formats, how file names are cut down to base names, and the refusal for
 * a receipt that no longer exists.
 */
#include "features/fees/data/fee_preview.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/domain/challan_print_exception.h"
#include "support/fee_desk.h"
#include "support/pdf_tools.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::FeeDesk;
using testing::PdfTools;

class FeePreviewTest : public ::testing::Test {
protected:
    // Skipping here keeps each test from failing on a machine without the tools, since paperOf and
    // PdfTools::text depend on them.
    void SetUp() override {
        if (!PdfTools::available()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
        }
    }

    // Saves the string as the challan page format; it has to run before FeePreview::challan, which
    // reads the setting to choose its starting size (a5 gives A5, legal gives A4).
    void challanPaper(const QString& stored) {
        scope.core().appSettingsProvider.save(
            AppSettings().copyWith({.challanPageFormat = stored}));
    }
    // Returns the paper name PdfTools reports for page 1, such as A4, A5 or letter, which the
    // cases below compare against.
    static QString paperOf(const QByteArray& pdf) {
        QString paper;
        PdfTools::pageSize(pdf, 1, &paper);
        return paper;
    }
    static PdfPageFormat format(PrintPageSize size) { return size.pageFormat(); }

    FeeDesk desk;
    // Declared after desk, so the scope is built over a database, folder and clock that already
    // exist; members are initialised in declaration order.
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
};

TEST_F(FeePreviewTest, EachPreviewHasItsTitleFileNameAndStartingPaper) {
    // Records a full receipt first, so the receipt preview below has a real number to build from.
    const QString receiptNo = desk.record(desk.fullReceipt());
    const Challan challan = desk.may(desk.ali);
    challanPaper(QStringLiteral("a5"));
    const FeePreview challanPreview =
        FeePreview::challan(scope.core(), scope.fees(), challan.id, challan.challanNo);
    const FeePreview receipt = FeePreview::receipt(scope.fees(), receiptNo);
    const FeePreview ledger =
        FeePreview::ledger(scope.fees(), desk.ali, QStringLiteral("Ali Raza"));

    EXPECT_EQ(challanPreview.title(), QStringLiteral("Print preview: QV-2505-0001"));
    EXPECT_EQ(challanPreview.fileName(), QStringLiteral("Challan-QV-2505-0001.pdf"));
    EXPECT_EQ(challanPreview.startingSize(), PrintPageSize::a5);
    EXPECT_EQ(receipt.title(), QStringLiteral("Receipt: R-2505-0001"));
    EXPECT_EQ(receipt.fileName(), QStringLiteral("Receipt-R-2505-0001.pdf"));
    EXPECT_EQ(receipt.startingSize(), PrintPageSize::a5);
    EXPECT_EQ(ledger.title(), QStringLiteral("Fee ledger: Ali Raza"));
    EXPECT_EQ(ledger.fileName(), QStringLiteral("Fee-ledger-Ali Raza.pdf"));
    // The ledger preview does not read the challan setting and starts on A4.
    EXPECT_EQ(ledger.startingSize(), PrintPageSize::a4);

    QStringList labels;
    // formats() yields label and page format pairs; the order of the labels is part of what is
    // checked.
    for (const auto& [label, pageFormat] : FeePreview::formats()) {
        labels << label;
    }
    EXPECT_EQ(labels, (QStringList{"A4 (full page)", "A5 (half of A4)", "US Letter"}));

    // The chosen paper is what is built; a paper that is none of the three gets the preview's
    // own starting size.
    const PdfPageFormat odd(500, 500);
    struct Case {
        const FeePreview* preview;
        PdfPageFormat asked;
        const char* paper;
        const char* words;
    };
    // The 500 by 500 format matches none of the listed papers, so each preview falls back to its
    // starting size: A5 for this challan and receipt, A4 for the ledger.
    const Case cases[] = {
        {&challanPreview, format(PrintPageSize::a4), "A4", "QV-2505-0001"},
        {&challanPreview, odd, "A5", "QV-2505-0001"},
        {&receipt, format(PrintPageSize::letter), "letter", "R-2505-0001"},
        {&receipt, odd, "A5", "R-2505-0001"},
        {&ledger, odd, "A4", "Ali Raza"},
    };
    for (const Case& each : cases) {
        const QByteArray pdf = each.preview->build(each.asked);
        EXPECT_EQ(paperOf(pdf), QString::fromLatin1(each.paper)) << each.words;
        // The searched words show the PDF holds the document that was asked for, not just a page
        // of the right size.
        EXPECT_TRUE(PdfTools::text(pdf).contains(QString::fromUtf8(each.words))) << each.words;
    }
}

TEST_F(FeePreviewTest, AnUnknownPaperSettingStartsTheChallanOnA4) {
    // legal is not one of the three listed papers, so the challan starts on A4 rather than the A5
    // of the previous test.
    challanPaper(QStringLiteral("legal"));
    EXPECT_EQ(
        FeePreview::challan(scope.core(), scope.fees(), desk.may(desk.ali).id, {}).startingSize(),
        PrintPageSize::a4);
}

TEST_F(FeePreviewTest, FileNamesAreBaseNamesWhateverTheNumberOrNameHolds) {
    // Characters a file name cannot hold, such as / : * < > ? and backslash, each become a hyphen
    // while dots stay, so ..\..\x turns into ..-..-x with no separator left in it.
    EXPECT_EQ(FeePreview::receipt(scope.fees(), QStringLiteral("R/25:05*1")).fileName(),
              QStringLiteral("Receipt-R-25-05-1.pdf"));
    EXPECT_EQ(
        FeePreview::challan(scope.core(), scope.fees(), 1, QStringLiteral("..\\..\\x")).fileName(),
        QStringLiteral("Challan-..-..-x.pdf"));
    EXPECT_EQ(FeePreview::ledger(scope.fees(), 1, QStringLiteral("Ali <Raza>?")).fileName(),
              QStringLiteral("Fee-ledger-Ali -Raza--.pdf"));
    // The title keeps the number as it is.
    EXPECT_EQ(FeePreview::receipt(scope.fees(), QStringLiteral("R/25:05*1")).title(),
              QStringLiteral("Receipt: R/25:05*1"));
}

TEST_F(FeePreviewTest, ADocumentThatIsGoneFailsWithItsSentence) {
    // Making the preview raises nothing; the receipt is looked up only by build, so the refusal is
    // thrown there, with a sentence that names the missing number.
    EXPECT_EQ(testing::refusalOf<ChallanPrintException>([&] {
                  FeePreview::receipt(scope.fees(), QStringLiteral("R-2505-0099"))
                      .build(format(PrintPageSize::a5));
              }),
              QStringLiteral("Receipt R-2505-0099 no longer exists."));
}

}  // namespace
}  // namespace nivora
