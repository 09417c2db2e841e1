/*
 * Tests the category and recurring-expense settings forms, which sit between the dialogs and
 * ExpenseRepository. Each form is built from the providers, either blank or from an existing
 * record. It exposes editable fields, a title and a save label. save() trims and validates the
 * input, then writes it and refreshes the providers. The checks cover validation messages, fields
 * kept across an edit, and a failing database: refusalOf catches the ExpenseWriteException, the
 * test compares its message, and then confirms that nothing was written or refreshed.
 */
#include "features/expenses/data/expense_category_form.h"
#include "features/expenses/data/recurring_expense_form.h"

#include "features/expenses/data/expense_repository.h"
#include "features/expenses/domain/expense_write_exception.h"
#include "support/expense_fixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::refusalOf;
using testing::rupees;

class ExpenseSettingsFormsTest : public ::testing::Test {
protected:
    ExpenseRepository& repository() { return fixture.expenses().expenseRepository(); }
    // Searches the current categories on each call, so it reflects the latest writes. It records a
    // test failure and returns a default category when no name matches.
    ExpenseCategory categoryNamed(const QString& name) {
        for (const ExpenseCategory& category : repository().categories()) {
            if (category.name == name) {
                return category;
            }
        }
        ADD_FAILURE() << "no category " << name.toStdString();
        return {};
    }
    testing::ExpenseFixture fixture;
};

TEST_F(ExpenseSettingsFormsTest, ACategoryIsAddedRenamedAndSwitchedOff) {
    ExpenseCategoryForm blank(fixture.expenses());
    EXPECT_EQ(blank.title(), QStringLiteral("New expense category"));
    EXPECT_EQ(blank.saveLabel(), QStringLiteral("Add category"));
    // A name of only spaces trims to empty and is refused before any write.
    blank.name = QStringLiteral("   ");
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { blank.save(); }),
              QStringLiteral("Give the category a name."));

    ExpenseCategoryForm taken(fixture.expenses());
    // The name is trimmed before the duplicate check, so " Rent " collides with the seeded "Rent"
    // and the message quotes the trimmed name.
    taken.name = QStringLiteral(" Rent ");
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { taken.save(); }),
              QStringLiteral("A category named \"Rent\" already exists."));

    ExpenseCategoryForm added(fixture.expenses());
    added.name = QStringLiteral(" Canteen ");
    added.save();
    const ExpenseCategory canteen = categoryNamed(QStringLiteral("Canteen"));
    EXPECT_TRUE(canteen.isActive);
    EXPECT_EQ(canteen.sortOrder, 0);

    // Renaming keeps the active flag and the sort order.
    const ExpenseCategory gas = categoryNamed(QStringLiteral("Gas Bill"));
    // The category is deactivated first and then reloaded by name, so the edit form starts from
    // the inactive record. The rename must carry over that flag and the sort order from the form's
    // source record.
    ExpenseCategoryForm::setActive(fixture.expenses(), gas, false);
    ExpenseCategoryForm rename(fixture.expenses(), categoryNamed(QStringLiteral("Gas Bill")));
    EXPECT_EQ(rename.title(), QStringLiteral("Edit category"));
    EXPECT_EQ(rename.name, QStringLiteral("Gas Bill"));
    rename.name = QStringLiteral("Gas (SNGPL)");
    rename.save();
    const ExpenseCategory renamed = categoryNamed(QStringLiteral("Gas (SNGPL)"));
    EXPECT_EQ(renamed.id, gas.id);
    EXPECT_FALSE(renamed.isActive);
    EXPECT_EQ(renamed.sortOrder, gas.sortOrder);
}

