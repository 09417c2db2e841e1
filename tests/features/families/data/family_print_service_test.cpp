/*
 * Tests FamilyPrintService, which turns a family's challans into a one-page family fee sheet with
 * an office copy, and into a statement of every child's months over a range, as PDF bytes or as a
 * PdfDocument. The fixture opens a family desk with two families billed for the fixture's May and
 * takes the service from it. Output is read back through poppler's text and info tools, so the
 * suite skips when those tools are missing. Each sheet row gives charges less discount, less paid,
 * plus earlier dues, and children off the roll appear only while they owe. An unknown family id is
 * passed over when printing many; for a single family it gives an error or an empty optional.
 */
#include "features/families/data/family_print_service.h"

#include "core/database/database.h"
#include "features/fees/domain/challan_print_exception.h"
#include "support/family_desk.h"
#include "support/long_note.h"
#include "support/pdf_tools.h"
#include "support/print_checks.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace nivora::testing {
namespace {

// The family desk's May 2025 (see FamilyDesk), read on 15 May 2025:
//   Raza family  Ali   QV-2505-0001 gross 3,600 (late fee 100 in it), discount 240, paid 2,360,
//                      April still owing 6,300
//                Sara  QV-2505-0002 gross 8,500, discount 200, nothing paid (admitted in
//                      May, so never billed for April)
//                Zara  never billed (her class is charged nothing)
//   Ahmed        Bilal QV-2505-0003, Hina QV-2505-0004
class FamilyPrintServiceTest : public ::testing::Test {
protected:
    // Every test here parses its output with poppler utilities; without them each test is skipped,
    // not failed.
    void SetUp() override {
        if (!PdfTools::available()) {
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdfimages) are not installed";
        }
    }

    // Writes the status straight to the row; the service reads it the next time it builds.
    void setStatus(qint64 studentId, const QString& status) {
        desk.database().execute(QStringLiteral("UPDATE students SET status = ? WHERE id = ?;"),
                                status, studentId);
    }

    // A family of Omar alone: inactive and never billed.
    qint64 farooqFamily() {
        // The family holds only the inactive, never-billed student, so it has nothing in any
        // month.
        return desk.families.create(Family{.name = QStringLiteral("Farooq family")}, {desk.omar});
    }

    // Returns the ChallanPrintException message, or a marker when build throws nothing, so the
    // comparison fails; other exceptions pass through.
    QString failure(const std::function<void()>& build) {
        try {
            build();
        } catch (const ChallanPrintException& error) {
            return error.message();
        }
        return QStringLiteral("no failure");
    }

    FamilyDesk desk;
    // Initialised from desk, which is declared before it and so already exists.
    std::unique_ptr<FamilyPrintService> service = desk.printService();
    // A mid-month day: the challans chosen are those of the month it falls in, while the
    // printed-on date comes from the desk clock, not from this value.
    const QDate may{2025, 5, 17};
};

