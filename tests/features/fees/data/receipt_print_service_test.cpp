/*
 * Tests that ReceiptPrintService turns a recorded receipt number into a PDF whose title, page
 * width, image count and extracted text match what the PrintDesk fixture recorded. Each test
 * builds a fresh service over the desk's challan store, reads the PDF back through poppler tools,
 * and uses failure() to capture the ChallanPrintException message when a build is refused.
 */
#include "features/fees/data/receipt_print_service.h"

#include "core/printing/print_page_size.h"
#include "features/fees/domain/challan_print_exception.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"
#include "support/print_desk.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace nivora::testing {
namespace {

class ReceiptPrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every assertion reads the PDF through these tools, so a test is skipped rather than
        // failed where they are missing.
        if (!PdfTools::available()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdfimages) are not installed";
        }
    }

    // With the defaults the desk's profile and logo are used; passing false turns challanShowLogo
    // off, which is why the bare-school test expects no image object.
    ReceiptPrintService service(const SchoolProfile& profile = PrintDesk::profile(),
                                bool showLogo = true) {
        return ReceiptPrintService(desk.challanStore,
                                   AppSettings().copyWith({.challanShowLogo = showLogo}), profile,
                                   PrintDesk::logo());
    }

    // The message the build of `receiptNo` fails with.
    QString failure(const QString& receiptNo) {
        try {
            service().build(receiptNo, PrintPageSize::a5);
        } catch (const ChallanPrintException& failed) {
            return failed.message();
        }
        // An empty string means the build succeeded, so comparing it against an expected message
        // fails with a visible difference.
        return QString();
    }

    // gtest makes a new fixture for each test, so receipts recorded in one test never reach
    // another.
    PrintDesk desk;
};

TEST_F(ReceiptPrintServiceTest, OneStudentsReceiptReadsAsRecorded) {
    const QByteArray pdf = service().build(desk.aliReceipt, PrintPageSize::a5);

    EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
    EXPECT_TRUE(PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Receipt R-2505-0001")));
    // 419.53 points is the 148 mm width of A5 (148 / 25.4 × 72).
    EXPECT_NEAR(PdfTools::pageSize(pdf, 1).width(), 419.53, 0.5);
    // The single image is the desk's logo, since the default service shows it.
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 1);
    // The whole text is compared, so order matters; the total is 2,000 + 300 + 60 + 1,000 held as
    // advance = 3,360.
    const QString text = PdfTools::rawText(pdf);
    // The discount given with it and the school's address are not on it.
    EXPECT_EQ(text,
              "Green Valley School Office: 042-1234567 Principal: 0300-1234567 PAYMENT RECEIPT "
              "Receipt #: R-2505-0001 Date: 15/05/2025 Student: Ali Raza "
              "Father: Father of Ali Raza GR No: 101 Class: One - A Method: Cheque "
              "Reference: CHQ-77 Month Charge settled Amount May 25 Tuition Fee Rs. 2,000/- "
              "May 25 Computer Fee Rs. 300/- May 25 Late fee Rs. 60/- "
              "- Held as advance for coming months Rs. 1,000/- Total received Rs. 3,360/- "
              "Still outstanding Rs. 7,300/- "
              "Amount in Words: Rupees Three Thousand Three Hundred Sixty Only CASHIER");
}

TEST_F(ReceiptPrintServiceTest, FamilyReceiptNamesTheChildrenOnEveryLine) {
    const QString text = PdfTools::rawText(service().build(desk.ahmedReceiptNo, PrintPageSize::a5));
    // Here the total is 2,000 + 1,200 + 500 held as advance = 3,700.
    EXPECT_TRUE(PrintChecks::inOrder(
        text, {"Receipt #: R-2505-0002", "Date: 08/05/2025", "Family: Ahmed",
               "Children: Bilal Ahmed, Hina Ahmed", "Paid for: 2 children", "Method: Cash",
               "Reference: -", "May 25 Bilal Ahmed: Tuition Fee Rs. 2,000/-",
               "May 25 Hina Ahmed: Exam Fee Rs. 1,200/-",
               "- Held as advance for coming months Rs. 500/-", "Total received Rs. 3,700/-",
               "Amount in Words: Rupees Three Thousand Seven Hundred Only"}));
    // A family receipt names children instead of one student, so no GR number is printed.
    EXPECT_FALSE(text.contains("GR No"));
}

TEST_F(ReceiptPrintServiceTest, AnAdvanceAloneUnderASchoolWithoutNameOrPhones) {
    desk.advance(desk.sara, rupees(750), QDate(2025, 5, 12), QStringLiteral("R-ADV-1"));
    // A default-constructed profile has no name, and the receipt falls back to the "School Name"
    // heading.
    SchoolProfile bare;
    const QByteArray pdf = service(bare, false).build(QStringLiteral("R-ADV-1"), PrintPageSize::a5);

    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 0);
    EXPECT_TRUE(PrintChecks::inOrder(
        PdfTools::rawText(pdf),
        {"School Name PAYMENT RECEIPT", "Student: Sara Khan", "Reference: -",
         "Month Charge settled Amount - Held as advance for coming months Rs. 750/- "
         "Total received Rs. 750/-"}));
}

TEST_F(ReceiptPrintServiceTest, ANumberWithoutPaymentOrAdvanceHasNothingToPrint) {
    ReceiptRequest discountOnly = FeeDesk::request(desk.bilal);
    discountOnly.waivers = {{desk.line(desk.bilal, QStringLiteral("Sports Fee")), rupees(100)}};
    // The waiver alone still yields a receipt number, but with no payment or advance behind it the
    // print reports it as nonexistent, exactly like an unknown number.
    const QString discountNo = desk.record(discountOnly);

    EXPECT_EQ(failure(discountNo), "Receipt " + discountNo + " no longer exists.");
    EXPECT_EQ(failure(QStringLiteral("R-9999")), "Receipt R-9999 no longer exists.");
}

TEST_F(ReceiptPrintServiceTest, EveryPaperSizeLaysOutWithNothingCutOff) {
    // Every page size is checked against both a single-student and a family receipt, and any
    // cut-off text is listed with the size and number.
    for (const PrintPageSize size : PrintPageSize::values()) {
        for (const QString& number : {desk.aliReceipt, desk.ahmedReceiptNo}) {
            EXPECT_EQ(PrintChecks::cutOff(service().document(number, size)), QStringList())
                << size.dbValue().toStdString() << " " << number.toStdString();
        }
    }
}

}  // namespace
}  // namespace nivora::testing
