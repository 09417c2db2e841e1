/*
 * Tests ChallanPrintService, which turns a stored challan into a PDF, or into a laid-out document,
 * for a chosen page size under the print settings of AppSettings. everythingOn() and
 * everythingOff() set every optional block one way or the other, and service() builds a printer
 * from the desk's challan and plan stores, the school profile and the logo. The PDF tests are
 * skipped unless the poppler tools are installed; they read back pages, text, images and the
 * placed text runs through PdfTools and PrintChecks. The static rules at the end, for copies,
 * month labels, ordinals, the history and the note, are checked with no database.
 */
#include "features/fees/data/challan_print_service.h"

#include "core/printing/print_page_size.h"
#include "features/fees/domain/challan_print_exception.h"
#include "features/fees/domain/new_charge.h"
#include "support/long_note.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"
#include "support/print_desk.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace nivora::testing {
namespace {

// Every optional block on: four copies, the charge status, the history, the payments, the
// plan, the signatures, the logo, and a late fee in the note.
AppSettings everythingOn() {
    // A fine of Rs. 50 with the late fee switched on is what makes the note add its fine sentence.
    return AppSettings().copyWith({.challanShowLogo = true,
                                   .challanShowChargeStatus = true,
                                   .challanShowHistory = true,
                                   .challanShowPayments = true,
                                   .challanShowPlan = true,
                                   .challanShowSignatures = true,
                                   .challanCopies = 4,
                                   .fineEnabled = true,
                                   .fineAmount = rupees(50)});
}

// The footer note is padded, so the printed text shows it trimmed; one copy means no copy caption.
AppSettings everythingOff() {
    return AppSettings().copyWith({.challanShowLogo = false,
                                   .challanShowChargeStatus = false,
                                   .challanShowHistory = false,
                                   .challanShowPayments = false,
                                   .challanShowPlan = false,
                                   .challanShowSignatures = false,
                                   .challanFooterNote = QStringLiteral("  Pay at the bank only.  "),
                                   .challanCopies = 1});
}

class ChallanPrintServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PdfTools::available()) {
            // GTEST_SKIP() in SetUp() skips only the fixture's tests; the ChallanPrintRulesTest
            // tests need no PDF tools and still run.
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdfimages) are not installed";
        }
    }

    ChallanPrintService service(const AppSettings& settings) {
        return ChallanPrintService(desk.challanStore, settings, desk.planStore,
                                   PrintDesk::profile(), PrintDesk::logo());
    }

    PrintDesk desk;
};