TEST_F(FamilyPrintServiceTest, AFamilySheetReadsChildByChildDownToTheOfficeCopy) {
    const QByteArray pdf = service->buildChallan(desk.razaFamily, may, PrintPageSize::a4);

    EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
    EXPECT_TRUE(
        PdfTools::info(pdf).contains(QRegularExpression("Title:\\s+Family challans May 2025\n")));
    ASSERT_EQ(PdfTools::pageCount(pdf), 1);
    const QString text = PdfTools::rawText(pdf);
    // Worked first row: charges 3,600 less discount 240 gives 3,360 this month; less 2,360 paid
    // plus 6,300 earlier dues gives 7,300 payable. The second row is 8,500 less 200, so 8,300 with
    // nothing paid or owed. The unbilled child adds 0, so the family pays 7,300 + 8,300 = 15,600,
    // which is also spelled out in words.
    EXPECT_TRUE(PrintChecks::inOrder(
        text,
        {"Green Valley School 12 Canal Road, Lahore Office: 042-1234567 Principal: 0300-1234567 "
         "FAMILY FEE CHALLAN",
         "Family: Raza family Guardian: Raza Khan Month: May 2025 Phone: 0300-1234567 "
         "Printed on: 15/05/2025 Due date: 10/05/2025",
         "# Child Challan Charges Discount This month Paid Earlier dues Payable",
         "1 Ali Raza One - A | GR 101 QV-2505-0001 Rs. 3,600/- Rs. 240/- Rs. 3,360/- "
         "Rs. 2,360/- Rs. 6,300/- Rs. 7,300/-",
         "2 Sara Khan One - A | GR 102 QV-2505-0002 Rs. 8,500/- Rs. 200/- Rs. 8,300/- - - "
         "Rs. 8,300/-",
         "3 Zara Malik Three - A | GR 106 Not billed - - - - - Rs. 0/-",
         "Family total Rs. 12,100/- Rs. 440/- Rs. 11,660/- Rs. 2,360/- Rs. 6,300/- Rs. 15,600/-",
         "Amount in Words: Rupees Fifteen Thousand Six Hundred Only", "CHARGES THIS MONTH",
         "Ali Raza: Tuition Fee Rs. 2,000/-; Computer Fee Rs. 500/-; Exam Fee Rs. 1,000/- less "
         "Rs. 200/-; Late fee Rs. 100/- less Rs. 40/-",
         "Sara Khan: Tuition Fee Rs. 2,000/- less Rs. 200/-; Computer Fee Rs. 500/-; "
         "Admission Fee Rs. 5,000/-; Exam Fee Rs. 1,000/-",
         "Each child's own challan can still be paid on its own. Paying this sheet settles "
         "every child listed.",
         "PARENT / GUARDIAN ACCOUNTANT", "cut here", "OFFICE COPY",
         "Raza family | May 2025 | 3 children", "QV-2505-0001, QV-2505-0002",
         "Payable Rs. 15,600/-", "Received by ____________"}));
    // Zara has no charges of her own to list.
    EXPECT_FALSE(text.contains("Zara Malik:"));

    QList<PdfPlacedText> placed;
    // challansDocument is the same layout before rendering; toPdf fills placed with each run of
    // text and its style, which the checks below use.
    service->challansDocument({desk.razaFamily}, may, PrintPageSize::a4).toPdf(&placed);
    // QList::value gives a default run when nothing matches, so a missing text fails the style
    // checks instead of crashing.
    const PdfPlacedText name = PrintChecks::runs(placed, "Ali Raza: ").value(0);
    EXPECT_TRUE(name.style.bold);
    EXPECT_EQ(name.style.size, 7.5);
    EXPECT_FALSE(PrintChecks::runs(placed, "QV-2505-0001, QV-2505-0002").value(0).style.bold);
    EXPECT_EQ(PrintChecks::runs(placed, "cut here").value(0).style.color, QColor(0x75, 0x75, 0x75));
    EXPECT_EQ(PrintChecks::runs(placed, "OFFICE COPY").value(0).style.letterSpacing, 1);
}

TEST_F(FamilyPrintServiceTest, TheMonthsSheetsComeOneFamilyToAPageInTheOrderGiven) {
    // By name without regard to case: "ahmed" before "Raza family".
    desk.database().execute(QStringLiteral("UPDATE families SET name = 'ahmed' WHERE id = ?;"),
                            desk.ahmedFamily);
    // Ordered by family name, ignoring case; a month with no challans gives an empty list.
    const QList<qint64> billed = service->familiesBilledIn(may);
    EXPECT_EQ(billed, QList<qint64>({desk.ahmedFamily, desk.razaFamily}));
    EXPECT_EQ(service->familiesBilledIn(QDate(2025, 3, 1)), QList<qint64>());

    // One page per family, in the order of the list passed.
    const QByteArray pdf = service->buildChallans(billed, may, PrintPageSize::a4);
    ASSERT_EQ(PdfTools::pageCount(pdf), 2);
    EXPECT_TRUE(
        PrintChecks::inOrder(PdfTools::rawText(pdf, 1),
                             {"Family: ahmed", "Bilal Ahmed", "Hina Ahmed",
                              "ahmed | May 2025 | 2 children", "QV-2505-0003, QV-2505-0004"}));
    EXPECT_FALSE(PdfTools::rawText(pdf, 1).contains("Raza"));
    EXPECT_TRUE(PdfTools::rawText(pdf, 2).contains("Family: Raza family"));

    // A family gone since the list was read is passed over without a word.
    const QByteArray reversed =
        service->buildChallans({desk.razaFamily, 999999, desk.ahmedFamily}, may, PrintPageSize::a4);
    ASSERT_EQ(PdfTools::pageCount(reversed), 2);
    EXPECT_TRUE(PdfTools::rawText(reversed, 1).contains("Family: Raza family"));
    EXPECT_TRUE(PdfTools::rawText(reversed, 2).contains("Family: ahmed"));
}

