/*
 * Checks, for every dialog with two or more buttons, the button captions left to right, that the
 * primary button is last, and that only the primary button answers Enter. Each case arms
 * `readNext` before calling its `open` step, because `open` blocks inside the dialog's own event
 * loop. The polling timer then fires inside that loop and finds the active modal `ContentDialog`.
 * It can filter the dialog with `is` and drive it with `reach`. It snapshots the buttons through
 * `seen` and rejects the dialog so that `open` returns, and the test loop then compares the
 * snapshot with the case's expected buttons. The cases run in order over one shared desk, so any
 * database change a case makes is seen by the cases after it.
 */
#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/backup_service.h"
#include "core/settings/app_settings_notifier.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/link_button.h"
#include "core/window/window_close_guard.h"
#include "features/expenses/data/expense_providers.h"
#include "features/expenses/data/expense_repository.h"
#include "features/expenses/presentation/expense_category_dialog.h"
#include "features/expenses/presentation/expense_form_dialog.h"
#include "features/expenses/presentation/receipt_preview_dialog.h"
#include "features/expenses/presentation/recurring_expense_dialog.h"
#include "features/families/data/family_providers.h"
#include "features/families/presentation/add_child_dialog.h"
#include "features/families/presentation/family_detail.h"
#include "features/families/presentation/family_form_dialog.h"
#include "features/families/presentation/find_families_dialog.h"
#include "features/families/presentation/month_dialog.h"
#include "features/families/presentation/month_range_dialog.h"
#include "features/families/presentation/sibling_discount_dialog.h"
#include "features/fees/presentation/bill_ahead_dialog.h"
#include "features/fees/presentation/cancel_challan_dialog.h"
#include "features/fees/presentation/extra_charge_dialog.h"
#include "features/fees/presentation/generate_dialog.h"
#include "features/fees/presentation/installment_plan_dialog.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/fees/presentation/payment_recorded_dialog.h"
#include "features/fees/presentation/refund_advance_dialog.h"
#include "features/fees/presentation/remove_charge_dialog.h"
#include "features/fees/presentation/void_receipt_dialog.h"
#include "features/settings/data/approver_change_form.h"
#include "features/settings/data/setting_saver.h"
#include "features/settings/presentation/approver_change_dialog.h"
#include "features/settings/presentation/archive_card.h"
#include "features/settings/presentation/backup_card.h"
#include "features/settings/presentation/session_dialog.h"
#include "features/setup/data/class_months_editor.h"
#include "features/setup/data/terms_editor.h"
#include "features/setup/presentation/setup_class_dates_dialog.h"
#include "features/setup/presentation/setup_class_months_dialog.h"
#include "features/students/presentation/discount_dialog.h"
#include "features/students/presentation/end_discount_dialog.h"
#include "features/students/presentation/leave_school_dialog.h"
#include "features/students/presentation/promote_dialog.h"
#include "features/students/presentation/student_detail.h"
#include "features/students/presentation/student_form_dialog.h"
#include "support/active_window.h"
#include "support/dialog_buttons.h"
#include "support/family_desk.h"
#include "support/grid_clicks.h"
#include "support/grid_lines.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace nivora {
namespace {

using testing::onNextModal;
using testing::rupees;

// The buttons along the bottom of a dialog as they stand, left to right, and whether the
// filled one is last and the only one Enter presses.
struct Seen {
    // Holds the captions exactly as the buttons show them, in the order `buttonsLeftToRight`
    // returns.
    QStringList buttons;
    // Starts true, so a dialog with no primary button or no buttons passes this check.
    bool filledLast = true;
    // Stays true until any button's default flags disagree with whether that button is the primary
    // one.
    bool enterPressesOnlyTheFilled = true;
};

// A button counts as taking Enter when it is default or auto-default. For example, a "Cancel" left
// auto-default beside a default "Save" clears `enterPressesOnlyTheFilled`, and so does a primary
// button with neither flag.
Seen seen(const ContentDialog& dialog) {
    const QList<QPushButton*> shown = testing::buttonsLeftToRight(dialog);
    Seen result;
    for (QPushButton* button : shown) {
        result.buttons.append(button->text());
        const bool filled = button == dialog.primaryButton();
        // The mismatch runs both ways: a non-primary button that takes Enter fails, and so does a
        // primary button that does not.
        if (filled != (button->isDefault() || button->autoDefault())) {
            result.enterPressesOnlyTheFilled = false;
        }
    }
    // The check holds trivially when the dialog has no primary button or no visible buttons.
    // Otherwise the rightmost button must be the primary one.
    result.filledLast = dialog.primaryButton() == nullptr || shown.isEmpty() ||
                        shown.constLast() == dialog.primaryButton();
    return result;
}

// Waits for the dialog `is` picks (any, without it) to be the active modal window (a dialog
// opened inside another), brings it to the state `reach` drives it to, reads its buttons into `into` and
// closes it with no result.
void readNext(std::function<bool(const ContentDialog&)> is,
              std::function<void(ContentDialog&)> reach, std::optional<Seen>& into) {
    // The timer has no parent and is created on the heap, so it outlives this call. It is only
    // deleted through `deleteLater` inside its own slot.
    auto* timer = new QTimer;
    // The counter is shared because the lambda captures by value, and each firing must add to the
    // same count.
    auto tries = std::make_shared<int>(0);
    // `into` is captured by reference. The caller's optional is written while the caller is still
    // blocked in `open()`.
    QObject::connect(timer, &QTimer::timeout, [=, &into] {
        auto* dialog = qobject_cast<ContentDialog*>(QApplication::activeModalWidget());
        // Keeps polling while there is no modal `ContentDialog` yet, or while `is` rejects the one
        // shown. An example is the `AddChildDialog` that opens before the "Move Hina Ahmed?"
        // confirmation.
        if (dialog == nullptr || (is && !is(*dialog))) {
            // 300 tries at the 10 ms interval give roughly three seconds of polling before the
            // failure is reported.
            if (++*tries > 300) {
                timer->deleteLater();
                ADD_FAILURE() << "no such dialog was shown";
            }
            return;
        }
        // The timer is stopped before `reach` runs, because clicks and `processEvents` spin the
        // event loop and would otherwise fire this slot again on the same dialog.
        timer->stop();
        timer->deleteLater();
        // The dialog must become the active window before it is driven or read.
        EXPECT_TRUE(testing::activate(*dialog));
        if (reach) {
            reach(*dialog);
        }
        // Lets the layout changes caused by `reach` land before reading. For example, the generate
        // dialog swaps to its checking step with different buttons.
        QApplication::processEvents();
        into = seen(*dialog);
        // Rejecting ends the dialog's `exec` with no result, so the case's `open` returns and no
        // action is taken.
        dialog->reject();
    });
    // Polling only begins once an event loop runs, which happens inside the modal `exec` that
    // `open` enters.
    timer->start(10);
}

// Used by cases whose wanted dialog is a second one opened from inside the first.
bool titled(const ContentDialog& dialog, const QString& title) {
    return dialog.title() == title;
}

// The family desk with a window over it: the Raza family (Ali, Sara, Zara) and the Ahmed family
// (Bilal, Hina), receipts, an advance and Ali's May instalment plan.
class DialogButtonsTest : public ::testing::Test {
protected:
    // `scope` is built from the desk's database, folder and clock. This relies on `desk` being
    // declared before `scope`, since members initialise in declaration order.
    DialogButtonsTest() : scope(desk.database(), desk.folder(), desk.clock()) {
        testing::useLightTheme();
        // Gives the dialogs a shown parent of a fixed size for the cases to open over.
        window.resize(1200, 860);
        window.show();
    }