TEST_F(ChallanPrintServiceTest, EveryBlockOnPrintsEachCopyInFullAndInOrder) {
    const qint64 challanId = desk.may(desk.ali).id;
    // Built on A4 with four copies, so four pages are expected, one copy each.
    const QByteArray pdf = service(everythingOn()).build(challanId, PrintPageSize::a4);

    EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
    EXPECT_TRUE(PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Challan QV-2505-0001")));
    ASSERT_EQ(PdfTools::pageCount(pdf), 4);
    // The logo is one picture however many copies show it.
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 1);
    // The captions follow the page order, so page n must carry caption n-1.
    const QStringList captions{"Parent Copy", "School Copy", "Bank Copy", "Office Copy"};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const QString text = PdfTools::rawText(pdf, page);
        // Every copy must hold the whole challan, each block in this order, not a shortened
        // repeat.
        EXPECT_TRUE(PrintChecks::inOrder(
            text,
            {"Green Valley School",
             "12 Canal Road, Lahore Office: 042-1234567 Principal: 0300-1234567",
             captions[page - 1],
             "Reg. Number (GR): 101",
             "Receipt #: QV-2505-0001",
             "Date: 01/05/2025",
             "Student Name: Ali Raza",
             "Father Name: Father of Ali Raza",
             "Due Date: 10/05/2025",
             "Class: One - A",
             "Roll #: 2",
             "Month: May 2025",
             "Arrears: Rs. 0/-",
             "Concession: Rs. 240/-",
             "Balance: Rs. 1,000/-",
             "Fee Description Amount Paid Due",
             "Tuition Fee Rs. 2,000/- Rs. 2,000/- Rs. 0/-",
             "Computer Fee Rs. 500/- Rs. 300/- Rs. 200/-",
             "Exam Fee Rs. 800/- Rs. 0/- Rs. 800/-",
             "Late fee Rs. 60/- Rs. 60/- Rs. 0/-",
             "Gross Amount Rs. 3,600/-",
             "Less Concessions Rs. 240/-",
             "Total Fee Receipt Rs. 3,360/-",
             "Total Outstanding Rs. 7,300/-",
             "Amount in Words: Rupees Three Thousand Three Hundred Sixty Only",
             "Month Fee Billed Paid Due Paid in",
             "Apr 25 TF, CF, AF, SF 7,800 1,500 6,300 Apr 25",
             "May 25 TF, CF, EF, LF 3,360 2,360 1,000 May 25",
             "Payment received Entered on Receipt # Method Amount",
             "20/04/2025 - R-2504-0001 Cash Rs. 1,500/-",
             "15/05/2025 15/05/2025 R-2505-0001 Cheque Rs. 2,360/-",
             "Instalment Due by Amount Status",
             "1 of 3 20/05/2025 Rs. 334/- Upcoming",
             "2 of 3 20/06/2025 Rs. 333/- Upcoming",
             "3 of 3 20/07/2025 Rs. 333/- Upcoming",
             "OFFICER CASHIER",
             "NOTE: The last date for fee deposit is the 10th of each month. A fine of Rs. 50/- "
             "is charged once after the due date."}));
    }

    // The charges and the history share the row 6 : 5 after a 10 pt space, their columns
    // fixed shares of that width; the printed challan's history row is bold.
    QList<PdfPlacedText> placed;
    // cutOff() returns the text runs that do not fit and fills placed with where each run landed.
    EXPECT_EQ(PrintChecks::cutOff(service(everythingOn()).document(challanId, PrintPageSize::a4),
                                  &placed),
              QStringList());
    // A4 is 595.2756 pt wide; less 60 for the two 30 pt sides and the 10 pt gap leaves 525.2756,
    // of which the charges take 6/11, about 286.51 pt.
    const qreal left = (595.2756 - 60 - 10) * 6 / 11;
    // "Due" is right-aligned 5 pt inside the charges' right edge: 30 + 286.51 - 5, about 311.51.
    EXPECT_NEAR(PrintChecks::runs(placed, "Due", 1).first().box.right(), 30 + left - 5, 0.05);
    // The history's width is 525.2756 - 286.51, about 238.76; its first five columns take 8.3 of
    // its 11 shares, about 180.16, so "Paid in" starts about 30 + 286.51 + 10 + 180.16 + 5, or
    // 511.68.
    EXPECT_NEAR(PrintChecks::runs(placed, "Paid in", 1).first().box.left(),
                30 + left + 10 + (595.2756 - 70 - left) * (1.8 + 1.7 + 1.6 + 1.6 + 1.6) / 11 + 5,
                0.05);
    // "3,360" is the printed May challan's row in the history, so it is bold; April's "7,800" is
    // not.
    EXPECT_TRUE(PrintChecks::runs(placed, "3,360", 1).first().style.bold);
    EXPECT_FALSE(PrintChecks::runs(placed, "7,800", 1).first().style.bold);
    EXPECT_EQ(PrintChecks::runs(placed, "Green Valley School", 1).first().style.size, 20);
}

