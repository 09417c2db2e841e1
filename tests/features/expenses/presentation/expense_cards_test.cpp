/*
 * Drives the expense categories card and the recurring expenses card through real clicks and
 * keystrokes against a test fixture's database. Each modal dialog a card opens is answered by a
 * handler queued with onNextModal before the click that opens it. Helpers find a card's visible
 * line by its first label, find a link inside a line by its text, and tell whether a line carries
 * the "Inactive" pill. Each test checks both what the card shows and what the repository stores.
 * It then makes the fixture refuse writes to a table and checks that the card reports the failure
 * and keeps showing the stored state.
 */
#include "features/expenses/presentation/expense_categories_card.h"
#include "features/expenses/presentation/recurring_expenses_card.h"

#include "core/widgets/amount_box.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/link_button.h"
#include "core/widgets/number_box.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/expenses/data/expense_repository.h"
#include "features/expenses/presentation/expense_category_dialog.h"
#include "features/expenses/presentation/recurring_expense_dialog.h"
#include "support/expense_fixture.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace nivora {
namespace {

using testing::onNextModal;
using testing::rupees;

// Each test gets its own fixture, and the constructor selects the light theme before any widget is
// built, so every screenshot has the same look.
class ExpenseCardsTest : public ::testing::Test {
protected:
    ExpenseCardsTest() { testing::useLightTheme(); }

    // Reads straight from the fixture's repository, so checks see what was stored rather than what
    // the card shows.
    ExpenseRepository& repository() { return fixture.expenses().expenseRepository(); }

