/*
 * Tests the family print records. FamilyBill sums one month's per-child rows, FamilyStatement sums
 * each child's challans over a period and then the family's, and MonthRangeChoice snaps months and
 * checks their order. FamilyPrintJob builds titles, file names, questions and default months.
 * Every figure is built in whole rupees by the challan helper, so each expected value can be
 * traced by hand.
 */
#include "features/families/domain/family_bill.h"
#include "features/families/domain/family_print_job.h"
#include "features/families/domain/family_statement.h"
#include "features/families/domain/month_range_choice.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

Money rupees(qint64 amount) {
    return Money::fromRupees(amount);
}

Student child(qint64 id) {
    return Student({.id = id, .fullName = QStringLiteral("Child"), .fatherName = "Father"});
}

// A challan with its figures in rupees: gross, concession, paid; net payable follows.
Challan challan(int month, qint64 gross, qint64 concession, qint64 paid, int dueDay = 10) {
    return Challan{.periodYear = 2025,
                   .periodMonth = month,
                   .dueDate = QDate(2025, month, dueDay),
                   .grossTotal = rupees(gross),
                   .concessionTotal = rupees(concession),
                   .netPayable = rupees(gross - concession),
                   .paid = rupees(paid)};
}

TEST(FamilyBillTest, AnOverpaidChallanCountsInFullButOwesNothingOnTheSheet) {
    const FamilyBill bill{.month = QDate(2025, 5, 1),
                          .rows = {
                              // Overpaid by 500, with 1,000 owed from before.
                              {.student = child(1),
                               .challan = challan(5, 3000, 200, 3300, 12),
                               .earlier = rupees(1000)},
                              {.student = child(2), .challan = challan(5, 2000, 0, 500, 10)},
                              // Not billed, still owing 700; billed later than the others.
                              {.student = child(3), .earlier = rupees(700)},
                              {.student = child(4), .challan = challan(5, 100, 0, 0, 10)},
                          }};
    // Row 0 owes 2800 and paid 3300, so this month's due is zero, not minus 500. The unbilled row
    // 2 also owes nothing this month.
    EXPECT_EQ(bill.rows[0].thisMonthDue(), Money());
    EXPECT_EQ(bill.rows[2].thisMonthDue(), Money());
    // Charges are the billed gross figures, 3000 + 2000 + 100; thisMonth is net, 5100 − 200. Paid
    // counts the 3300 in full: 3300 + 500 + 0.
    EXPECT_EQ(bill.charges(), rupees(5100));
    EXPECT_EQ(bill.discount(), rupees(200));
    EXPECT_EQ(bill.thisMonth(), rupees(4900));
    EXPECT_EQ(bill.paid(), rupees(3800));
    EXPECT_EQ(bill.earlierDue(), rupees(1700));
    // Row 0's 500 overpaid does not reduce its 1,000 owed from before. Row 1 owes 2000 − 500 =
    // 1500, row 2 owes 700 and row 3 owes 100.
    EXPECT_EQ(bill.payable(), rupees(1000 + 1500 + 700 + 100));
    // The earliest of the challans, whichever row it is on.
    EXPECT_EQ(bill.dueDate(), QDate(2025, 5, 10));
}

TEST(FamilyBillTest, ABillWithoutChallansOwesOnlyItsEarlierDues) {
    const FamilyBill bill{
        .rows = {{.student = child(1), .earlier = rupees(250)}, {.student = child(2)}}};
    EXPECT_EQ(bill.charges(), Money());
    EXPECT_EQ(bill.discount(), Money());
    EXPECT_EQ(bill.thisMonth(), Money());
    EXPECT_EQ(bill.paid(), Money());
    EXPECT_EQ(bill.payable(), rupees(250));
    EXPECT_EQ(bill.payable(), bill.earlierDue());
    EXPECT_FALSE(bill.dueDate().has_value());
    // A default-built bill with no rows owes nothing.
    EXPECT_EQ(FamilyBill().payable(), Money());
}

