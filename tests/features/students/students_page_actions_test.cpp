/*
 * Drives the Students page's own actions through real clicks and keys on a shown StudentsScreen,
 * then checks both the widgets and the rows written to the fixture database. Each test registers a
 * handler with onNextModal before the click that opens a dialog, and that handler fills in and
 * confirms the dialog. The checks that follow the opening click see what the confirmed dialog did.
 * The fixture builds the desk, then an AppScope over its database, folder and clock, then the
 * screen over that scope. The helpers end with settle, so the reads that follow see the updated
 * state.
 */
#include "features/students/students_screen.h"

#include "app/app_scope.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/tab_view.h"
#include "core/widgets/window_notice.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/discount_card.h"
#include "features/students/presentation/discount_dialog.h"
#include "features/students/presentation/end_discount_dialog.h"
#include "features/students/presentation/leave_school_dialog.h"
#include "features/students/presentation/promote_dialog.h"
#include "features/students/presentation/student_detail.h"
#include "features/students/presentation/student_discounts_tab.h"
#include "features/students/presentation/students_page.h"
#include "support/dialog_keys.h"
#include "support/fee_desk.h"
#include "support/modal.h"
#include "support/screenshots.h"
#include "support/shown.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace nivora {
namespace {

using testing::approveWithKeys;
using testing::childNamed;
using testing::onNextModal;
using testing::settle;

// The Students page over the fixture school with May billed: promotion and pass-out from its
// header, the discounts tab and leaving school from a student's detail, each from the click
// that starts it to what it writes.
class StudentsPageActionsTest : public ::testing::Test {
protected:
    // A light theme and a fixed 1280x820 size keep screenshots and width-dependent layout the same
    // from run to run, and the window must be shown for the isVisible checks in the tests to hold.
    StudentsPageActionsTest() {
        testing::useLightTheme();
        screen.resize(1280, 820);
        screen.show();
        settle();
    }