    // The visible line of the card whose first text is `name`.
    static QWidget* lineOf(QWidget& card, const char* kind, const QString& name) {
        // Pending events are handled first, so a line rebuilt after a click or a save is in place
        // before the search.
        QApplication::processEvents();
        // Lines are found by object name (`kind`, here "category" or "schedule"). Hidden ones are
        // skipped, so only a line the user could see can match, and a line counts only if its
        // first ThemedLabel holds `name`.
        for (QWidget* line : card.findChildren<QWidget*>(QString::fromLatin1(kind))) {
            const QList<ThemedLabel*> labels = line->findChildren<ThemedLabel*>();
            if (line->isVisibleTo(&card) && !labels.isEmpty() && labels[0]->text() == name) {
                return line;
            }
        }
        // On a miss the failure lists the first label of every line of that kind, hidden ones
        // included, so the message shows what was there instead.
        QStringList shown;
        for (QWidget* line : card.findChildren<QWidget*>(QString::fromLatin1(kind))) {
            shown << line->findChildren<ThemedLabel*>().value(0)->text();
        }
        ADD_FAILURE() << "no line " << name.toStdString() << " among "
                      << shown.join(", ").toStdString();
        return nullptr;
    }
    // Returns the first LinkButton under `line` whose text equals `text`, or records a failure and
    // returns nullptr.
    static LinkButton* link(QWidget* line, const QString& text) {
        for (LinkButton* button : line->findChildren<LinkButton*>()) {
            if (button->text() == text) {
                return button;
            }
        }
        ADD_FAILURE() << "no link " << text.toStdString();
        return nullptr;
    }
    // A line counts as switched off only when its first StatusPill reads "Inactive"; a line with
    // no pill is not marked.
    static bool marked(QWidget* line) {
        const QList<StatusPill*> pills = line->findChildren<StatusPill*>();
        return !pills.isEmpty() && pills[0]->label() == QStringLiteral("Inactive");
    }
    testing::ExpenseFixture fixture;
};

TEST_F(ExpenseCardsTest, CategoriesAreAddedRenamedAndSwitchedFromTheCard) {
    // The card is created with new because setWidget hands its ownership to the scroll area, which
    // frees it along with the frame. Making the widget resizable keeps it at the frame's width for
    // the screenshot.
    QScrollArea frame;
    auto& card = *new ExpenseCategoriesCard(fixture.scope);
    frame.setWidget(&card);
    frame.setWidgetResizable(true);
    frame.resize(640, 900);
    frame.show();
    EXPECT_EQ(card.title(), QStringLiteral("Expense categories"));

    // The handler must be queued before the click on "New", because the dialog runs modally and
    // the click does not return until it closes. The first name collides with the fixture's
    // existing "Rent" category, so Enter has to leave the dialog open with an error.
    onNextModal<ExpenseCategoryDialog>([](ExpenseCategoryDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New expense category"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("name"));
        QTest::keyClicks(name, QStringLiteral("Rent"));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("A category named \"Rent\" already exists."));
        testing::saveScreenshots(&dialog, QStringLiteral("expense_category_dialog"));
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Canteen"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(card.newButton(), Qt::LeftButton);
    // The saved category must appear as a visible line without the card being reopened.
    QWidget* canteen = lineOf(card, "category", QStringLiteral("Canteen"));
    ASSERT_NE(canteen, nullptr);

    // Renamed through "Edit".
    onNextModal<ExpenseCategoryDialog>([](ExpenseCategoryDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Edit category"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("name"));
        EXPECT_EQ(name->text(), QStringLiteral("Canteen"));
        // End moves the cursor past the prefilled name, so the typed text is appended and gives
        // "Canteen supplies".
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral(" supplies"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(link(canteen, QStringLiteral("Edit")), Qt::LeftButton);
    // The line is looked up anew instead of reusing `canteen`, since the name it was matched by
    // has changed.
    QWidget* renamed = lineOf(card, "category", QStringLiteral("Canteen supplies"));
    ASSERT_NE(renamed, nullptr);

    // Switched off at once: marked on the card, stored, still offered everywhere.
    QTest::mouseClick(renamed->findChild<ToggleSwitch*>(), Qt::LeftButton);
    // No dialog opens for the switch; the change is written at once, and the test expects this
    // category to be the first one the repository lists.
    QWidget* off = lineOf(card, "category", QStringLiteral("Canteen supplies"));
    EXPECT_TRUE(marked(off));
    EXPECT_FALSE(off->findChild<ToggleSwitch*>()->isChecked());
    EXPECT_FALSE(repository().categories()[0].isActive);
    testing::saveScreenshots(&frame, QStringLiteral("expense_categories_card"));

    // A switch that cannot be stored says so and shows the stored state again.
    fixture.failWritesTo(QStringLiteral("expense_categories"));
    QWidget* rent = lineOf(card, "category", QStringLiteral("Rent"));
    auto* toggle = rent->findChild<ToggleSwitch*>();
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Storage refuses the click, so the switch shows checked again instead of staying off.
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(card.failureBar()->isVisible());
    EXPECT_EQ(card.failureBar()->title(), QStringLiteral("Not changed"));
    EXPECT_EQ(card.failureBar()->text(),
              QStringLiteral("Could not change this category: disk I/O error"));
    // Rent gets no Inactive pill because nothing was stored.
    EXPECT_FALSE(marked(lineOf(card, "category", QStringLiteral("Rent"))));
}

TEST_F(ExpenseCardsTest, SchedulesAreAddedEditedSwitchedAndDeletedFromTheCard) {
    // Unlike the categories card, this one is shown on its own, on the stack, with no scroll area.
    RecurringExpensesCard card(fixture.scope);
    card.resize(640, 300);
    card.show();
    // At least one label must exist. `texts` gathers every visible label after pending events, so
    // each check sees the current rows.
    EXPECT_NE(card.findChild<ThemedLabel*>(), nullptr);
    auto texts = [&card] {
        QApplication::processEvents();
        QStringList shown;
        for (ThemedLabel* label : card.findChildren<ThemedLabel*>()) {
            if (label->isVisibleTo(&card)) {
                shown << label->text();
            }
        }
        return shown;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("No recurring expenses yet.")));

    // The dialog starts with an amount of "0". The first error still names the missing
    // description, so the description is reported before the amount.
    onNextModal<RecurringExpenseDialog>([](RecurringExpenseDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New recurring expense"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Add schedule"));
        auto* amount = dialog.findChild<AmountBox*>(QStringLiteral("amount"));
        EXPECT_EQ(amount->text(), QStringLiteral("0"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Describe what this is for."));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("description")),
                         QStringLiteral("Shop rent"));
        auto* category = dialog.findChild<QComboBox*>(QStringLiteral("category"));
        // Typing into the focused combo box selects the "Rent" category by keyboard search.
        category->setFocus();
        QTest::keyClicks(category, QStringLiteral("Rent"));
        amount->clear();
        // "inf" is refused as an amount, while "30,000" with a grouping comma is read as Rs.
        // 30,000.
        QTest::keyClicks(amount, QStringLiteral("inf"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Enter a valid amount"));
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("30,000"));
        auto* day = dialog.findChild<NumberBox*>(QStringLiteral("day"));
        day->selectAll();
        QTest::keyClicks(day, QStringLiteral("5"));
        testing::saveScreenshots(&dialog, QStringLiteral("recurring_expense_dialog"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(card.newButton(), Qt::LeftButton);
    ASSERT_EQ(repository().recurring().size(), 1);
    RecurringExpense stored = repository().recurring()[0];
    EXPECT_EQ(stored.description, QStringLiteral("Shop rent"));
    EXPECT_EQ(stored.amount, rupees(30000));
    EXPECT_EQ(stored.dayOfMonth, 5);
    EXPECT_EQ(stored.categoryId, fixture.category(QStringLiteral("Rent")));
    // The line's summary joins the category, the amount written as "Rs. 30,000/-" and the due day
    // with middle dots.
    EXPECT_TRUE(texts().contains(QStringLiteral("Rent · Rs. 30,000/- · due day 5")));

    // Edited: the notes it had stay.
    fixture.database().execute(
        QStringLiteral("UPDATE recurring_expenses SET notes = 'Stamped receipt';"));
    // Notes are set directly in the database, and the provider is invalidated so the card reads
    // the changed row. The edit must then keep notes that the dialog was never given.
    fixture.expenses().recurringExpensesProvider.invalidate();
    onNextModal<RecurringExpenseDialog>([](RecurringExpenseDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Edit recurring expense"));
        auto* amount = dialog.findChild<AmountBox*>(QStringLiteral("amount"));
        // The stored amount is shown without grouping, as "30000".
        EXPECT_EQ(amount->text(), QStringLiteral("30000"));
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("32000"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(
        link(lineOf(card, "schedule", QStringLiteral("Shop rent")), QStringLiteral("Edit")),
        Qt::LeftButton);
    stored = repository().recurring()[0];
    EXPECT_EQ(stored.amount, rupees(32000));
    EXPECT_EQ(stored.notes, QStringLiteral("Stamped receipt"));

    // Switched off and on again.
    QTest::mouseClick(
        lineOf(card, "schedule", QStringLiteral("Shop rent"))->findChild<ToggleSwitch*>(),
        Qt::LeftButton);
    // Switching off is stored at once and drops the schedule from the due list; switching it on
    // below brings exactly one due entry back.
    EXPECT_FALSE(repository().recurring()[0].isActive);
    EXPECT_TRUE(marked(lineOf(card, "schedule", QStringLiteral("Shop rent"))));
    EXPECT_TRUE(fixture.expenses().dueRecurringExpensesProvider.read().isEmpty());
    // The card is grown to the height its layout asks for at 640 wide, so the screenshot shows
    // every row. When heightForWidth returns zero or less, the size hint's height is used instead.
    card.resize(640,
                card.heightForWidth(640) > 0 ? card.heightForWidth(640) : card.sizeHint().height());
    testing::saveScreenshots(&card, QStringLiteral("recurring_expenses_card"));
    QTest::mouseClick(
        lineOf(card, "schedule", QStringLiteral("Shop rent"))->findChild<ToggleSwitch*>(),
        Qt::LeftButton);
    EXPECT_EQ(fixture.expenses().dueRecurringExpensesProvider.read().size(), 1);

    // A delete that cannot be done says so and keeps the line; one that can removes it.
    fixture.failWritesTo(QStringLiteral("recurring_expenses"));
    QTest::mouseClick(
        link(lineOf(card, "schedule", QStringLiteral("Shop rent")), QStringLiteral("Delete")),
        Qt::LeftButton);
    EXPECT_EQ(card.failureBar()->title(), QStringLiteral("Not deleted"));
    EXPECT_EQ(card.failureBar()->text(),
              QStringLiteral("Could not delete this schedule: disk I/O error"));
    QWidget* line = lineOf(card, "schedule", QStringLiteral("Shop rent"));
    // The same refusal applies to the switch: it returns to checked, and the bar's title changes
    // to "Not changed".
    QTest::mouseClick(line->findChild<ToggleSwitch*>(), Qt::LeftButton);
    EXPECT_TRUE(line->findChild<ToggleSwitch*>()->isChecked());
    EXPECT_EQ(card.failureBar()->title(), QStringLiteral("Not changed"));

    // Dropping only the trigger that refuses deletes lets the next delete through. The earlier
    // `line` pointer is reused, because the failed delete left that line in place.
    fixture.database().execute(QStringLiteral("DROP TRIGGER refuse_DELETE_recurring_expenses;"));
    QTest::mouseClick(link(line, QStringLiteral("Delete")), Qt::LeftButton);
    // A successful delete hides the earlier failure bar, and the card falls back to its empty
    // text.
    EXPECT_FALSE(card.failureBar()->isVisible());
    EXPECT_TRUE(repository().recurring().isEmpty());
    EXPECT_TRUE(texts().contains(QStringLiteral("No recurring expenses yet.")));
}

}  // namespace
}  // namespace nivora
