// The Expense Register, Expenses vs Collection and the Birthday List on the school with an
// archived session; every figure is worked out from ReportSchool's story.

#include "reports_on_school.h"

namespace nivora {
namespace {

using ExpenseReports = ReportsOnSchool;

// The four expenses are listed in date order; 4,000 + 12,000 + 50,000 + 1,500 make the 67,500
// total. The May expense has no category, so its category cell reads "Uncategorized".
TEST_F(ExpenseReports, TheExpenseRegisterListsEveryExpenseByDayOrByCategory) {
    const ReportTable table = repository.build(request(ReportKind::expenseRegister));
    EXPECT_EQ(table.rows, (QList<QStringList>{
                              {"28/03/2025", "28/03/2025 5:00 PM", "Generator Fuel", "Shell",
                               "Cash", "", "Rs. 4,000/-"},
                              {"02/04/2025", "02/04/2025 5:00 PM", "Electricity Bill", "LESCO",
                               "Cash", "Bill 0425", "Rs. 12,000/-"},
                              {"15/04/2025", "15/04/2025 5:00 PM", "Staff Salaries - Teaching",
                               "Teachers", "Bank transfer", "SAL-04", "Rs. 50,000/-"},
                              {"03/05/2025", "03/05/2025 5:00 PM", "Uncategorized", "Tea and sugar",
                               "Cash", "", "Rs. 1,500/-"},
                          }));
    // The count sits in the column just before the amount, and the count and amount are the only
    // filled cells of the total.
    EXPECT_EQ(table.total, (QStringList{"Total", "", "", "", "", "4 expenses", "Rs. 67,500/-"}));
    EXPECT_EQ(table.subtitle, QStringLiteral("01/03/2025 to 31/05/2025"));
    EXPECT_EQ(table.numericColumns, QSet<int>{6});
    // Unlike Expenses vs Collection, which names both places it reads from, the register names no
    // sources.
    EXPECT_TRUE(table.sources.isEmpty());

    ReportRequest byCategory = request(ReportKind::expenseRegister);
    byCategory.groupBy = GroupBy::category;
    // Each band is a category followed by its number of rows, and the bands come in name order;
    // here every category has one expense.
    EXPECT_EQ(bands(repository.build(byCategory)),
              (QStringList{"Electricity Bill (1)", "Generator Fuel (1)",
                           "Staff Salaries - Teaching (1)", "Uncategorized (1)"}));

    // The range from 1 to 2 April includes its last day, so only the electricity bill of 2 April
    // falls in it, and one expense gives the singular "1 expense".
    const ReportTable april = repository.build(
        request(ReportKind::expenseRegister, QDate(2025, 4, 1), QDate(2025, 4, 2)));
    EXPECT_EQ(april.total, (QStringList{"Total", "", "", "", "", "1 expense", "Rs. 12,000/-"}));
}

TEST_F(ExpenseReports, ExpensesAgainstCollectionMonthByMonth) {
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        QList<QStringList> rows;
        QStringList total;
        const char* subtitle;
    };
    // Each month's row counts only the days inside the range. For example, from 15 March only
    // Hina's 3,000 advance less its 1,000 refund came in, so March collected 2,000. A month's
    // figure is collected less spent: April gives 10,800 - 62,000 = -51,200, which is a Deficit,
    // and zero is Level. The subtitle says "short" when the total is negative and "left over"
    // otherwise, even at zero.
    const QList<Case> cases = {
        // March: 15,300 collected (the archive's and the live data's) against the 4,000 of
        // fuel; April: 10,800 against 12,000 + 50,000; May: Hina's 1,500 against 1,500 of tea.
        {"three whole months",
         QDate(2025, 3, 1),
         QDate(2025, 5, 31),
         {{"Mar 2025", "Rs. 15,300/-", "Rs. 4,000/-", "Rs. 11,300/-", "Surplus"},
          {"Apr 2025", "Rs. 10,800/-", "Rs. 62,000/-", "-Rs. 51,200/-", "Deficit"},
          {"May 2025", "Rs. 1,500/-", "Rs. 1,500/-", "Rs. 0/-", "Level"}},
         {"Total", "Rs. 27,600/-", "Rs. 67,500/-", "-Rs. 39,900/-", ""},
         "01/03/2025 to 31/05/2025  |  Rs. 39,900/- short"},
        // From 15 March only Hina's advance less its refund came in; to 10 May nothing did.
        {"part months",
         QDate(2025, 3, 15),
         QDate(2025, 5, 10),
         {{"Mar 2025", "Rs. 2,000/-", "Rs. 4,000/-", "-Rs. 2,000/-", "Deficit"},
          {"Apr 2025", "Rs. 10,800/-", "Rs. 62,000/-", "-Rs. 51,200/-", "Deficit"},
          {"May 2025", "Rs. 0/-", "Rs. 1,500/-", "-Rs. 1,500/-", "Deficit"}},
         {"Total", "Rs. 12,800/-", "Rs. 67,500/-", "-Rs. 54,700/-", ""},
         "15/03/2025 to 10/05/2025  |  Rs. 54,700/- short"},
        {"the archive's days only",
         QDate(2025, 3, 1),
         QDate(2025, 3, 10),
         {{"Mar 2025", "Rs. 13,300/-", "Rs. 0/-", "Rs. 13,300/-", "Surplus"}},
         {"Total", "Rs. 13,300/-", "Rs. 0/-", "Rs. 13,300/-", ""},
         "01/03/2025 to 10/03/2025  |  Rs. 13,300/- left over"},
        {"a quiet month",
         QDate(2025, 6, 1),
         QDate(2025, 6, 30),
         {{"Jun 2025", "Rs. 0/-", "Rs. 0/-", "Rs. 0/-", "Level"}},
         {"Total", "Rs. 0/-", "Rs. 0/-", "Rs. 0/-", ""},
         "01/06/2025 to 30/06/2025  |  Rs. 0/- left over"},
    };
    for (const Case& c : cases) {
        const ReportTable table =
            repository.build(request(ReportKind::expensesVsCollection, c.from, c.to));
        EXPECT_EQ(table.rows, c.rows) << c.what;
        EXPECT_EQ(table.total, c.total) << c.what;
        EXPECT_EQ(table.subtitle, QString::fromLatin1(c.subtitle)) << c.what;
    }
    // With the default March to May range, the table names both sources, because March's
    // collection comes partly from the archive and partly from the live data.
    const ReportTable table = repository.build(request(ReportKind::expensesVsCollection));
    EXPECT_EQ(table.sources, both());
    // Column 4 holds the Surplus, Deficit or Level word, and columns 1 to 3 hold figures.
    EXPECT_EQ(table.toneColumn, 4);
    EXPECT_EQ(table.numericColumns, (QSet<int>{1, 2, 3}));