TEST_F(FamilyPrintServiceTest, AChildOffTheRollIsListedOnlyWhileItOwes) {
    // Two children are marked as left: one still owes its May challan, the other never owed
    // anything.
    setStatus(desk.sara, QStringLiteral("left"));
    setStatus(desk.zara, QStringLiteral("left"));
    const QDate june(2025, 6, 1);

    // No June challans exist, yet a bill is still built, because a child who has left still owes.
    // The rows keep the active child and those who owe.
    const std::optional<FamilyBill> bill = service->billFor(desk.razaFamily, june);
    ASSERT_TRUE(bill.has_value());
    EXPECT_EQ(bill->month, june);
    ASSERT_EQ(bill->rows.size(), 2);
    EXPECT_EQ(bill->rows[1].student.fullName(), "Sara Khan");
    EXPECT_FALSE(bill->rows[1].challan.has_value());
    // Earlier dues carry the whole unpaid May, 8,300. The first child carries 6,300 from April
    // plus 1,000 left of May, 7,300, so together 15,600.
    EXPECT_EQ(bill->rows[1].earlier, rupees(8300));
    EXPECT_EQ(bill->payable(), rupees(15600));

    const QString text =
        PdfTools::rawText(service->buildChallan(desk.razaFamily, june, PrintPageSize::a4));
    EXPECT_TRUE(PrintChecks::inOrder(
        text, {"Month: June 2025", "Due date: -",
               "1 Ali Raza One - A | GR 101 Not billed - - - - Rs. 7,300/- Rs. 7,300/-",
               "2 Sara Khan One - A | GR 102 Not billed - - - - Rs. 8,300/- Rs. 8,300/-",
               "Family total Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/- Rs. 15,600/- Rs. 15,600/-",
               "CHARGES THIS MONTH", "Each child's own challan",
               "Raza family | June 2025 | 2 children Payable Rs. 15,600/-"}));
    EXPECT_FALSE(text.contains("Zara"));
    // No challan this month: no line of challan numbers in the office copy.
    EXPECT_FALSE(text.contains("QV-"));
}

TEST_F(FamilyPrintServiceTest, AMonthWithoutChallansPrintsActiveChildrenOrSaysThereIsNothing) {
    // Everyone active, nobody billed in March and nothing owed from before: a sheet of zeros.
    const QString march = PdfTools::rawText(
        service->buildChallan(desk.razaFamily, QDate(2025, 3, 31), PrintPageSize::a4));
    EXPECT_TRUE(PrintChecks::inOrder(
        march, {"1 Ali Raza One - A | GR 101 Not billed - - - - - Rs. 0/-",
                "3 Zara Malik Three - A | GR 106 Not billed - - - - - Rs. 0/-",
                "Family total Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/-",
                "Amount in Words: Rupees Zero Only", "Raza family | March 2025 | 3 children"}));

    const qint64 farooq = farooqFamily();
    struct Case {
        QList<qint64> ids;
        QString message;
    };
    // The wording is singular for one id and plural otherwise, including an empty list. An unknown
    // id counts like a family with nothing.
    const QList<Case> cases{
        {{farooq}, "No child in this family has anything for May 2025."},
        {{farooq, 999999}, "No child in these families has anything for May 2025."},
        {{999999}, "No child in this family has anything for May 2025."},
        {{}, "No child in these families has anything for May 2025."},
    };
    for (const Case& nothing : cases) {
        EXPECT_EQ(failure([&] { service->buildChallans(nothing.ids, may, PrintPageSize::a4); }),
                  nothing.message);
    }
    // billFor reports an unknown family as an empty optional rather than by throwing.
    EXPECT_FALSE(service->billFor(999999, may).has_value());
}

TEST_F(FamilyPrintServiceTest, TheLatestBilledMonthIsTheLastOfAnyChild) {
    // A month is returned as its first day.
    EXPECT_EQ(service->latestBilledMonth(desk.razaFamily), QDate(2025, 5, 1));
    desk.bill(2026, 1, AppSettings(), {desk.sara});
    EXPECT_EQ(service->latestBilledMonth(desk.razaFamily), QDate(2026, 1, 1));
    // Billing an earlier month afterwards does not lower the result: it is the latest month over
    // all children, not the month billed last.
    desk.bill(2025, 12, AppSettings(), {desk.ali});
    EXPECT_EQ(service->latestBilledMonth(desk.razaFamily), QDate(2026, 1, 1));
    EXPECT_EQ(service->latestBilledMonth(desk.ahmedFamily), QDate(2025, 5, 1));
    // A family never billed has no latest month.
    EXPECT_FALSE(service->latestBilledMonth(farooqFamily()).has_value());
}

