/*
 * Tests ExpenseRepository against a fixture database. It covers storing and editing expenses,
 * filtered listing, category ordering and uniqueness, and which recurring schedules count as due.
 * The fixture class wraps the repository in small helpers: add and schedule fill only the fields a
 * test cares about, while payees and dueNames turn results into string lists that are easy to
 * compare. Some steps change the tables directly with SQL to create states the repository would
 * not write, such as an unknown payment method or a deleted category row.
 */
#include "features/expenses/data/expense_repository.h"

#include "core/database/database_exception.h"
#include "features/expenses/domain/expense_write_exception.h"
#include "support/expense_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

using testing::rupees;

class ExpenseRepositoryTest : public ::testing::Test {
protected:
    ExpenseRepository& repository() { return fixture.expenses().expenseRepository(); }

    // Only the payee, amount, date and the two optional links are set, so every other Expense
    // field keeps its default.
    qint64 add(const QString& paidTo, Money amount, const QDate& date,
               std::optional<qint64> categoryId = std::nullopt,
               std::optional<qint64> recurringId = std::nullopt) {
        return repository().add(Expense{.categoryId = categoryId,
                                        .recurringExpenseId = recurringId,
                                        .amount = amount,
                                        .expenseDate = date,
                                        .paidTo = paidTo});
    }

    // Each schedule gets the same usual amount of 1000 rupees, because these tests only care about
    // the description, day and active flag.
    qint64 schedule(const QString& description, int day, bool active = true) {
        return repository().upsertRecurring(RecurringExpense{.description = description,
                                                             .amount = rupees(1000),
                                                             .dayOfMonth = day,
                                                             .isActive = active});
    }

    // An expense with no payee shows as "-" so it still holds a place in the compared order.
    QStringList payees(const ExpenseFilters& filters) {
        QStringList names;
        for (const ExpenseRow& row : repository().list(filters)) {
            names.append(row.expense.paidTo.value_or(QStringLiteral("-")));
        }
        return names;
    }

    // An overdue schedule gets the " overdue" suffix, so one string checks both the order and the
    // overdue flag.
    QStringList dueNames() {
        QStringList names;
        for (const DueRecurringExpense& due : repository().dueRecurring()) {
            names.append(due.recurring.description +
                         (due.overdue ? QStringLiteral(" overdue") : QString()));
        }
        return names;
    }

    testing::ExpenseFixture fixture;
};

TEST_F(ExpenseRepositoryTest, AnExpenseIsStoredReadBackAndEditedKeepingItsLinkAndEntryMoment) {
    const qint64 rent = fixture.category(QStringLiteral("Rent"));
    const qint64 recurringId = schedule(QStringLiteral("Shop rent"), 5);
    const Expense written{.categoryId = rent,
                          .recurringExpenseId = recurringId,
                          .amount = Money(125050),
                          .expenseDate = QDate(2025, 5, 3),
                          .paidTo = QStringLiteral("Malik Estates"),
                          .method = PaymentMethod::cheque,
                          .reference = QStringLiteral("CHQ 1182"),
                          .receiptPath = QStringLiteral("receipts/exp_1.jpg"),
                          .notes = QStringLiteral("May")};
    const qint64 id = repository().add(written);

    const QList<ExpenseRow> rows = repository().list({});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].categoryName, QStringLiteral("Rent"));
    // createdAt comes from the fixture clock, not from the written value, so it is checked on its
    // own and then reset before the whole struct is compared with the input plus its new id.
    Expense read = rows[0].expense;
    ASSERT_TRUE(read.createdAt.has_value());
    EXPECT_EQ(*read.createdAt, fixture.scope.core().clock().now());
    EXPECT_FALSE(read.updatedAt.has_value());
    read.createdAt.reset();
    Expense expected = written;
    expected.id = id;
    EXPECT_EQ(read, expected);

    // An edit rewrites the fields but never the link or the entry moment.
    fixture.scope.core().clock().advance(std::chrono::hours(26));
    Expense edited = rows[0].expense;
    edited.recurringExpenseId.reset();
    edited.categoryId.reset();
    edited.amount = rupees(900);
    edited.receiptPath.reset();
    repository().update(edited);
    const Expense after = repository().list({})[0].expense;
    EXPECT_EQ(after.recurringExpenseId, recurringId);
    EXPECT_EQ(after.createdAt, rows[0].expense.createdAt);
    EXPECT_EQ(after.updatedAt, fixture.scope.core().clock().now());
    EXPECT_EQ(after.amount, rupees(900));
    EXPECT_EQ(after.receiptPath, std::nullopt);
    // With categoryId cleared, the row's category name falls back to "Uncategorized".
    EXPECT_EQ(repository().list({})[0].categoryName, QStringLiteral("Uncategorized"));

    // A stored method the program does not know reads as cash.
    fixture.database().execute(QStringLiteral("UPDATE expenses SET method = 'card';"));
    EXPECT_EQ(repository().list({})[0].expense.method, PaymentMethod::cash);

    repository().deleteExpense(id);
    EXPECT_TRUE(repository().list({}).isEmpty());
    // Updating an id that no longer exists throws ExpenseWriteException rather than doing nothing.
    EXPECT_THROW(repository().update(edited), ExpenseWriteException);
}