TEST_F(ChallanPrintServiceTest, EveryBlockOffLeavesTheChargesAcrossThePageAndTheSchoolsNote) {
    const qint64 challanId = desk.may(desk.ali).id;
    const QByteArray pdf = service(everythingOff()).build(challanId, PrintPageSize::a4);

    EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
    // With one copy the document is a single page, and with the logo off no image is embedded.
    ASSERT_EQ(PdfTools::pageCount(pdf), 1);
    EXPECT_EQ(PdfTools::imageObjectCount(pdf), 0);
    const QString text = PdfTools::rawText(pdf);
    EXPECT_TRUE(PrintChecks::inOrder(
        text, {"Green Valley School", "Reg. Number (GR): 101", "Balance: Rs. 1,000/-",
               "Fee Description Amount", "Tuition Fee Rs. 2,000/-", "Computer Fee Rs. 500/-",
               "Exam Fee Rs. 800/-", "Late fee Rs. 60/-", "Gross Amount Rs. 3,600/-",
               "Total Outstanding Rs. 7,300/-", "Amount in Words:"}));
    // The trimmed school note replaces the built-in NOTE and is the last text on the page.
    EXPECT_TRUE(text.endsWith("Sixty Only Pay at the bank only.")) << text.toStdString();
    for (const char* absent : {"Parent Copy", "Paid Due", "Paid in", "Payment received",
                               "Instalment", "OFFICER", "CASHIER", "NOTE:"}) {
        EXPECT_FALSE(text.contains(absent)) << absent;
    }
    // Without the history the two columns share the whole width 5 : 2.5.
    QList<PdfPlacedText> placed;
    EXPECT_EQ(PrintChecks::cutOff(service(everythingOff()).document(challanId, PrintPageSize::a4),
                                  &placed),
              QStringList());
    // Alone on the row, the charges reach 30 pt from the right edge, so "Amount" ends 5 pt inside:
    // 595.2756 - 35.
    EXPECT_NEAR(PrintChecks::runs(placed, "Amount").first().box.right(), 595.2756 - 30 - 5, 0.05);
}

TEST_F(ChallanPrintServiceTest, A5IsTheCompactFormAndLetterTheFullOneWithNothingCutOff) {
    // Five more part payments of April, so the compact form has more than it keeps.
    for (int day = 21; day <= 25; ++day) {
        // These five payments give April seven in all, with the R-2504-0001 and R-2505-0001
        // receipts.
        desk.pay(desk.challanOf(desk.ali, 2025, 4).id, rupees(100), QDate(2025, 4, day),
                 QStringLiteral("R-T%1").arg(day));
    }
    const qint64 challanId = desk.may(desk.ali).id;
    const ChallanPrintService printer = service(everythingOn());

    struct Case {
        PrintPageSize size;
        QSizeF paper;
        qreal nameSize;
        bool keepsFirstPayments;
    };
    // A5 is the compact form with a 15 pt school name; letter keeps the full form and the 20 pt
    // name.
    for (const Case& sized : {Case{PrintPageSize::a5, {419.53, 595.28}, 15, false},
                              Case{PrintPageSize::letter, {612, 792}, 20, true}}) {
        SCOPED_TRACE(sized.size.dbValue().toStdString());
        const QByteArray pdf = printer.build(challanId, sized.size);
        EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
        ASSERT_EQ(PdfTools::pageCount(pdf), 4);
        EXPECT_NEAR(PdfTools::pageSize(pdf, 4).width(), sized.paper.width(), 0.5);
        EXPECT_NEAR(PdfTools::pageSize(pdf, 4).height(), sized.paper.height(), 0.5);
        const QString text = PdfTools::rawText(pdf, 1);
        // The last four payments when compact, all (up to eight) otherwise, oldest first.
        EXPECT_EQ(text.contains("R-2504-0001"), sized.keepsFirstPayments);
        EXPECT_EQ(text.contains("R-T22"), sized.keepsFirstPayments);
        EXPECT_TRUE(PrintChecks::inOrder(
            text, {"Payment received", "R-T23", "R-T24", "R-T25", "R-2505-0001", "Instalment"}));

        QList<PdfPlacedText> placed;
        EXPECT_EQ(PrintChecks::cutOff(printer.document(challanId, sized.size), &placed),
                  QStringList());
        EXPECT_EQ(PrintChecks::runs(placed, "Green Valley School", 1).first().style.size,
                  sized.nameSize);
    }
}

