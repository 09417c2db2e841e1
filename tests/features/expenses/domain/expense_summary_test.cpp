/*
 * Tests ExpenseSummary::of, which folds expense rows into a total, a top category name and that
 * category's total. It also tests countText's singular and plural wording.
 */
#include "features/expenses/domain/expense_summary.h"

#include "support/fixture_school.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::rupees;

// Only the amount and category name are set, because the summary reads nothing else.
ExpenseRow row(const QString& category, qint64 amount) {
    return ExpenseRow{.expense = Expense{.amount = rupees(amount)}, .categoryName = category};
}

TEST(ExpenseSummaryTest, TheTopCategoryIsTheLargestTotalAndTheFirstMetAmongEquals) {
    struct Case {
        QList<ExpenseRow> rows;
        ExpenseSummary expected;
    };
    // An empty list gives a default summary. In the last case the two Uncategorized rows add up to
    // 500, which beats Rent at 400, and the overall total is 400+250+100+250 = 1000.
    const QList<Case> cases = {
        {{}, {}},
        {{row("Rent", 500)}, {rupees(500), QStringLiteral("Rent"), rupees(500)}},
        // Equal totals: the category whose entry comes first in the list.
        {{row("Gas Bill", 300), row("Rent", 300)},
         {rupees(600), QStringLiteral("Gas Bill"), rupees(300)}},
        // Totals are per category over every row, uncategorized rows forming one group.
        {{row("Rent", 400), row("Uncategorized", 250), row("Gas Bill", 100),
          row("Uncategorized", 250)},
         {rupees(1000), QStringLiteral("Uncategorized"), rupees(500)}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ExpenseSummary::of(test.rows), test.expected);
    }
    EXPECT_EQ(ExpenseSummary::countText(0), QStringLiteral("0 expenses"));
    EXPECT_EQ(ExpenseSummary::countText(1), QStringLiteral("1 expense"));
    EXPECT_EQ(ExpenseSummary::countText(2), QStringLiteral("2 expenses"));
}

}  // namespace
}  // namespace nivora