TEST_F(ExpenseSettingsFormsTest, AScheduleKeepsItsNotesAndRefusesAmountsThatDoNotRead) {
    RecurringExpenseForm blank(fixture.expenses());
    EXPECT_EQ(blank.title(), QStringLiteral("New recurring expense"));
    EXPECT_EQ(blank.saveLabel(), QStringLiteral("Add schedule"));
    // A blank schedule form starts with amount "0" and day 1, so it can be saved once a
    // description is given.
    EXPECT_EQ(blank.amountText, QStringLiteral("0"));
    EXPECT_EQ(blank.dayOfMonth, 1);
    // The description is checked first, so the default amount never gets a chance to be refused.
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { blank.save(); }),
              QStringLiteral("Describe what this is for."));

    struct Case {
        QString typed;
        QString message;
    };
    // Each bad amount gets its own message. Infinity, NaN and exponent notation are all refused as
    // invalid, even though a general number parser would accept them.
    const QList<Case> refused = {
        {"", "Amount is required"},
        {"inf", "Enter a valid amount"},
        {"NaN", "Enter a valid amount"},
        {"2e4", "Enter a valid amount"},
        {"-500", "Amount cannot be negative"},
    };
    for (const Case& test : refused) {
        RecurringExpenseForm form(fixture.expenses());
        form.description = QStringLiteral("Shop rent");
        form.amountText = test.typed;
        EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { form.save(); }), test.message)
            << test.typed.toStdString();
    }
    // None of the refused saves stored a schedule.
    EXPECT_TRUE(repository().recurring().isEmpty());

    RecurringExpenseForm added(fixture.expenses());
    added.description = QStringLiteral(" Shop rent ");
    // A thousands separator is accepted: "30,000" is stored as 30000 rupees, and the description
    // is trimmed.
    added.amountText = QStringLiteral("30,000");
    added.dayOfMonth = 5;
    added.categoryId = fixture.category(QStringLiteral("Rent"));
    added.save();
    RecurringExpense stored = repository().recurring().value(0);
    EXPECT_EQ(stored.description, QStringLiteral("Shop rent"));
    EXPECT_EQ(stored.amount, rupees(30000));
    EXPECT_TRUE(stored.isActive);

    // Notes written elsewhere survive an edit through the dialog, as does the active flag.
    fixture.database().execute(
        QStringLiteral("UPDATE recurring_expenses SET notes = 'Stamped receipt', is_active = 0;"));
    RecurringExpenseForm edit(fixture.expenses(), repository().recurring().value(0));
    EXPECT_EQ(edit.title(), QStringLiteral("Edit recurring expense"));
    // The edit form shows the stored amount without the separator.
    EXPECT_EQ(edit.amountText, QStringLiteral("30000"));
    edit.amountText = QStringLiteral("32000.75");
    edit.dayOfMonth = 28;
    edit.categoryId.reset();
    edit.save();
    stored = repository().recurring().value(0);
    EXPECT_EQ(stored.notes, QStringLiteral("Stamped receipt"));
    EXPECT_FALSE(stored.isActive);
    // "32000.75" is stored as Money(3200075), which keeps the paise. Day 28 is the highest day the
    // repository accepts.
    EXPECT_EQ(stored.amount, Money(3200075));
    EXPECT_EQ(stored.dayOfMonth, 28);
    EXPECT_EQ(stored.categoryId, std::nullopt);

    // Zero is a usual amount like any other.
    RecurringExpenseForm zero(fixture.expenses());
    // Only the description is set, so the default "0" amount is saved as a valid zero.
    zero.description = QStringLiteral("Tips");
    zero.save();
    EXPECT_EQ(repository().recurring().size(), 2);
}

TEST_F(ExpenseSettingsFormsTest, AFailedSwitchOrDeleteSaysSoAndChangesNothing) {
    RecurringExpenseForm form(fixture.expenses());
    form.description = QStringLiteral("Shop rent");
    form.save();
    const RecurringExpense schedule = fixture.expenses().recurringExpensesProvider.read().value(0);
    const ExpenseCategory rent = categoryNamed(QStringLiteral("Rent"));
    // After these calls, writes to the two tables fail with "disk I/O error". Each form action
    // wraps that text in its own "Could not …" message.
    fixture.failWritesTo(QStringLiteral("recurring_expenses"));
    fixture.failWritesTo(QStringLiteral("expense_categories"));

    int refreshed = 0;
    QObject context;
    // Counts refreshes of the recurring list, to show that a failed write does not trigger one.
    QObject::connect(&fixture.expenses().recurringExpensesProvider, &ProviderBase::changed,
                     &context, [&] { ++refreshed; });
    EXPECT_EQ(refusalOf<ExpenseWriteException>(
                  [&] { RecurringExpenseForm::setActive(fixture.expenses(), schedule, false); }),
              QStringLiteral("Could not change this schedule: disk I/O error"));
    EXPECT_EQ(refusalOf<ExpenseWriteException>(
                  [&] { RecurringExpenseForm::deleteRecurring(fixture.expenses(), schedule); }),
              QStringLiteral("Could not delete this schedule: disk I/O error"));
    EXPECT_EQ(refusalOf<ExpenseWriteException>(
                  [&] { ExpenseCategoryForm::setActive(fixture.expenses(), rent, false); }),
              QStringLiteral("Could not change this category: disk I/O error"));
    RecurringExpenseForm edit(fixture.expenses(), schedule);
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { edit.save(); }),
              QStringLiteral("Could not save this schedule: disk I/O error"));
    ExpenseCategoryForm category(fixture.expenses(), rent);
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { category.save(); }),
              QStringLiteral("Could not save this category: disk I/O error"));

    // No refresh happened, the stored schedule equals its snapshot from before the failures, and
    // Rent is still active.
    EXPECT_EQ(refreshed, 0);
    EXPECT_EQ(repository().recurring(), QList<RecurringExpense>{schedule});
    EXPECT_TRUE(categoryNamed(QStringLiteral("Rent")).isActive);
}

}  // namespace
}  // namespace nivora
