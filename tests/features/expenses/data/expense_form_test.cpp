/*
 * Tests ExpenseForm, the editing model that holds an expense's typed text and choices, reads and
 * checks the amount, writes the row through the expense repository and keeps the receipt file in
 * step with it. A picked receipt is copied into the receipts folder; saving a replaced or removed
 * receipt deletes the old file afterwards, dropping the form without saving changes nothing, and
 * deleting the expense deletes its file. The tests also check that stored paths outside the
 * receipts folder are not opened or removed, that a failed write leaves row and file as they were,
 * and that a due recurring schedule fills a new form and stays linked to the saved expense.
 */
#include "features/expenses/data/expense_form.h"

#include "features/expenses/data/expense_repository.h"
#include "features/expenses/domain/expense_write_exception.h"
#include "support/expense_fixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace nivora {
namespace {

using testing::refusalOf;
using testing::rupees;

class ExpenseFormTest : public ::testing::Test {
protected:
    ExpenseRepository& repository() { return fixture.expenses().expenseRepository(); }
    // Expects exactly one row; value(0) gives a default Expense if there is none, so a failed
    // count does not crash the test.
    Expense stored() {
        const QList<ExpenseRow> rows = repository().list({});
        EXPECT_EQ(rows.size(), 1);
        return rows.value(0).expense;
    }