TEST_F(ChallanPrintServiceTest, MissingParticularsPrintDashesAndTheFirstMonthHasAHistoryOfOne) {
    // One copy is enough here; the particulars do not depend on the copy.
    const ChallanPrintService printer = service(everythingOn().copyWith({.challanCopies = 1}));

    const QString hina =
        PdfTools::rawText(printer.build(desk.may(desk.hina).id, PrintPageSize::a4));
    // Hina has no roll number, so the field prints a dash rather than being left out.
    EXPECT_TRUE(hina.contains("Roll #: -"));

    const QString april =
        PdfTools::rawText(printer.build(desk.challanOf(desk.ali, 2025, 4).id, PrintPageSize::a4));
    // April is the session's first challan, so it has no concession, a history of one row and no
    // May row.
    EXPECT_TRUE(PrintChecks::inOrder(
        april, {"Concession: -", "Less Concessions Rs. 0/-", "Month Fee Billed Paid Due Paid in",
                "Apr 25 TF, CF, AF, SF 7,800 1,500 6,300 Apr 25", "Payment received"}));
    EXPECT_FALSE(april.contains("May 25"));
}

// An extra charge described at thousands of characters makes the charges, beside the
// history, taller than a page: they go on over the next pages, and the totals, the payments,
// the plan and the note after them are all printed.
TEST_F(ChallanPrintServiceTest, ChargesTallerThanAPageGoOnAndTheTotalsAfterThemArePrinted) {
    const qint64 challanId = desk.may(desk.ali).id;
    // The charge's description runs to 1,500 words, numbered w0001 to w1500, so the charges run
    // over more than one page.
    desk.challanStore->addCharge(NewCharge{.challanId = challanId,
                                           .description = longNote(1500),
                                           .amount = Money::fromRupees(800)});
    const ChallanPrintService printer = service(everythingOn().copyWith({.challanCopies = 1}));
    // Checked on A4 and on the compact A5, which differ in layout.
    for (const PrintPageSize size : {PrintPageSize::a4, PrintPageSize::a5}) {
        SCOPED_TRACE(size.dbValue().toStdString());
        QByteArray pdf;
        // Every marker must appear, from the first and last word of the long charge to the note,
        // in this order.
        EXPECT_TRUE(PrintChecks::printsWholeOverPages(
            printer.document(challanId, size), 1500,
            {"Fee Description Amount Paid Due", "Tuition Fee Rs. 2,000/-", "w0001", "w1500",
             "Gross Amount", "Total Fee Receipt", "Amount in Words:", "Payment received",
             "Instalment", "OFFICER CASHIER", "NOTE:"},
            pdf));
    }
}

TEST_F(ChallanPrintServiceTest, AChallanThatIsGoneSaysSoAndMakesNoDocument) {
    try {
        // 999999 is an id no challan has, so build() must throw before making any document.
        service(AppSettings()).build(999999, PrintPageSize::a4);
        FAIL() << "no exception";
    } catch (const ChallanPrintException& failure) {
        EXPECT_EQ(failure.message(), "This challan no longer exists.");
    }
}

TEST(ChallanPrintRulesTest, CopiesAreOneToFourWithCaptionsOnlyForSeveral) {
    struct Case {
        int setting;
        QStringList captions;
    };
    // Setting 0 prints like 1: a single copy with an empty caption; setting 7 is held to four
    // captioned copies.
    for (const Case& copies :
         {Case{0, {""}}, Case{1, {""}}, Case{2, {"Parent Copy", "School Copy"}},
          Case{3, {"Parent Copy", "School Copy", "Bank Copy"}},
          Case{7, {"Parent Copy", "School Copy", "Bank Copy", "Office Copy"}}}) {
        EXPECT_EQ(ChallanPrintService::copyLabels(copies.setting), copies.captions)
            << copies.setting;
    }
}