TEST(FamilyStatementTest, AnOverpaidMonthLowersTheBalanceButNotWhatIsOwedToday) {
    const FamilyStatement statement{
        .children = {
            {.student = child(1),
             .challans = {challan(4, 2000, 200, 1000), challan(5, 2000, 0, 2600)},
             .outstanding = rupees(800)},
            // Nothing billed in the period, money owed from other months.
            {.student = child(2), .outstanding = rupees(1500)},
        }};
    const StatementChild& overpaid = statement.children[0];
    // Billed is net: (2000 − 200) + 2000 = 3800. Received is 1000 + 2600 = 3600, so May's 600
    // overpaid brings April's 800 down to a balance of 200.
    EXPECT_EQ(overpaid.billed(), rupees(3800));
    EXPECT_EQ(overpaid.discount(), rupees(200));
    EXPECT_EQ(overpaid.received(), rupees(3600));
    EXPECT_EQ(overpaid.balance(), rupees(200));
    const StatementChild& owing = statement.children[1];
    EXPECT_EQ(owing.billed(), Money());
    // Balance covers only the period's challans, so the 1500 outstanding from other months is not
    // part of it.
    EXPECT_EQ(owing.balance(), Money());
    EXPECT_EQ(statement.billed(), rupees(3800));
    EXPECT_EQ(statement.received(), rupees(3600));
    EXPECT_EQ(statement.balance(), rupees(200));
    // outstandingNow sums the given outstanding figures, 800 + 1500, and ignores the balances.
    EXPECT_EQ(statement.outstandingNow(), rupees(2300));

    const StatementChild below{.student = child(3), .challans = {challan(5, 1000, 0, 1400)}};
    // A balance can go below zero: 1000 billed less 1400 received gives −400.
    EXPECT_EQ(below.balance(), rupees(-400));
}

TEST(MonthRangeChoiceTest, KeepsFirstDaysAndRefusesARangeThatRunsBackwards) {
    // Both dates are snapped to the first of their month.
    MonthRangeChoice choice(QDate(2024, 6, 17), QDate(2025, 5, 15));
    EXPECT_EQ(choice.first(), QDate(2024, 6, 1));
    EXPECT_EQ(choice.last(), QDate(2025, 5, 1));
    EXPECT_FALSE(choice.problem().has_value());

    // The new first month, June 2025, is after the last month, May 2025, so the choice cannot
    // print and gives no result.
    choice.setFirst(QDate(2025, 6, 30));
    EXPECT_FALSE(choice.canPrint());
    EXPECT_EQ(choice.problem(), "The last month is before the first.");
    EXPECT_FALSE(choice.result().has_value());

    // One month is a range.
    choice.setLast(QDate(2025, 6, 2));
    ASSERT_TRUE(choice.result().has_value());
    EXPECT_EQ(*choice.result(), std::pair(QDate(2025, 6, 1), QDate(2025, 6, 1)));
}

TEST(FamilyPrintJobTest, TitlesAndFileNamesNameTheFamilyAndTheMonth) {
    struct Case {
        FamilyPrintJob job;
        QString title;
        QString fileName;
    };
    const QDate march(2025, 3, 1);
    const Case cases[] = {
        {FamilyPrintJob::challans(march, 1), "Family challans, March 2025 (1 family)",
         "Family-challans-March 2025.pdf"},
        {FamilyPrintJob::challans(march, 0), "Family challans, March 2025 (0 families)",
         "Family-challans-March 2025.pdf"},
        {FamilyPrintJob::challan("Ahmed family", march), "Family challan: Ahmed family, March 2025",
         "Family-challan-Ahmed family-March 2025.pdf"},
        {FamilyPrintJob::statement("Ahmed family"), "Family statement: Ahmed family",
         "Family-statement-Ahmed family.pdf"},
        // A family name is no path.
        {FamilyPrintJob::statement("Raza/Khan: \"A\""), "Family statement: Raza/Khan: \"A\"",
         "Family-statement-Raza-Khan- -A-.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.job.title, c.title);
        EXPECT_EQ(c.job.fileName, c.fileName);
    }
    EXPECT_EQ(FamilyPrintJob::challanQuestion("Ahmed family"), "Family challan for Ahmed family");
    EXPECT_EQ(FamilyPrintJob::statementQuestion("Ahmed family"),
              "Family statement for Ahmed family");
    const QDate today(2025, 5, 15);
    // A given month is used as it stands; with none, the current month's first day is used.
    EXPECT_EQ(FamilyPrintJob::challanStart(QDate(2026, 1, 1), today), QDate(2026, 1, 1));
    EXPECT_EQ(FamilyPrintJob::challanStart(std::nullopt, today), QDate(2025, 5, 1));
    // The statement covers twelve months, from June 2024 through the current May.
    EXPECT_EQ(FamilyPrintJob::statementStart(today),
              std::pair(QDate(2024, 6, 1), QDate(2025, 5, 1)));
}

}  // namespace
}  // namespace nivora