    testing::ExpenseFixture fixture;
};

TEST_F(ExpenseFormTest, AReceiptIsAddedReplacedAndRemovedWithTheExpense) {
    ExpenseForm form(fixture.expenses());
    EXPECT_EQ(form.title(), QStringLiteral("New expense"));
    EXPECT_EQ(form.saveLabel(), QStringLiteral("Add expense"));
    // A new form starts on the fixture's today, 15 May 2025, and on cash.
    EXPECT_EQ(form.date, QDate(2025, 5, 15));
    EXPECT_EQ(form.method, PaymentMethod::cash);
    form.categoryId = fixture.category(QStringLiteral("Electricity Bill"));
    // "1,250" reads as 1250 rupees; below, paidTo is trimmed, a blank reference is stored as no
    // reference and the notes lose their trailing newline.
    form.amountText = QStringLiteral("1,250");
    form.paidTo = QStringLiteral("  LESCO ");
    form.reference = QStringLiteral("   ");
    form.notes = QStringLiteral("April units\n");
    form.method = PaymentMethod::bankTransfer;
    // The picked copy's path is relative to storage, under receipts/ with an exp_ name and a
    // lower-case extension.
    const QString first = fixture.pickReceipt(QStringLiteral("Bill.JPG"));
    form.receiptPicked(first);
    EXPECT_TRUE(form.hasReceiptFile());
    EXPECT_EQ(form.receiptFileName(), first.section('/', -1));
    form.save();

    Expense expense = stored();
    EXPECT_EQ(expense.amount, rupees(1250));
    EXPECT_EQ(expense.paidTo, QStringLiteral("LESCO"));
    EXPECT_EQ(expense.reference, std::nullopt);
    EXPECT_EQ(expense.notes, QStringLiteral("April units"));
    EXPECT_EQ(expense.method, PaymentMethod::bankTransfer);
    EXPECT_EQ(expense.receiptPath, first);
    EXPECT_TRUE(first.startsWith(QStringLiteral("receipts/exp_")) && first.endsWith(".jpg"));
    EXPECT_TRUE(fixture.onDisk(first));

    // Edited with the receipt left alone: the file stays.
    {
        ExpenseForm edit(fixture.expenses(), expense);
        EXPECT_EQ(edit.title(), QStringLiteral("Edit expense"));
        EXPECT_EQ(edit.saveLabel(), QStringLiteral("Save"));
        // An edit form shows a whole amount without decimals, and 1300.5 is later shown with two.
        EXPECT_EQ(edit.amountText, QStringLiteral("1250"));
        edit.amountText = QStringLiteral("1300.5");
        edit.save();
        EXPECT_EQ(stored().amount, Money(130050));
        EXPECT_TRUE(fixture.onDisk(first));
    }
    // Replaced: the new copy is kept and the old file goes once the row is saved.
    expense = stored();
    QString second;
    {
        ExpenseForm edit(fixture.expenses(), expense);
        EXPECT_EQ(edit.amountText, QStringLiteral("1300.50"));
        second = fixture.pickReceipt(QStringLiteral("bill-scan.pdf"));
        edit.receiptPicked(second);
        // The old file is still on disk until save writes the row.
        EXPECT_TRUE(fixture.onDisk(first));
        edit.save();
        EXPECT_EQ(stored().receiptPath, second);
        EXPECT_FALSE(fixture.onDisk(first));
        EXPECT_TRUE(fixture.onDisk(second));
    }
    // Removed and cancelled: the row and the file both stay.
    expense = stored();
    {
        ExpenseForm edit(fixture.expenses(), expense);
        // Removing only changes the form; dropping it without saving keeps both row and file.
        edit.removeReceipt();
        EXPECT_FALSE(edit.hasReceiptFile());
    }
    EXPECT_EQ(stored().receiptPath, second);
    EXPECT_TRUE(fixture.onDisk(second));
    // Removed and saved: no path, no file.
    {
        ExpenseForm edit(fixture.expenses(), expense);
        edit.removeReceipt();
        edit.save();
        EXPECT_EQ(stored().receiptPath, std::nullopt);
        EXPECT_FALSE(fixture.onDisk(second));
    }
    // Deleted with a receipt: the file goes with the row.
    const QString third = fixture.pickReceipt(QStringLiteral("bill.png"));
    {
        ExpenseForm edit(fixture.expenses(), stored());
        edit.receiptPicked(third);
        edit.save();
    }
    // Deleting through a form removes the row and its receipt file.
    ExpenseForm(fixture.expenses(), stored()).deleteExpense();
    EXPECT_TRUE(repository().list({}).isEmpty());
    EXPECT_FALSE(fixture.onDisk(third));
}

TEST_F(ExpenseFormTest, AMissingReceiptFileShowsNoneAndSavingKeepsItsPath) {
    // A stored path whose file does not exist.
    repository().add(Expense{.amount = rupees(500),
                             .expenseDate = QDate(2025, 5, 1),
                             .receiptPath = QStringLiteral("receipts/exp_42.png")});
    ExpenseForm edit(fixture.expenses(), stored());
    EXPECT_FALSE(edit.hasReceiptFile());
    edit.save();
    // Save keeps the stored path rather than clearing it.
    EXPECT_EQ(stored().receiptPath, QStringLiteral("receipts/exp_42.png"));
}

TEST_F(ExpenseFormTest, AStoredPathOutsideTheReceiptsFolderIsNeitherOpenedNorDeleted) {
    testing::writeFile(fixture.storage() + QStringLiteral("/notes.pdf"), "kept");
    const QString outside = fixture.outsideFile(QStringLiteral("secret.png"), "kept");
    // A bare storage file, two climbs out of receipts/, and a file outside storage altogether.
    for (const QString& hostile :
         {QStringLiteral("notes.pdf"), QStringLiteral("receipts/../notes.pdf"),
          QStringLiteral("receipts/../nivora.db"), outside}) {
        repository().add(Expense{
            .amount = rupees(500), .expenseDate = QDate(2025, 5, 1), .receiptPath = hostile});
        ExpenseForm edit(fixture.expenses(), stored());
        EXPECT_FALSE(edit.hasReceiptFile()) << hostile.toStdString();
        // Opening is refused for each of these paths.
        EXPECT_FALSE(ReceiptPicker::openExternally(hostile, fixture.storage()));
        // Replaced, then the whole expense deleted: neither touches the file.
        edit.receiptPicked(fixture.pickReceipt(QStringLiteral("new.png")));
        edit.save();
        // The path is put back through the repository so the delete below sees it too.
        repository().update([&] {
            Expense back = stored();
            back.receiptPath = hostile;
            return back;
        }());
        ExpenseForm(fixture.expenses(), stored()).deleteExpense();
    }
    // None of the replacing or deleting touched any of these files.
    EXPECT_TRUE(QFile::exists(fixture.storage() + QStringLiteral("/notes.pdf")));
    EXPECT_TRUE(QFile::exists(fixture.storage() + QStringLiteral("/nivora.db")));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(ExpenseFormTest, AnAmountThatDoesNotReadIsRefusedWithItsSentence) {
    struct Case {
        QString typed;
        QString message;
    };
    // Empty and blank text, words, exponents, double points and a currency prefix are refused;
    // -0.001 counts as negative, while 0.001, under one paisa, counts as not above zero.
    const QList<Case> cases = {
        {"", "Amount is required"},
        {"   ", "Amount is required"},
        {"inf", "Enter a valid amount"},
        {"nan", "Enter a valid amount"},
        {"1e3", "Enter a valid amount"},
        {"12..5", "Enter a valid amount"},
        {"Rs 500", "Enter a valid amount"},
        {"-5", "Amount cannot be negative"},
        {"-0.001", "Amount cannot be negative"},
        {"0", "Amount must be more than zero"},
        {"0.001", "Amount must be more than zero"},
    };
    for (const Case& test : cases) {
        ExpenseForm form(fixture.expenses());
        form.amountText = test.typed;
        EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { form.save(); }), test.message)
            << test.typed.toStdString();
    }
    // No refused save wrote a row.
    EXPECT_TRUE(repository().list({}).isEmpty());
}