    Student student(qint64 id) { return desk.student(id); }
    // Dereferences the lookup directly, so the id must name an existing family.
    Family family(qint64 id) { return *desk.families.byId(id); }
    // Searches the academics' classes for the desk's Class One, and returns a default-built class
    // if none matches.
    SchoolClass classOne() {
        for (const SchoolClass& schoolClass : desk.academics().classes()) {
            if (schoolClass.id == desk.classOne) {
                return schoolClass;
            }
        }
        return {};
    }

    // Must stay declared before `scope`, whose constructor reads from it.
    testing::FamilyDesk desk;
    AppScope scope;
    QWidget window;
};

// Every dialog of the program with two or more buttons, with its buttons as the design of each
// gives them, left to right: "Cancel" (or "Keep it", "Nothing", "Close", "Later") first, the
// filled button last, a step back ("Back", "Follow the charge") before "Cancel".
TEST_F(DialogButtonsTest, EveryDialogStandsItsButtonsInItsOrderWithTheFilledOneLast) {
    // `is` and `reach` default to empty. `readNext` then reads whichever modal `ContentDialog`
    // appears first and reads it unchanged.
    struct Case {
        const char* dialog;
        QStringList buttons;
        std::function<void()> open;
        // Which dialog to read, when the one opened first is not it.
        std::function<bool(const ContentDialog&)> is = {};
        std::function<void(ContentDialog&)> reach = {};
    };
    // Ali's May challan carries the agreed instalment plan, while Sara's has none. This is why the
    // two instalment cases show different buttons.
    const Challan aliMay = desk.may(desk.ali);
    const Challan saraMay = desk.may(desk.sara);
    ExpenseRepository& expenses = *scope.expenses().expenseRepositoryProvider.read();
    Expense spent{.amount = rupees(1200), .expenseDate = QDate(2025, 5, 10)};
    // The id returned by `add` is stored so that the edit and delete cases open on a saved
    // expense.
    spent.id = expenses.add(spent);
    // Both editors are built once and shared by the setup wizard's class dialogs below.
    ClassMonthsEditor monthsEditor(scope.core(), scope.setup());
    TermsEditor termsEditor(scope.core(), scope.setup());
    // If no fee head matches the desk's sports id, `sports` stays default-built.
    FeeHead sports;
    for (const FeeHead& head : desk.academics().feeHeads()) {
        if (head.id == desk.sports) {
            sports = head;
        }
    }
    // `firstTerm` likewise stays default-built unless a term with the desk's id is found.
    Term firstTerm;
    for (const Term& term : desk.academics().terms()) {
        if (term.id == desk.firstTerm) {
            firstTerm = term;
        }
    }
    SettingSaver saver(scope.core().appSettingsProvider);
    BackupCard backups(scope.core(), saver, &window);
    // Gives the card a close action that does nothing, so the staged-restore path has something to
    // call without ending the test process.
    backups.setCloseApp([] {});
    // Makes a real backup file in a "Backups" folder under the desk's folder, for both restore
    // cases to offer.
    const BackupFile backup =
        scope.core().backupServiceProvider.read()->backupNow(desk.folder() + QStringLiteral("/Backups"), 3);
    // The family detail is shown and given events before the cases run, so that its grid buttons
    // and its delete button exist and can be clicked.
    FamilyDetail raza(scope, desk.razaFamily, {}, &window);
    raza.resize(1000, 700);
    raza.show();
    QApplication::processEvents();

    // The cases run in list order over one shared desk. "Remove a student off the roll" changes
    // Zara's status in the database, and every later case sees that change.
    const QList<Case> cases{
        // The fee desk.
        {"generate challans, choosing", {"Cancel", "Preview"},
         [&] { showGenerateDialog(&window, scope); }},
        {"generate challans, checking", {"Back", "Cancel", "Generate 0 challans"},
         [&] { showGenerateDialog(&window, scope); }, {},
         [](ContentDialog& dialog) {
             // Selecting all and pressing the primary button moves the dialog to its checking
             // step. The title check confirms that step was reached before the buttons are read.
             QTest::mouseClick(dialog.findChild<LinkButton*>(QStringLiteral("selectAll")),
                               Qt::LeftButton);
             QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
             EXPECT_EQ(dialog.title(), QStringLiteral("Check before generating"));
         }},
        {"bill ahead", {"Cancel", "Bill 10 months"},
         [&] { showBillAheadDialog(&window, scope, student(desk.ali)); }},
        {"extra charge", {"Cancel", "Add charge"},
         [&] { showExtraChargeDialog(&window, scope, student(desk.ali)); }},
        {"remove a charge", {"Cancel", "Remove"},
         [&] {
             // `constFirst` needs Sara's May challan to have at least one item.
             RemoveChargeDialog dialog(desk.challans().itemsFor(saraMay.id).constFirst(), &window);
             dialog.exec();
         }},
        {"cancel a challan", {"Keep it", "Cancel challan"},
         [&] { showCancelChallanDialog(&window, scope, saraMay); }},
        {"void a receipt", {"Cancel", "Void receipt"},
         [&] { showVoidReceiptDialog(&window, scope, desk.ali, QStringLiteral("Ali Raza")); }},
        {"refund an advance", {"Cancel", "Refund"},
         [&] {
             showRefundAdvanceDialog(&window, scope, rupees(1000), desk.ali,
                                     QStringLiteral("Ali Raza"));
         }},
        {"agree an instalment plan", {"Close", "Agree plan"},
         [&] { showInstallmentPlanDialog(&window, scope, saraMay); }},
        {"an instalment plan agreed", {"Close", "Cancel plan"},
         [&] { showInstallmentPlanDialog(&window, scope, aliMay); }},
        {"take a payment", {"Cancel", "Record payment"},
         [&] { showPaymentDialog(&window, scope, desk.sara, QStringLiteral("Sara Khan")); }},
        {"payment recorded on a challan", {"Nothing", "Updated challan", "Receipt"},
         [&] {
             showPaymentRecorded(&window, scope, QStringLiteral("R-2505-0001"), aliMay.id,
                                 aliMay.challanNo);
         }},
        {"payment recorded", {"Nothing", "Receipt"},
         [&] { showPaymentRecorded(&window, scope, QStringLiteral("R-2505-0002")); }},
        // Families.
        {"new family", {"Cancel", "Create family"},
         [&] { showFamilyForm(&window, scope.families()); }},
        {"move a child from another family", {"Cancel", "Move to Raza family"},
         [&] {
             // The handler runs on the add-child dialog: it searches for Hina and picks the first
             // line, which opens the move confirmation. The case's `is` then selects that
             // confirmation by its title.
             onNextModal<AddChildDialog>([](AddChildDialog& dialog) {
                 QTest::keyClicks(dialog.searchBox(), QStringLiteral("Hina"));
                 testing::clickGridLine(*dialog.grid(), 0);
             });
             showAddChildDialog(&window, scope.families(), family(desk.razaFamily));
         },
         [](const ContentDialog& dialog) { return titled(dialog, QStringLiteral("Move Hina Ahmed?")); }},
        {"find families", {"Cancel", "Link 0 families"},
         [&] { showFindFamiliesDialog(&window, scope.families()); }},
        {"sibling discounts", {"Cancel", "Save sibling discounts"},
         [&] { showSiblingDiscountDialog(&window, scope, desk.ahmedFamily); }},
        {"take a child out of a family", {"Cancel", "Take out"},
         [&] {
             // Clicks the "Take out of the family" button on the first line of the Raza family's
             // grid, which opens the confirmation being read.
             testing::clickButton(*raza.grid(), 0, QStringLiteral("Take out of the family"));
         }},
        {"delete a family", {"Cancel", "Delete family"},
         [&] {
             // The family detail's "delete" button opens the delete confirmation.
             QTest::mouseClick(raza.findChild<QPushButton*>(QStringLiteral("delete")),
                               Qt::LeftButton);
         }},
        {"a month to print", {"Cancel", "Print"},
         [&] { pickMonth(&window, QDate(2025, 5, 1), QStringLiteral("Print family challans")); }},
        {"months to print", {"Cancel", "Print"},
         [&] {
             pickMonthRange(&window, QDate(2025, 4, 1), QStringLiteral("Family statement"),
                            QDate(2025, 5, 1));
         }},
        // Students.
        {"new student", {"Cancel", "Add student"}, [&] { showStudentForm(&window, scope); }},
        {"remove a student on the roll", {"Cancel", "Delete", "Leave school…"},
         [&] {
             // Ali is still on the roll, so the removal dialog also offers "Leave school…". The
             // next case shows the same dialog for a student who has left, where it does not.
             StudentDetail detail(scope, student(desk.ali), &window);
             detail.show();
             QTest::mouseClick(detail.findChild<QPushButton*>(QStringLiteral("remove")),
                               Qt::LeftButton);
         }},
        {"remove a student off the roll", {"Cancel", "Delete"},
         [&] {
             // Marks Zara as having left on 1 May 2025 directly in the database, so her removal
             // dialog offers only "Delete".
             desk.database().execute(QStringLiteral(
                 "UPDATE students SET status = 'left', left_on = '2025-05-01'"
                 " WHERE id = ?;"),
                                     desk.zara);
             StudentDetail detail(scope, student(desk.zara), &window);
             detail.show();
             QTest::mouseClick(detail.findChild<QPushButton*>(QStringLiteral("remove")),
                               Qt::LeftButton);
         }},
        {"give a discount", {"Cancel", "Give discount"},
         [&] { showDiscountDialog(&window, scope, student(desk.ali)); }},
        {"end a discount", {"Cancel", "End discount"},
         [&] {
             showEndDiscountDialog(&window, scope,
                                   desk.concessions().forStudent(desk.sara).constFirst(),
                                   student(desk.sara));
         }},
        {"promote a class", {"Cancel", "Promote"},
         [&] { showPromoteDialog(&window, scope, desk.classOne); }},
        {"leave the school", {"Cancel", "Mark as left"},
         [&] { showLeaveSchoolDialog(&window, scope, student(desk.sara)); }},
        // Expenses.
        {"new expense", {"Cancel", "Add expense"},
         [&] { showExpenseFormDialog(&window, scope.expenses()); }},
        {"an expense", {"Cancel", "Delete", "Save"},
         [&] { showExpenseFormDialog(&window, scope.expenses(), spent); }},
        {"delete an expense", {"Cancel", "Delete"},
         [&] {
             // The expense form's secondary button is its Delete, which opens the confirmation
             // that this case reads.
             onNextModal<ExpenseFormDialog>([](ExpenseFormDialog& dialog) {
                 QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
             });
             showExpenseFormDialog(&window, scope.expenses(), spent);
         },
         [](const ContentDialog& dialog) { return titled(dialog, QStringLiteral("Delete this expense?")); }},
        {"an expense's receipt", {"Open externally", "Close"},
         [&] {
             // Points at a receipt path that is never created, so the preview opens with its two
             // buttons.
             showReceiptPreview(&window, QStringLiteral("receipts/missing.png"), desk.folder());
         }},
        {"new expense category", {"Cancel", "Add category"},
         [&] {
             ExpenseCategoryDialog dialog(scope.expenses(), std::nullopt, &window);
             dialog.exec();
         }},
        {"new recurring expense", {"Cancel", "Add schedule"},
         [&] {
             RecurringExpenseDialog dialog(scope.expenses(), std::nullopt, &window);
             dialog.exec();
         }},
        // Settings.
        {"new session", {"Cancel", "Create session"},
         [&] {
             SessionDialog dialog(scope.core(), std::nullopt,
                                  scope.core().sessionListProvider.read(), &window);
             dialog.exec();
         }},
        {"add an approver", {"Cancel", "Save"},
         [&] {
             ApproverChangeDialog dialog(scope.core(), ApproverChange::add, std::nullopt, &window);
             dialog.exec();
         }},
        {"remove an approver", {"Cancel", "Remove"},
         [&] {
             ApproverChangeDialog dialog(scope.core(), ApproverChange::remove,
                                         desk.approvers().active().constFirst(), &window);
             dialog.exec();
         }},
        {"restore a backup", {"Cancel", "Restore"}, [&] { backups.restore(backup); }},
        {"a restore staged", {"Later", "Close the app now"},
         [&] {
             // Confirms the first restore question, so the restore is staged and a second dialog
             // titled "Backup ready to load" appears. That second dialog is the one read.
             onNextModal<ContentDialog>(
                 [](ContentDialog& dialog) { dialog.primaryButton()->click(); });
             backups.restore(backup);
         },
         [](const ContentDialog& dialog) { return titled(dialog, QStringLiteral("Backup ready to load")); }},
        // The setup wizard's class dialogs.
        {"a class's own months", {"Follow the charge", "Cancel", "Save"},
         [&] {
             // Passing a class's own months set adds a "Follow the charge" step back, whereas
             // `std::nullopt` in the next case leaves only Cancel and Save.
             SetupClassMonthsDialog dialog(sports, classOne(), MonthSet{5},
                                           monthsEditor, QString(), &window);
             dialog.exec();
         }},
        {"a class's months", {"Cancel", "Save"},
         [&] {
             SetupClassMonthsDialog dialog(sports, classOne(), std::nullopt, monthsEditor,
                                           QString(), &window);
             dialog.exec();
         }},
        {"a class's own dates", {"Cancel", "Follow the school", "Save"},
         [&] {
             SetupClassDatesDialog dialog(firstTerm, classOne(), desk.session.billingMonths(),
                                          firstTerm.period, termsEditor, &window);
             dialog.exec();
         }},
        // The window's close guard.
        {"close the window over a full page", {"Cancel", "Exit Nivora", "Close preview"},
         [&] { WindowCloseGuard::askWithDialog(&window); }, {},
         [](ContentDialog& dialog) {
             // Saves screenshots of the close-guard question while it is still open, before it is
             // read and rejected.
             testing::saveScreenshots(&dialog, QStringLiteral("close_guard_question"));
         }},
    };
    // For each case, `readNext` is armed first, then `open` blocks in the dialog until the reader
    // rejects it, and only then is the result checked.
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.dialog);
        std::optional<Seen> buttons;
        readNext(shown.is, shown.reach, buttons);
        shown.open();
        // Handles any events still pending from the dialog that just closed before the result is
        // checked and the next case opens.
        QApplication::processEvents();
        // A dialog that was never read ends the whole test here, so the later cases do not run.
        ASSERT_TRUE(buttons.has_value());
        EXPECT_EQ(buttons->buttons, shown.buttons);
        EXPECT_TRUE(buttons->filledLast);
        EXPECT_TRUE(buttons->enterPressesOnlyTheFilled);
    }
}

}  // namespace
}  // namespace nivora