TEST_F(FamilyPrintServiceTest, AStatementShowsEachChildsMonthsAndWhatTheFamilyOwesToday) {
    // Bounds that fall inside months select those whole months, so this range covers both April
    // and May.
    const QByteArray pdf = service->buildStatement(desk.razaFamily, QDate(2025, 4, 20),
                                                   QDate(2025, 5, 2), PrintPageSize::a4);
    EXPECT_TRUE(PdfTools::qpdfAccepts(pdf));
    EXPECT_TRUE(PdfTools::info(pdf).contains(
        QRegularExpression("Title:\\s+Family statement Raza family\n")));
    ASSERT_EQ(PdfTools::pageCount(pdf), 1);
    const QString text = PdfTools::rawText(pdf);
    // Page numbering heads the text even when there is a single page.
    EXPECT_TRUE(text.startsWith("Page 1 of 1 ")) << text.toStdString();
    // Summary worked: billed 7,800 + 3,360 + 8,300 = 19,460; received 1,500 + 2,360 = 3,860;
    // balance 19,460 − 3,860 = 15,600. This equals what is owed today because the period holds
    // every unpaid challan. Discount is 240 + 200 = 440.
    EXPECT_TRUE(PrintChecks::inOrder(
        text,
        {"Green Valley School", "FAMILY STATEMENT",
         "Family: Raza family Guardian: Raza Khan Period: April 2025 to May 2025 "
         "Printed on: 15/05/2025",
         "Billed Discount allowed Received Balance for the period Owed today",
         "Rs. 19,460/- Rs. 440/- Rs. 3,860/- Rs. 15,600/- Rs. 15,600/-",
         "Ali Raza | One - A | GR 101", "Month Challan Discount Billed Received Balance",
         "April 2025 QV-2504-0001 - Rs. 7,800/- Rs. 1,500/- Rs. 6,300/-",
         "May 2025 QV-2505-0001 Rs. 240/- Rs. 3,360/- Rs. 2,360/- Rs. 1,000/-",
         "Total Rs. 240/- Rs. 11,160/- Rs. 3,860/- Rs. 7,300/-", "Sara Khan | One - A | GR 102",
         "May 2025 QV-2505-0002 Rs. 200/- Rs. 8,300/- Rs. 0/- Rs. 8,300/-",
         "Total Rs. 200/- Rs. 8,300/- Rs. 0/- Rs. 8,300/-", "PARENT / GUARDIAN ACCOUNTANT"}));
    // Zara was never billed and owes nothing.
    EXPECT_FALSE(text.contains("Zara"));
}