TEST_F(ExpenseFormTest, ADueScheduleIsRecordedWithItsDetailsAndLeavesTheDueList) {
    const qint64 rent = fixture.category(QStringLiteral("Rent"));
    // 3000050 paisa on day 5 of the month; with today on the 15th the schedule is overdue.
    const qint64 scheduleId =
        repository().upsertRecurring({.categoryId = rent,
                                      .description = QStringLiteral("Shop rent"),
                                      .amount = Money(3000050),
                                      .dayOfMonth = 5,
                                      .notes = QStringLiteral("Ask for the stamped copy")});
    const QList<DueRecurringExpense> due = repository().dueRecurring();
    ASSERT_EQ(due.size(), 1);
    EXPECT_TRUE(due[0].overdue);
    EXPECT_EQ(due[0].categoryName, QStringLiteral("Rent"));

    // A form made from the schedule is still a new expense, with its category, amount, description
    // as payee and notes filled in.
    ExpenseForm form(fixture.expenses(), std::nullopt, due[0]);
    EXPECT_EQ(form.title(), QStringLiteral("New expense"));
    EXPECT_EQ(form.categoryId, rent);
    EXPECT_EQ(form.amountText, QStringLiteral("30000.50"));
    EXPECT_EQ(form.paidTo, QStringLiteral("Shop rent"));
    EXPECT_EQ(form.notes, QStringLiteral("Ask for the stamped copy"));
    form.save();
    // The saved row carries the schedule's id, and the schedule then leaves the due list.
    EXPECT_EQ(stored().recurringExpenseId, scheduleId);
    EXPECT_EQ(stored().amount, Money(3000050));
    EXPECT_TRUE(fixture.expenses().dueRecurringExpensesProvider.read().isEmpty());

    // Editing it keeps the link.
    ExpenseForm edit(fixture.expenses(), stored());
    edit.amountText = QStringLiteral("29000");
    edit.save();
    // An edit that does not touch the link keeps it.
    EXPECT_EQ(stored().recurringExpenseId, scheduleId);
}

TEST_F(ExpenseFormTest, AFailedWriteLeavesTheRowAndTheOldReceiptAsTheyWere) {
    const QString first = fixture.pickReceipt(QStringLiteral("bill.png"));
    repository().add(
        Expense{.amount = rupees(500), .expenseDate = QDate(2025, 5, 1), .receiptPath = first});
    const Expense before = stored();
    // Triggers make every update and delete on expenses fail with these messages.
    fixture.database().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON expenses"
                       " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
    fixture.database().execute(
        QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON expenses"
                       " BEGIN SELECT RAISE(ABORT, 'database is locked'); END;"));

    ExpenseForm edit(fixture.expenses(), before);
    edit.receiptPicked(fixture.pickReceipt(QStringLiteral("other.png")));
    // The form wraps the database's message in its own sentence.
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { edit.save(); }),
              QStringLiteral("Could not save this expense: disk I/O error"));
    EXPECT_EQ(refusalOf<ExpenseWriteException>([&] { edit.deleteExpense(); }),
              QStringLiteral("Could not delete this expense: database is locked"));
    // The row is unchanged and the old receipt is still on disk, so the failed save replaced
    // nothing.
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(fixture.onDisk(first));
}

}  // namespace
}  // namespace nivora