TEST_F(ExpenseRepositoryTest, TheListFollowsTheFilterNewestFirst) {
    const qint64 rent = fixture.category(QStringLiteral("Rent"));
    const qint64 gas = fixture.category(QStringLiteral("Gas Bill"));
    add(QStringLiteral("Malik Estates"), rupees(30000), QDate(2025, 5, 1), rent);
    add(QStringLiteral("SNGPL"), rupees(4200), QDate(2025, 5, 9), gas);
    add(QStringLiteral("50_50 Traders"), rupees(800), QDate(2025, 5, 9));
    repository().add(Expense{.amount = rupees(100), .expenseDate = QDate(2025, 4, 30)});
    fixture.database().execute(
        QStringLiteral("UPDATE expenses SET notes = 'paid late' WHERE paid_to = 'SNGPL';"));

    struct Case {
        ExpenseFilters filters;
        QStringList expected;
    };
    const ExpenseFilters none;
    // Newest first by date. Both 9 May entries are listed with the later-added "50_50 Traders"
    // ahead of "SNGPL", and the payee-less 30 April entry comes last. Search trims spaces, ignores
    // case, and matches notes as well as the payee, as "LATE" finding SNGPL shows.
    const QList<Case> cases = {
        {none, {"50_50 Traders", "SNGPL", "Malik Estates", "-"}},
        {none.copyWith({.categoryId = gas}), {"SNGPL"}},
        {none.copyWith({.search = QStringLiteral("  malik ")}), {"Malik Estates"}},
        {none.copyWith({.search = QStringLiteral("LATE")}), {"SNGPL"}},
        // Typed wildcards work as wildcards: "%" finds every entry with a payee, notes or
        // reference, "_" any one character.
        {none.copyWith({.search = QStringLiteral("%")}),
         {"50_50 Traders", "SNGPL", "Malik Estates"}},
        {none.copyWith({.search = QStringLiteral("0_5")}), {"50_50 Traders"}},
        // Spaces add no condition, though the filter counts as set.
        {none.copyWith({.search = QStringLiteral("   ")}),
         {"50_50 Traders", "SNGPL", "Malik Estates", "-"}},
        {none.copyWith({.categoryId = rent, .search = QStringLiteral("sngpl")}), {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(payees(test.filters), test.expected) << test.filters.search().toStdString();
    }
    EXPECT_TRUE(none.copyWith({.search = QStringLiteral("   ")}).isFiltered());
    EXPECT_FALSE(none.isFiltered());
    // clearCategory removes a set category, while an empty copyWith keeps it. This shows that
    // copyWith changes only the fields it is given.
    EXPECT_FALSE(none.copyWith({.categoryId = gas}).copyWith({.clearCategory = true}).isFiltered());
    EXPECT_EQ(none.copyWith({.categoryId = gas}).copyWith({}).categoryId(), gas);

    // A category row that is gone leaves its entries uncategorized.
    fixture.database().execute(QStringLiteral("DELETE FROM expense_categories WHERE id = ?;"),
                               rent);
    EXPECT_EQ(repository().list({}).last().categoryName, QStringLiteral("Uncategorized"));
    // Index 2 is the Malik Estates entry that was filed under rent. Once the rent row is deleted,
    // its categoryId reads as null.
    EXPECT_EQ(repository().list({})[2].expense.categoryId, std::nullopt);
}

TEST_F(ExpenseRepositoryTest, CategoriesKeepTheirOrderAndTheirNamesUnique) {
    QList<ExpenseCategory> categories = repository().categories();
    // The fixture starts with 29 categories in their seeded sort order.
    ASSERT_EQ(categories.size(), 29);
    EXPECT_EQ(categories.first().name, QStringLiteral("Staff Salaries - Teaching"));
    EXPECT_EQ(categories.last().name, QStringLiteral("Miscellaneous/Petty Cash"));

    // A new one has sort order 0: it lists among the first, by name.
    const qint64 canteen = repository().upsertCategory({.name = QStringLiteral("Canteen")});
    categories = repository().categories();
    EXPECT_EQ(categories[0].name, QStringLiteral("Canteen"));
    EXPECT_EQ(categories[1].name, QStringLiteral("Staff Salaries - Teaching"));

    const ExpenseCategory inactive = categories[0].copyWith(false);
    // An upsert that carries an existing id updates that row and returns the same id. Reading it
    // back gives the inactive copy unchanged.
    EXPECT_EQ(repository().upsertCategory(inactive), canteen);
    EXPECT_EQ(repository().categories()[0], inactive);

    // Name uniqueness is enforced by the database and is case-sensitive: "Rent" throws
    // DatabaseException, while "rent" is stored as a separate category.
    EXPECT_THROW(repository().upsertCategory({.name = QStringLiteral("Rent")}), DatabaseException);
    EXPECT_NO_THROW(repository().upsertCategory({.name = QStringLiteral("rent")}));
}

TEST_F(ExpenseRepositoryTest, AScheduleIsDueThisMonthUntilAnExpenseFromItIsDatedInIt) {
    // With the clock at 10 May 09:00, day 9 is overdue, day 10 is due but not overdue, and day 28
    // is still ahead.
    fixture.scope.core().clock().setNow(QDateTime(QDate(2025, 5, 10), QTime(9, 0)));
    const qint64 rent = schedule(QStringLiteral("Shop rent"), 10);
    const qint64 salary = schedule(QStringLiteral("Guard salary"), 9);
    schedule(QStringLiteral("Old van lease"), 1, false);
    const qint64 bill = schedule(QStringLiteral("Water bill"), 28);
    // The list is ordered by due day rather than by insertion order, because rent was scheduled
    // before salary. The inactive van lease does not appear.
    EXPECT_EQ(dueNames(), (QStringList{"Guard salary overdue", "Shop rent", "Water bill"}));

    // Recorded from it in April, or this month without the link: still due.
    add(QStringLiteral("Malik Estates"), rupees(30000), QDate(2025, 4, 30), std::nullopt, rent);
    add(QStringLiteral("Water board"), rupees(900), QDate(2025, 5, 2));
    // Recorded from it this month: no longer due.
    add(QStringLiteral("Guard"), rupees(18000), QDate(2025, 5, 9), std::nullopt, salary);
    // Only a linked expense dated in the current month clears a schedule. The April-dated rent
    // payment and the unlinked water payment leave their schedules due.
    EXPECT_EQ(dueNames(), (QStringList{"Shop rent", "Water bill"}));

    // Switched off it is never due; deleting it leaves its expenses without the link.
    RecurringExpense water = repository().recurring().last();
    // recurring() lists the water bill last, which this assert checks before the test relies on
    // it.
    ASSERT_EQ(water.id, bill);
    repository().upsertRecurring(water.copyWith(false));
    EXPECT_EQ(dueNames(), QStringList{"Shop rent"});
    repository().deleteRecurring(rent);
    EXPECT_TRUE(dueNames().isEmpty());
    // Deleting the rent schedule keeps all three expenses but removes their link, so only the
    // salary expense still points to a schedule.
    EXPECT_EQ(repository().list({}).size(), 3);
    EXPECT_EQ(fixture.database().scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM expenses WHERE recurring_expense_id IS NOT NULL;")),
              1);

    // The usual amount may be 0; an expense may not, nor a due day past 28.
    EXPECT_NO_THROW(repository().upsertRecurring(
        {.description = QStringLiteral("Tips"), .amount = Money(), .dayOfMonth = 3}));
    // A zero expense amount is refused by the database itself, as a DatabaseException.
    EXPECT_THROW(add(QStringLiteral("Nobody"), Money(), QDate(2025, 5, 1)), DatabaseException);
    EXPECT_THROW(
        repository().upsertRecurring({.description = QStringLiteral("Late"), .dayOfMonth = 29}),
        DatabaseException);
}

}  // namespace
}  // namespace nivora
