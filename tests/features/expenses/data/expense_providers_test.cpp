/*
 * Tests how the expense providers react to filter changes and to a refresh. A fixture supplies the
 * providers and a seeded category, and each provider's changed signal is recorded by name. Filter
 * setters re-evaluate only the filter and the list. A save through ExpenseForm then refreshes the
 * list, categories, recurring and due providers in that order and drops the report table. The
 * filter keeps its value across the refresh.
 */
#include "features/expenses/data/expense_providers.h"

#include "features/expenses/data/expense_form.h"
#include "features/expenses/data/refresh_expenses.h"
#include "features/reports/data/report_providers.h"
#include "support/expense_fixture.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

namespace nivora {
namespace {

using testing::rupees;

TEST(ExpenseProvidersTest, TheListFollowsTheFilterAndARefreshDropsEveryListInOrder) {
    testing::ExpenseFixture fixture;
    ExpenseProviders& expenses = fixture.expenses();
    const qint64 gas = fixture.category(QStringLiteral("Gas Bill"));
    expenses.expenseRepository().add(
        Expense{.categoryId = gas, .amount = rupees(4200), .expenseDate = QDate(2025, 5, 9)});
    EXPECT_EQ(expenses.expenseListProvider.read().size(), 1);

    QStringList changes;
    QObject context;
    // Each connection is owned by context, so it is dropped when context leaves scope at the end
    // of the test. The lambda captures name by value because the QString argument is temporary.
    const auto record = [&](ProviderBase& provider, const QString& name) {
        QObject::connect(&provider, &ProviderBase::changed, &context,
                         [&changes, name] { changes << name; });
    };
    record(expenses.expenseListProvider, QStringLiteral("list"));
    record(expenses.expenseCategoriesProvider, QStringLiteral("categories"));
    record(expenses.recurringExpensesProvider, QStringLiteral("recurring"));
    record(expenses.dueRecurringExpensesProvider, QStringLiteral("due"));
    record(expenses.expenseFiltersProvider, QStringLiteral("filters"));

    // The only stored expense is in gas, so any other category id leaves the list empty. The list
    // is sorted first because this check does not fix the order in which the two providers emit.
    expenses.expenseFiltersProvider.setCategory(gas + 1);
    changes.sort();
    EXPECT_EQ(changes, (QStringList{"filters", "list"}));
    EXPECT_TRUE(expenses.expenseListProvider.read().isEmpty());
    // A search of one space counts as filtered but adds no condition. Once the category is
    // cleared, the single expense shows again.
    expenses.expenseFiltersProvider.setSearch(QStringLiteral(" "));
    expenses.expenseFiltersProvider.setCategory(std::nullopt);
    EXPECT_EQ(expenses.expenseFiltersProvider.read().search(), QStringLiteral(" "));
    EXPECT_TRUE(expenses.expenseFiltersProvider.read().isFiltered());
    EXPECT_EQ(expenses.expenseListProvider.read().size(), 1);

    // A write through the form refreshes, the report table included; the filter survives it.
    Provider<ReportTable>& report = fixture.scope.reports().reportTableProvider;
    // Reading the report first gives it a value, so hasValue() becoming false below shows that the
    // save's refresh dropped it.
    report.read();
    changes.clear();
    ExpenseForm form(expenses);
    form.amountText = QStringLiteral("100");
    form.save();
    // The filter provider is absent here: a refresh does not touch it, which is why the search
    // below is still " ".
    EXPECT_EQ(changes, (QStringList{"list", "categories", "recurring", "due"}));
    EXPECT_FALSE(report.hasValue());
    EXPECT_EQ(expenses.expenseListProvider.read().size(), 2);
    EXPECT_EQ(expenses.expenseFiltersProvider.read().search(), QStringLiteral(" "));

    expenses.expenseFiltersProvider.clear();
    EXPECT_FALSE(expenses.expenseFiltersProvider.read().isFiltered());
}

}  // namespace
}  // namespace nivora