    QWidget& page() { return *screen.page(); }
    // Selects the student and waits for their detail.
    StudentDetail& select(qint64 studentId) {
        // Selecting through the provider instead of clicking a roster row means no row geometry is
        // involved, and the detail appears for whichever student id is set.
        scope.students().selectedStudentIdProvider.set(studentId);
        settle();
        StudentDetail* detail = screen.page()->detail();
        // gtest's ASSERT macros only work in functions returning void, so this reference-returning
        // helper can only record a missing detail with EXPECT.
        EXPECT_NE(detail, nullptr);
        return *detail;
    }
    void click(QWidget* button) {
        // This helper returns void, so ASSERT_NE may stop it early, and a null button fails the
        // test before any click is sent to it.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Shows the roster's students of every status, so a student who leaves stays in view.
    void showAnyStatus() {
        testing::pick(childNamed<QComboBox>(page(), QStringLiteral("statusFilter")),
                      QStringLiteral("Any status"));
        settle();
    }
    // The expectations below show that each result row comes back as one string with its columns
    // joined by '|' and a NULL read as the text NULL.
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    // Members are built in declaration order, and scope and screen are both built from the desk,
    // so the desk must come first.
    testing::FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    StudentsScreen screen{scope};
};

// A promotion has two outcomes: a pass-out reports in a window-level notice, and a real move to
// the next class reports in the page's own success notice.
TEST_F(StudentsPageActionsTest, PromoteClassPassesOutQuietlyAndSaysHowManyWerePromoted) {
    // A pass-out is reported by its dialog over the window; the page adds nothing.
    onNextModal<PromoteDialog>([&](PromoteDialog& dialog) {
        // With the roster still on All classes, the from box starts with no class chosen (index
        // -1), so the handler must pick one.
        EXPECT_EQ(childNamed<QComboBox>(dialog, QStringLiteral("from"))->currentIndex(), -1);
        testing::pick(childNamed<QComboBox>(dialog, QStringLiteral("from")),
                      QStringLiteral("One - A"));
        testing::pick(childNamed<QComboBox>(dialog, QStringLiteral("target")),
                      QStringLiteral("Pass out (they have finished school)"));
        // Nothing was billed after May, so nothing is cancelled and no PIN is asked.
        EXPECT_FALSE(dialog.findChild<ApprovalFields*>()->isVisible());
        // The primary button confirms inside the handler, and the checks after the page click
        // below depend on this confirmation.
        click(dialog.primaryButton());
    });
    click(childNamed<QPushButton>(page(), QStringLiteral("promoteClass")));
    // findChild returns null when no InfoBar has that name, so this proves the page shows no
    // notice of its own for a pass-out.
    EXPECT_EQ(page().findChild<InfoBar*>(QStringLiteral("pageNotice")), nullptr);
    // The pass-out notice is searched for on the top-level window rather than on the page.
    auto* passedOut = screen.window()->findChild<WindowNotice*>(QStringLiteral("windowNotice"));
    ASSERT_NE(passedOut, nullptr);
    EXPECT_EQ(passedOut->bar()->title(), QStringLiteral("2 students passed out"));
    click(passedOut->bar()->findChild<QAbstractButton*>());
    // Both students sharing the named student's class are now passed_out, listed in id order.
    EXPECT_EQ(rows("SELECT full_name, status FROM students WHERE class_id = "
                   "(SELECT class_id FROM students WHERE full_name = 'Ali Raza') ORDER BY id;"),
              (QStringList{"Ali Raza|passed_out", "Sara Khan|passed_out"}));

    // The roster's class is the one proposed.
    testing::pick(childNamed<QComboBox>(page(), QStringLiteral("classFilter")),
                  QStringLiteral("Two - A"));
    settle();
    // The roster is now filtered on Two - A, so the from box should come preset to that class
    // without being picked.
    onNextModal<PromoteDialog>([&](PromoteDialog& dialog) {
        EXPECT_EQ(childNamed<QComboBox>(dialog, QStringLiteral("from"))->currentText(),
                  QStringLiteral("Two - A"));
        testing::pick(childNamed<QComboBox>(dialog, QStringLiteral("target")),
                      QStringLiteral("Three - A"));
        click(dialog.primaryButton());
    });
    click(childNamed<QPushButton>(page(), QStringLiteral("promoteClass")));
    // A real promotion reports on the page itself, unlike the pass-out above, with a success
    // severity and a hint about roll numbers.
    auto* notice = childNamed<InfoBar>(page(), QStringLiteral("pageNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->severity(), InfoBarSeverity::success);
    EXPECT_EQ(notice->title(), QStringLiteral("2 students promoted"));
    EXPECT_EQ(
        notice->text(),
        QStringLiteral("Roll numbers were cleared. Assign new ones from the class register."));
    // The two promoted students have NULL roll numbers, which COALESCE shows as '-', and the
    // student already in class Three keeps roll number 1.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT full_name, COALESCE(roll_no, '-') FROM students "
                                       "WHERE class_id = %1 ORDER BY id;")
                            .arg(desk.classThree)),
              (QStringList{"Bilal Ahmed|-", "Hina Ahmed|-", "Zara Malik|1"}));
    // Class Two is empty now, and so is the roster filtered on it.
    EXPECT_EQ(testing::shownEmptyTitles(page()),
              (QStringList{"No students match these filters", "No student selected"}));
    testing::saveScreenshots(&screen, QStringLiteral("students_promoted"));
}

TEST_F(StudentsPageActionsTest, TheDiscountsTabGivesAndEndsADiscount) {
    StudentDetail& detail = select(desk.sara);
    QTabBar* tabs = detail.tabs()->tabBar();
    // Discounts is the fourth of four tabs, and it is clicked at the centre of its tab rect, as a
    // user would.
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Discounts"));
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(3).center());
    settle();
    auto* tab = detail.findChild<StudentDiscountsTab*>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
    // The fixture student starts with one discount, the scholarship, so there is one card before
    // the new discount is added.
    ASSERT_EQ(tab->cards().size(), 1);

    onNextModal<DiscountDialog>([&](DiscountDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Discount for Sara Khan"));
        QTest::keyClicks(childNamed<QLineEdit>(dialog, QStringLiteral("value")),
                         QStringLiteral("5"));
        QTest::keyClicks(childNamed<QLineEdit>(dialog, QStringLiteral("reason")),
                         QStringLiteral("Staff child"));
        // The approval fields are filled with the PIN by keyboard. The value typed as 5 is stored
        // as 500, and the stored 1000 is titled 10% off below, so a discount value is kept as the
        // percentage times 100.
        approveWithKeys(dialog, QStringLiteral("1111"));
        click(dialog.primaryButton());
    });
    click(tab->addButton());
    // The new row opens on the fixture's date and has a NULL active_to, shown as '-', while the
    // scholarship keeps its earlier start.
    EXPECT_EQ(rows("SELECT value, reason, active_from, COALESCE(active_to, '-') FROM "
                   "concessions WHERE student_id = (SELECT id FROM students WHERE full_name = "
                   "'Sara Khan') ORDER BY id;"),
              (QStringList{"1000|Scholarship|2025-04-01|-", "500|Staff child|2025-05-20|-"}));
    // The tab rebuilds its cards after saving, so a second card appears without reselecting the
    // student.
    ASSERT_EQ(tab->cards().size(), 2);
    testing::saveScreenshots(&screen, QStringLiteral("students_discounts_tab"));