TEST(ChallanPrintRulesTest, MonthLabelsAndOrdinals) {
    EXPECT_EQ(ChallanPrintService::shortMonth(QDate(2025, 3, 1)), "Mar 25");
    // The year is its last two digits without a leading zero, so 2005 gives "Mar 5".
    EXPECT_EQ(ChallanPrintService::shortMonth(2005, 3), "Mar 5");
    EXPECT_EQ(ChallanPrintService::paidInLabel({}), "");
    // Months of one year share a single year at the end; months across two years each carry their
    // own.
    EXPECT_EQ(ChallanPrintService::paidInLabel({QDate(2025, 1, 1), QDate(2025, 2, 1)}),
              "Jan, Feb 25");
    EXPECT_EQ(ChallanPrintService::paidInLabel({QDate(2024, 12, 1), QDate(2025, 1, 1)}),
              "Dec 24, Jan 25");

    // 11, 12, 13 and 111 take "th" though they end in 1, 2 or 3; 101 takes "st".
    const QList<std::pair<int, QString>> ordinals{
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},     {4, "4th"},    {10, "10th"},
        {11, "11th"}, {12, "12th"}, {13, "13th"},   {21, "21st"},  {22, "22nd"},
        {23, "23rd"}, {28, "28th"}, {111, "111th"}, {101, "101st"}};
    for (const auto& [number, expected] : ordinals) {
        EXPECT_EQ(ChallanPrintService::ordinal(number), expected);
    }
}

TEST(ChallanPrintRulesTest, HistoryKeepsTheSessionUpToThePrintedMonthEarliestFirst) {
    auto challan = [](qint64 id, qint64 session, int year, int month) {
        return Challan{.id = id, .sessionId = session, .periodYear = year, .periodMonth = month};
    };
    // The printed challan is June 2025 in session 7.
    const Challan printed = challan(3, 7, 2025, 6);
    const QList<Challan> all{challan(1, 6, 2025, 3), challan(4, 7, 2025, 7), challan(5, 7, 2025, 5),
                             printed, challan(2, 7, 2025, 4)};
    QList<qint64> ids;
    for (const Challan& kept : ChallanPrintService::sessionHistory(printed, all)) {
        ids.append(kept.id);
    }
    // Id 1 is from session 6 and id 4 comes after June, so only April, May and June remain,
    // earliest first.
    EXPECT_EQ(ids, (QList<qint64>{2, 5, 3}));
}

TEST(ChallanPrintRulesTest, TheNoteSaysWhatTheLateFeeIs) {
    struct Case {
        AppSettings::Changes settings;
        QString note;
    };
    const QString tenth = "NOTE: The last date for fee deposit is the 10th of each month.";
    // The due day sets the ordinal in the note; a fine sentence is added only when the late fee is
    // on and has an amount; a blank footer note falls back to the built-in text, and any other is
    // printed trimmed.
    const QList<Case> cases{
        {{}, tenth},
        {{.challanDueDay = 21, .fineEnabled = true, .fineAmount = rupees(50)},
         "NOTE: The last date for fee deposit is the 21st of each month. A fine of Rs. 50/- is "
         "charged once after the due date."},
        // A late fee switched on without an amount charges nothing, so the note promises none.
        {{.fineEnabled = true, .fineAmount = Money()}, tenth},
        {{.fineEnabled = false, .fineAmount = rupees(50)}, tenth},
        {{.challanFooterNote = QStringLiteral("   ")}, tenth},
        {{.challanFooterNote = QStringLiteral(" Pay by the 5th. ")}, "Pay by the 5th."},
    };
    for (const Case& note : cases) {
        // note() is read with no stores and an empty profile, so the note depends only on the
        // settings.
        const ChallanPrintService printer(nullptr, AppSettings().copyWith(note.settings), nullptr,
                                          SchoolProfile(), std::nullopt);
        EXPECT_EQ(printer.note(), note.note);
    }
}

}  // namespace
}  // namespace nivora::testing