TEST_F(FamilyPrintServiceTest, AStatementKeepsWhatIsOwedTodayApartFromThePeriod) {
    // Sara, who has left, overpays May by 700; nothing is billed in March. Ali still owes
    // 6,300 on April and 1,000 on May.
    setStatus(desk.sara, QStringLiteral("left"));
    // Pays 9,000 on an 8,300 challan, so that child's period balance is −700.
    desk.pay(desk.may(desk.sara).id, rupees(9000), QDate(2025, 5, 14));

    // statementFor returns the figures the statement PDF is drawn from.
    const std::optional<FamilyStatement> statement =
        service->statementFor(desk.razaFamily, QDate(2025, 5, 1), QDate(2025, 5, 31));
    ASSERT_TRUE(statement.has_value());
    ASSERT_EQ(statement->children.size(), 2);
    EXPECT_EQ(statement->children[1].balance(), rupees(-700));
    // What is owed today reaches back before the period; an overpaid month lowers nobody's.
    EXPECT_EQ(statement->children[0].outstanding, rupees(7300));
    // The overpaid child's outstanding is zero, not −700; the overpayment shows only in the period
    // balance.
    EXPECT_EQ(statement->children[1].outstanding, Money());
    // printedAt is taken from the desk clock.
    EXPECT_EQ(statement->printedAt, desk.clock().now());

    // One-month period: billed 3,360 + 8,300 = 11,660 and received 2,360 + 9,000 = 11,360, so the
    // balance is 300. Owed today stays 7,300, since the −700 offsets no other child.
    EXPECT_TRUE(PrintChecks::inOrder(
        PdfTools::rawText(service->buildStatement(desk.razaFamily, QDate(2025, 5, 1),
                                                  QDate(2025, 5, 1), PrintPageSize::a4)),
        {"Period: May 2025 to May 2025",
         "Rs. 11,660/- Rs. 440/- Rs. 11,360/- Rs. 300/- Rs. 7,300/-", "Sara Khan",
         "May 2025 QV-2505-0002 Rs. 200/- Rs. 8,300/- Rs. 9,000/- -Rs. 700/-",
         "Total Rs. 200/- Rs. 8,300/- Rs. 9,000/- -Rs. 700/-"}));

    // March, and a range ending before it starts: no challan in it, only those who owe, so
    // not Sara, who has left.
    for (const auto& [first, last] : {std::pair{QDate(2025, 3, 1), QDate(2025, 3, 1)},
                                      std::pair{QDate(2025, 5, 1), QDate(2025, 4, 1)}}) {
        // Neither range holds a challan, so the period columns are all zero while owed today stays
        // 7,300. The child who owes still gets a table with its head and a zero total.
        const QString text = PdfTools::rawText(
            service->buildStatement(desk.razaFamily, first, last, PrintPageSize::a4));
        EXPECT_TRUE(PrintChecks::inOrder(
            text, {"Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/- Rs. 7,300/-", "Ali Raza | One - A | GR 101",
                   "Month Challan Discount Billed Received Balance Total Rs. 0/- Rs. 0/- "
                   "Rs. 0/- Rs. 0/-",
                   "PARENT / GUARDIAN ACCOUNTANT"}))
            << text.toStdString();
        // The child who left owes nothing after the overpayment, so she gets no table.
        EXPECT_FALSE(text.contains(QStringLiteral("Sara Khan")));
    }
}

TEST_F(FamilyPrintServiceTest, AStatementOfNobodyBilledSaysSoAndAGoneFamilyFails) {
    // A family whose only child was never billed: the guardian falls back to a dash, all totals
    // are zero, and a sentence replaces the tables.
    const QString text = PdfTools::rawText(service->buildStatement(
        farooqFamily(), QDate(2025, 4, 1), QDate(2025, 5, 1), PrintPageSize::a4));
    EXPECT_TRUE(
        PrintChecks::inOrder(text, {"FAMILY STATEMENT", "Family: Farooq family Guardian: -",
                                    "Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/- Rs. 0/-",
                                    "None of this family's children was billed in this period.",
                                    "PARENT / GUARDIAN ACCOUNTANT"}));
    EXPECT_FALSE(text.contains("Month Challan"));

    // For an unknown family the data call returns nothing, while the PDF call throws.
    EXPECT_FALSE(service->statementFor(999999, may, may).has_value());
    EXPECT_EQ(failure([&] { service->buildStatement(999999, may, may, PrintPageSize::a4); }),
              "This family no longer exists.");
}

TEST_F(FamilyPrintServiceTest, NoTextIsCutOffOnAnyPaperAndALongStatementRunsOn) {
    // A year of challans of four children and a family name that fills its cell.
    desk.families.linkAll(desk.razaFamily, {desk.bilal, desk.hina});
    // Together with the desk's April and May, the bills run through the following March: twelve
    // months for each child billed from April.
    for (int month = 6; month <= 12; ++month) {
        desk.bill(2025, month);
    }
    for (int month = 1; month <= 3; ++month) {
        desk.bill(2026, month);
    }
    desk.database().execute(
        QStringLiteral("UPDATE families SET name = ?, guardian_name = ? WHERE id = ?;"),
        QStringLiteral("Raza family of Gulberg Town Scheme Three, Lahore Cantonment"),
        QStringLiteral("Muhammad Raza Khan Niazi"), desk.razaFamily);
    // Checks every page size the program offers.
    for (const PrintPageSize size : PrintPageSize::values()) {
        SCOPED_TRACE(size.dbValue().toStdString());
        const PdfDocument sheets =
            service->challansDocument({desk.razaFamily, desk.ahmedFamily}, QDate(2026, 3, 1), size);
        // cutOff lists texts that do not fit their boxes; an empty list means nothing was clipped.
        EXPECT_EQ(PrintChecks::cutOff(sheets), QStringList());

        const PdfDocument statement =
            service->statementDocument(desk.razaFamily, QDate(2025, 4, 1), QDate(2026, 3, 1), size);
        EXPECT_EQ(PrintChecks::cutOff(statement), QStringList());
        const QByteArray pdf = statement.toPdf();
        // A year for four children cannot fit on one page, so the statement must run on with
        // numbered pages.
        ASSERT_GE(PdfTools::pageCount(pdf), 2);
        // In the checks below, four table heads means one per child. The 47 month rows are 12 × 3,
        // plus 11 for the child admitted in May.
        EXPECT_TRUE(PrintChecks::numberedPages(pdf));
        // Each child's table has its head once, not again on the pages it runs onto.
        EXPECT_EQ(PdfTools::rawText(pdf).count("Month Challan Discount Billed Received Balance"),
                  4);
        // Sara, admitted in May, has no April.
        EXPECT_EQ(PdfTools::rawText(pdf).count(QRegularExpression("\\d{4} QV-")), 47);
    }
}