    // The newest first: ending the scholarship, second, with this month.
    onNextModal<EndDiscountDialog>([&](EndDiscountDialog& dialog) {
        // The end dialog's title turns the stored 1000 back into 10%.
        EXPECT_EQ(dialog.title(), QStringLiteral("End 10% off"));
        approveWithKeys(dialog, QStringLiteral("1111"));
        click(dialog.primaryButton());
    });
    click(tab->cards().at(1)->endButton());
    // Ending within this month sets active_to to the month's last day, 2025-05-31, and leaves the
    // new staff discount open.
    EXPECT_EQ(rows("SELECT value, COALESCE(active_to, '-') FROM concessions WHERE student_id = "
                   "(SELECT id FROM students WHERE full_name = 'Sara Khan') ORDER BY id;"),
              (QStringList{"1000|2025-05-31", "500|-"}));
}

TEST_F(StudentsPageActionsTest, RemoveOffersLeavingSchoolWhichClearsARefusedDelete) {
    showAnyStatus();
    StudentDetail& detail = select(desk.bilal);
    // Deleting a student with challans is refused.
    onNextModal<ContentDialog>([&](ContentDialog& dialog) {
        // When a delete would be refused, the question's primary button offers to leave school
        // instead. The secondary button carries on with the delete, which produces the refusal
        // checked next.
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Leave school…"));
        click(dialog.secondaryButton());
    });
    click(childNamed<QPushButton>(detail, QStringLiteral("remove")));
    // The refusal is an InfoBar inside the detail, and the same pointer is checked again later to
    // show that leaving school hides it.
    auto* refused = childNamed<InfoBar>(detail, QStringLiteral("removeError"));
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isVisible());

    // The leave-school dialog opens from the question's primary button, so its handler is
    // registered inside the question's handler, before that click.
    onNextModal<ContentDialog>([&](ContentDialog& question) {
        testing::saveScreenshots(&question, QStringLiteral("student_remove_question_leave"));
        onNextModal<LeaveSchoolDialog>([&](LeaveSchoolDialog& dialog) {
            EXPECT_EQ(dialog.title(), QStringLiteral("Bilal Ahmed is leaving"));
            settle();
            QTest::keyClicks(childNamed<QLineEdit>(dialog, QStringLiteral("note")),
                             QStringLiteral("Moved to Lahore"));
            // May's dues stay owed and nothing else moves money: no reason or PIN.
            EXPECT_FALSE(dialog.findChild<ApprovalFields*>()->isVisible());
            click(dialog.primaryButton());
            // result() reads Accepted once the primary button has closed the dialog, which shows
            // the leave was not refused.
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        click(question.primaryButton());
    });
    click(childNamed<QPushButton>(detail, QStringLiteral("remove")));
    // Leaving writes the status, the leaving date and the typed note onto the student's own row
    // instead of deleting it.
    EXPECT_EQ(rows("SELECT status, left_on, leaving_note FROM students WHERE full_name = "
                   "'Bilal Ahmed';"),
              QStringList{"left|2025-05-15|Moved to Lahore"});
    // The detail widget is the same object as before, so the earlier refused pointer still points
    // into it and can be checked for being hidden.
    ASSERT_EQ(screen.page()->detail(), &detail);
    EXPECT_FALSE(refused->isVisible());
    // The status pill shows the leaving date in day/month/year form.
    EXPECT_EQ(childNamed<StatusPill>(detail, QStringLiteral("statusPill"))->label(),
              QStringLiteral("Left 15/05/2025"));

    // Off the roll, only deleting is offered.
    onNextModal<ContentDialog>([&](ContentDialog& question) {
        // A null primary button means Leave school is no longer offered once the student has left;
        // only the secondary, deleting, remains.
        EXPECT_EQ(question.primaryButton(), nullptr);
        EXPECT_NE(question.secondaryButton(), nullptr);
    });
    click(childNamed<QPushButton>(detail, QStringLiteral("remove")));
}

}  // namespace
}  // namespace nivora
