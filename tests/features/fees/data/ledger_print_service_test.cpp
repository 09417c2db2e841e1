#include "features/fees/data/ledger_print_service.h"

#include "core/database/database.h"
#include "core/printing/print_page_size.h"
#include "features/fees/domain/challan_print_exception.h"
#include "features/fees/domain/new_charge.h"
#include "support/long_note.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"
#include "support/print_desk.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace nivora::testing {
namespace {

class LedgerPrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTools::available()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdfimages) are not installed";
        }
    }

    LedgerPrintService service() {
        return LedgerPrintService(desk.ledgerStore, AppSettings(), PrintDesk::profile(),
                                  PrintDesk::logo());
    }

    PrintDesk desk;
};

TEST_F(LedgerPrintServiceTest, LedgerReadsMonthByMonthWithItsAdvancesAndFooter) {
    const QByteArray pdf = service().build(desk.ali, PrintPageSize::a4);

    EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
    EXPECT_TRUE(PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Fee ledger Ali Raza")));
    ASSERT_EQ(PdfTools::pageCount(pdf), 1);
    const QString text = PdfTools::rawText(pdf);
    EXPECT_TRUE(text.startsWith("Page 1 of 1 ")) << text.toStdString();
    EXPECT_TRUE(PrintChecks::inOrder(
        text,
        {"Green Valley School 12 Canal Road, Lahore Office: 042-1234567 Principal: 0300-1234567 "
         "FEE LEDGER",
         "Student: Ali Raza Father: Father of Ali Raza GR No: 101 Class: One - A Roll No: 2 "
         "Printed on: 15/05/2025",
         "Total billed Rs. 11,160/- Concession allowed Rs. 240/- Total received Rs. 3,860/- "
         "Outstanding Rs. 7,300/-",
         "Date Particulars Charge Received Balance",
         "April 2025 | Challan QV-2504-0001 | Due 10/04/2025 Closing balance Rs. 6,300/-",
         "01/04/2025 Tuition Fee Rs. 2,000/- Rs. 2,000/-",
         "20/04/2025 Receipt R-2504-0001 Cash | against Tuition Fee Rs. 1,500/- Rs. 6,300/-",
         "May 2025 | Challan QV-2505-0001 | Due 10/05/2025 Closing balance Rs. 7,300/-",
         "01/05/2025 Exam Fee billed Rs. 1,000/-, concession Rs. 200/- Rs. 800/- Rs. 9,600/-",
         "15/05/2025 Receipt R-2505-0001", "Rs. 2,360/- Rs. 7,300/-",
         "20/05/2025 Instalment 1 of 3 Rs. 334/- due 20/05/2025 | agreed 15/05/2025 | Upcoming",
         "Total for the whole period Rs. 11,160/- Rs. 3,860/- Rs. 7,300/-",
         "ADVANCE PAID Received Receipt Method Amount Applied Still held",
         "15/05/2025 R-2505-0001 Cheque Rs. 1,000/- Rs. 0/- Rs. 1,000/-",
         "PARENT / GUARDIAN ACCOUNTANT"}));

    // A charge's title is regular, every other kind bold.
    QList<PdfPlacedText> placed;
    service().document(desk.ali, PrintPageSize::a4).toPdf(&placed);
    EXPECT_FALSE(PrintChecks::runs(placed, "Admission Fee").first().style.bold);
    EXPECT_TRUE(PrintChecks::runs(placed, "Receipt R-2504-0001").first().style.bold);
    EXPECT_TRUE(PrintChecks::runs(placed, "Outstanding").first().style.color ==
                QColor(0x61, 0x61, 0x61));
}

TEST_F(LedgerPrintServiceTest, AStudentNeverBilledGetsTheSentenceAndNoTable) {
    const QString text = PdfTools::rawText(service().build(desk.zara, PrintPageSize::a4));
    EXPECT_TRUE(PrintChecks::inOrder(
        text,
        {"Student: Zara Malik", "Roll No: 1",
         "Total billed Rs. 0/- Concession allowed Rs. 0/- Total received Rs. 0/- "
         "Outstanding Rs. 0/-",
         "This student has not been billed for any month yet.", "PARENT / GUARDIAN ACCOUNTANT"}));
    EXPECT_FALSE(text.contains("Date Particulars"));
    EXPECT_FALSE(text.contains("Total for the whole period"));
    EXPECT_FALSE(text.contains("ADVANCE PAID"));
}

TEST_F(LedgerPrintServiceTest, ALongLedgerRunsOnWithFootersAndNoBandAloneAtAPageFoot) {
    for (int month = 6; month <= 12; ++month) {
        desk.bill(2025, month);
    }
    for (int month = 1; month <= 3; ++month) {
        desk.bill(2026, month);
    }
    for (const PrintPageSize size : PrintPageSize::values()) {
        SCOPED_TRACE(size.dbValue().toStdString());
        const PdfDocument document = service().document(desk.ali, size);
        QList<PdfPlacedText> placed;
        EXPECT_EQ(PrintChecks::cutOff(document, &placed), QStringList());
        const QByteArray pdf = document.toPdf();
        ASSERT_GE(PdfTools::pageCount(pdf), 2);
        EXPECT_TRUE(PrintChecks::numberedPages(pdf));
        // The table head is printed once, above the first month.
        EXPECT_EQ(PdfTools::rawText(pdf).count("Date Particulars Charge Received Balance"), 1);
        EXPECT_EQ(PdfTools::rawText(pdf).count("Closing balance"), 12);
        // Every month band has at least its first entry under it on its page.
        for (int index = 0; index < placed.size(); ++index) {
            if (!placed[index].text.startsWith("Closing balance")) {
                continue;
            }
            ASSERT_LT(index + 1, placed.size());
            EXPECT_EQ(placed[index + 1].page, placed[index].page)
                << placed[index].text.toStdString();
        }
    }
}

// A father's name typed at any length pushes the table head down the first page until the first
// month's band and entry no longer fit under it: the head then goes over with them rather than
// stand alone at the foot of the page.
TEST_F(LedgerPrintServiceTest, TheTableHeadGoesOverToTheNextPageWithTheFirstMonth) {
    const QString head = QStringLiteral("Date Particulars Charge Received Balance");
    const QString firstBand = QStringLiteral("April 2025 | Challan QV-2504-0001");
    QSet<int> headPages;
    for (int words = 205; words <= 245; words += 3) {
        SCOPED_TRACE(words);
        desk.database().execute(QStringLiteral("UPDATE students SET father_name = ? WHERE id = ?;"),
                                longNote(words), desk.ali);
        const QByteArray pdf = service().build(desk.ali, PrintPageSize::a5);
        int headPage = 0;
        int bandPage = 0;
        for (int page = 1; page <= PdfTools::pageCount(pdf); ++page) {
            const QString text = PdfTools::rawText(pdf, page);
            headPage = text.contains(head) ? page : headPage;
            bandPage = text.contains(firstBand) ? page : bandPage;
        }
        ASSERT_NE(headPage, 0);
        EXPECT_EQ(bandPage, headPage);
        headPages.insert(headPage);
    }
    // The names run from one that leaves the head and the first month room on the first page to
    // one that leaves them none.
    EXPECT_EQ(headPages, QSet<int>({1, 2}));
}

// A reason of thousands of characters, typed where no box limits it, makes its entry taller
// than a page: the entry goes on over the next pages, and every entry, total and block after it
// is printed, on every paper, with footers that count the pages truly.
TEST_F(LedgerPrintServiceTest, AnEntryTallerThanAPageGoesOnAndLosesNothingAfterIt) {
    desk.challanStore->addCharge(NewCharge{.challanId = desk.may(desk.ali).id,
                                           .description = QStringLiteral("Trip"),
                                           .amount = Money::fromRupees(800),
                                           .reason = longNote(1600)});
    for (const PrintPageSize size : {PrintPageSize::a4, PrintPageSize::a5}) {
        SCOPED_TRACE(size.dbValue().toStdString());
        QByteArray pdf;
        EXPECT_TRUE(PrintChecks::printsWholeOverPages(
            service().document(desk.ali, size), 1600,
            {"Trip added", "w0001", "w1600", "Total for the whole period", "ADVANCE PAID",
             "15/05/2025 R-2505-0001 Cheque", "PARENT / GUARDIAN ACCOUNTANT"},
            pdf));
        EXPECT_TRUE(PrintChecks::numberedPages(pdf));
    }
}

TEST_F(LedgerPrintServiceTest, AStudentThatIsGoneSaysSo) {
    try {
        service().build(999999, PrintPageSize::a4);
        FAIL() << "no exception";
    } catch (const ChallanPrintException& failure) {
        EXPECT_EQ(failure.message(), "This student no longer exists.");
    }
}

}  // namespace
}  // namespace nivora::testing