    // A range that ends before it starts has no months.
    const ReportTable backwards = repository.build(
        request(ReportKind::expensesVsCollection, QDate(2025, 5, 1), QDate(2025, 3, 1)));
    // The range starts in May and ends in March, so it contains no months and the table has no
    // rows.
    EXPECT_TRUE(backwards.isEmpty());
}

TEST_F(ExpenseReports, BirthdaysOfStudentsOnTheRoll) {
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        QStringList days;
        QStringList turns;
    };
    // Each birthday is listed each time it falls in the range, with the age turned that year. Over
    // thirteen months Hina therefore turns 7 and then 8. The person who turns 6 on 25/12/2024 was
    // born in December 2018, so that month would mean turning 0, and no such row is listed.
    const QList<Case> cases = {
        // Omar is inactive and Sara has left, though both have birthdays in May.
        {"May", QDate(2025, 5, 1), QDate(2025, 5, 31), {"16/05/2025", "20/05/2025"}, {"8", "10"}},
        // Ali, born on 29 February, has his birthday on the 28th in 2025.
        {"across New Year",
         QDate(2024, 12, 1),
         QDate(2025, 2, 28),
         {"25/12/2024", "28/02/2025"},
         {"6", "9"}},
        {"thirteen months list May twice",
         QDate(2024, 5, 1),
         QDate(2025, 5, 31),
         {"16/05/2024", "20/05/2024", "25/12/2024", "28/02/2025", "16/05/2025", "20/05/2025"},
         {"7", "9", "6", "9", "8", "10"}},
        {"no one's first birthday is the day of birth",
         QDate(2018, 12, 1),
         QDate(2018, 12, 31),
         {},
         {}},
    };
    for (const Case& c : cases) {
        const ReportTable table = repository.build(request(ReportKind::birthdayList, c.from, c.to));
        EXPECT_EQ(column(table, 0), c.days) << c.what;
        EXPECT_EQ(column(table, 6), c.turns) << c.what;
    }

    // Of the default March to May range, only the two May birthdays fall inside it, and they
    // appear in date order.
    const ReportTable may = repository.build(request(ReportKind::birthdayList));
    EXPECT_EQ(may.rows, (QList<QStringList>{
                            {"16/05/2025", "Hina Ahmed", "Father of Hina Ahmed", "Two - A", "104",
                             "16/05/2017", "8", "0300123456"},
                            {"20/05/2025", "Bilal Ahmed", "Father of Bilal Ahmed", "Two - A", "103",
                             "20/05/2015", "10", "0321-7654321"},
                        }));
    // The total counts students in the last column instead of adding up ages.
    EXPECT_EQ(may.total, (QStringList{"Total", "", "", "", "", "", "", "2 students"}));
    EXPECT_EQ(may.numericColumns, QSet<int>{6});

    ReportRequest february =
        request(ReportKind::birthdayList, QDate(2025, 2, 1), QDate(2025, 2, 28));
    // Limiting the list to One - A leaves only Ali's birthday, and the subtitle then adds the
    // class after the date span.
    february.classId = school.classOne;
    const ReportTable ali = repository.build(february);
    // A phone stored with a space after its fourth digit.
    EXPECT_EQ(ali.rows.value(0).value(7), QStringLiteral("0300-1234567"));
    EXPECT_EQ(ali.subtitle, QStringLiteral("01/02/2025 to 28/02/2025  |  One - A"));
    // A single row gives the singular "1 student".
    EXPECT_EQ(ali.total->at(7), QStringLiteral("1 student"));

    ReportRequest byClass =
        request(ReportKind::birthdayList, QDate(2024, 5, 1), QDate(2025, 5, 31));
    byClass.groupBy = GroupBy::klass;
    // The bands follow class order and not name order, which would put Three before Two. Two - A
    // has 4 rows because Hina and Bilal each have a birthday twice in these thirteen months.
    EXPECT_EQ(bands(repository.build(byClass)),
              (QStringList{"One - A (1)", "Two - A (4)", "Three - A (1)"}));
}

}  // namespace
}  // namespace nivora