// A name typed at any length (the guardian's, the family's, a child's) makes its row of the
// details, the child's band or the office copy's frame taller than a page: the sheet and the
// statement go on over the next pages, cut nothing off and print everything after it.
TEST_F(FamilyPrintServiceTest, ANameTallerThanAPageLosesNothingAfterIt) {
    struct Case {
        const char* name;
        const char* update;
        bool ofAChild;
        QStringList sheet;
        QStringList statement;
    };
    // Texts that must all print, in this order, with nothing lost. For a family-level name the
    // long text's entry comes first, because it sits in the details above the month line.
    const QStringList afterTheDetails{"w1500",
                                      "Month: May 2025",
                                      "Family total",
                                      "CHARGES THIS MONTH",
                                      "PARENT / GUARDIAN ACCOUNTANT",
                                      "OFFICE COPY",
                                      "Received by"};
    const QStringList statementAfterTheDetails{
        "w1500", "Period: April 2025 to May 2025", "Billed Discount allowed Received",
        "Month Challan Discount Billed Received Balance", "PARENT / GUARDIAN ACCOUNTANT"};
    // A child's name sits in its table row, so its entry follows the details and the table head.
    const Case cases[] = {
        {"guardian", "UPDATE families SET guardian_name = ? WHERE id = ?;", false, afterTheDetails,
         statementAfterTheDetails},
        {"family", "UPDATE families SET name = ? WHERE id = ?;", false, afterTheDetails,
         statementAfterTheDetails},
        {"child",
         "UPDATE students SET full_name = ? WHERE id = ?;",
         true,
         {"Month: May 2025", "w1500", "Family total", "CHARGES THIS MONTH",
          "PARENT / GUARDIAN ACCOUNTANT", "OFFICE COPY", "Received by"},
         {"Period: April 2025 to May 2025", "Billed Discount allowed Received", "w1500",
          "Month Challan Discount Billed Received Balance", "PARENT / GUARDIAN ACCOUNTANT"}},
    };
    for (const Case& test : cases) {
        // A fresh desk for each case, so one long name does not linger into the next.
        FamilyDesk typed;
        const std::unique_ptr<FamilyPrintService> printer = typed.printService();
        // The same long text goes into the guardian name, the family name or a child's full name;
        // the id is the child's or the family's to match.
        typed.database().execute(QString::fromUtf8(test.update), longNote(1500),
                                 test.ofAChild ? typed.ali : typed.razaFamily);
        // Only A4 and A5 are tried here.
        for (const PrintPageSize size : {PrintPageSize::a4, PrintPageSize::a5}) {
            SCOPED_TRACE(std::string(test.name) + " " + size.dbValue().toStdString());
            QByteArray pdf;
            // printsWholeOverPages checks that the document runs over several pages and prints the
            // listed texts in order. pdf is handed to both checks, and its page numbers are
            // checked afterwards.
            EXPECT_TRUE(PrintChecks::printsWholeOverPages(
                printer->challansDocument({typed.razaFamily}, may, size), 1500, test.sheet, pdf));
            EXPECT_TRUE(PrintChecks::printsWholeOverPages(
                printer->statementDocument(typed.razaFamily, QDate(2025, 4, 1), may, size), 1500,
                test.statement, pdf));
            EXPECT_TRUE(PrintChecks::numberedPages(pdf));
        }
    }
}

}  // namespace
}  // namespace nivora::testing
