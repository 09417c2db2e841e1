/*
 * Exercises the Students screen end to end over the fixture desk: roster search, filters and
 * selection, the new-student and edit forms, removal, and the fee actions in a student's detail
 * header, then the screen inside the full app shell. Tests send mouse and key events and register
 * a handler with onNextModal before the click that opens each dialog. They check both what is
 * shown and the database rows, read back as '|'-joined strings. Selection lives in
 * selectedStudentIdProvider: setting it shows the detail, and filtering the student out hides the
 * detail without clearing the provider. One test builds its own archived school instead of using
 * this fixture.
 */
#include "features/students/students_screen.h"

#include "app/app_scope.h"
#include "app/app_shell.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/grid_list_view.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/tab_view.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/fees/presentation/bill_ahead_dialog.h"
#include "features/fees/presentation/extra_charge_dialog.h"
#include "features/fees/presentation/fee_preview_screen.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/fees/presentation/refund_advance_dialog.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/student_detail.h"
#include "features/students/presentation/student_form_dialog.h"
#include "features/students/presentation/student_ledger_tab.h"
#include "features/students/presentation/student_payments_tab.h"
#include "features/students/presentation/students_page.h"
#include "support/archived_school.h"
#include "support/fee_desk.h"
#include "support/modal.h"
#include "support/query_rows.h"
#include "support/screenshots.h"
#include "support/shown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace nivora {
namespace {

using testing::onNextModal;
using testing::settle;
using testing::shownEmptyTitles;

// The Students page over the fixture school with May billed, in a window of the program's
// size.
class StudentsScreenTest : public ::testing::Test {
protected:
    // A light theme and a fixed 1280x820 size keep screenshots and width-dependent layout the same
    // from run to run, and the window is shown so that visibility checks can hold.
    StudentsScreenTest() {
        testing::useLightTheme();
        screen.resize(1280, 820);
        screen.show();
        settle();
    }

    // Finds a named child of the given type anywhere under the parent. A missing child is recorded
    // as a non-fatal failure that carries the name, and null is still returned.
    template <typename Widget>
    Widget* child(const QWidget& parent, const char* name) {
        auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The same lookup, searched from the whole screen.
    template <typename Widget>
    Widget* child(const char* name) {
        return child<Widget>(screen, name);
    }
    // The roster grid. The helpers below read its rows, lines, cells and selection.
    DataGrid<Student>& grid() { return *child<DataGrid<Student>>("rosterGrid"); }
    // Full names in the grid's row order, which lets the tests check the roster's sort as well as
    // its contents.
    QStringList listed() {
        QStringList names;
        for (const Student& student : grid().rows()) {
            names << student.fullName();
        }
        return names;
    }
    // Scans the grid's lines for the student's id and clicks 120 px right of and 20 px below that
    // line's top-left corner in the viewport, which lands inside the row. If the student is not
    // among the lines, the test fails without a click.
    void tapRowOf(qint64 studentId) {
        for (int line = 0; line < grid().lineCount(); ++line) {
            if (grid().rowAt(line).id() == studentId) {
                GridListView* view = grid().listView();
                const QPoint point =
                    view->visualRect(view->model()->index(line, 0)).topLeft() + QPoint(120, 20);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "the student is not listed";
    }
    // The grid can hold several EmptyState children, so the title is taken only from one visible
    // within the grid, and only while the grid reports that it is showing its empty state.
    // Otherwise the result is an empty string.
    QString shownEmptyTitle() {
        for (EmptyState* empty : grid().findChildren<EmptyState*>()) {
            if (empty->isVisibleTo(&grid()) && grid().isShowingEmpty()) {
                return empty->title();
            }
        }
        return {};
    }
    // The detail shown, or null while "No student selected" is.
    StudentDetail* detail() {
        StudentDetail* shown = screen.page()->detail();
        // A detail that exists but is hidden counts as none, so visibility is checked as well as
        // null.
        return shown && shown->isVisible() ? shown : nullptr;
    }
    // Ctrl+A and Backspace clear the box before typing, so each call replaces the text rather than
    // appending to it, and an empty text just clears it.
    void type(const char* box, const QString& text) {
        auto* line = child<QLineEdit>(box);
        line->setFocus();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
        settle();
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }

    // The desk must be declared first, because the scope and then the screen are built from it in
    // declaration order.
    testing::FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    StudentsScreen screen{scope};
};

TEST_F(StudentsScreenTest, TheRosterSearchesFiltersAndSelects) {
    // Roll numbers as numbers ("A3" counts as 0, none before it), then names.
    EXPECT_EQ(listed(),
              (QStringList{"Hina Ahmed", "Bilal Ahmed", "Zara Malik", "Ali Raza", "Sara Khan"}));
    EXPECT_EQ(child<ThemedLabel>("count")->text(), QStringLiteral("5 students"));
    EXPECT_FALSE(child<LinkButton>("clearFilters")->isVisible());
    EXPECT_EQ(child<QComboBox>("classFilter")->currentText(), QStringLiteral("All classes"));
    EXPECT_EQ(child<QComboBox>("statusFilter")->currentText(), QStringLiteral("Active"));
    EXPECT_EQ(detail(), nullptr);
    EXPECT_TRUE(child<EmptyState>("noStudent")->isVisible());
    // cellAt(line, column).lines[0][0] is the first run of a cell's first line. The second student
    // listed shows roll A3, and the first shows an em dash for having no roll number.
    EXPECT_EQ(grid().cellAt(1, 0).lines.value(0).value(0).content, QStringLiteral("A3"));
    EXPECT_EQ(grid().cellAt(0, 0).lines.value(0).value(0).content, QStringLiteral("—"));
    // Column 1's second line holds the parent line, and column 2 starts with the GR number.
    EXPECT_EQ(grid().cellAt(0, 1).lines.value(1).value(0).content,
              QStringLiteral("Father of Hina Ahmed"));
    EXPECT_EQ(grid().cellAt(0, 2).lines.value(0).value(0).content, QStringLiteral("104"));

    type("search", QStringLiteral("ahmed"));
    EXPECT_EQ(listed(), (QStringList{"Hina Ahmed", "Bilal Ahmed"}));
    EXPECT_EQ(child<ThemedLabel>("count")->text(), QStringLiteral("2 students"));
    // ' ali ' can only match if the surrounding spaces are dropped. It then matches inside a
    // surname as well as a first name, and the results keep the roster's order.
    type("search", QStringLiteral(" ali "));
    EXPECT_EQ(listed(), (QStringList{"Zara Malik", "Ali Raza"}));
    // The clear link empties the search box as well as resetting the filters.
    QTest::mouseClick(child<LinkButton>("clearFilters"), Qt::LeftButton);
    settle();
    EXPECT_EQ(child<QLineEdit>("search")->text(), QString());
    EXPECT_EQ(grid().rows().size(), 5);

    // "Any status" brings in Omar, who is inactive; then only class Two.
    auto* status = child<QComboBox>("statusFilter");
    status->setFocus();
    // One Up press from Active reaches Any status, which then also makes the clear link appear.
    QTest::keyClick(status, Qt::Key_Up);
    settle();
    EXPECT_EQ(status->currentText(), QStringLiteral("Any status"));
    // Six rows: the five active students plus the inactive one.
    EXPECT_EQ(grid().rows().size(), 6);
    EXPECT_TRUE(child<LinkButton>("clearFilters")->isVisible());
    auto* classes = child<QComboBox>("classFilter");
    classes->setFocus();
    // Two Down presses from All classes reach Two - A, and the inactive student is listed last in
    // that class.
    QTest::keyClick(classes, Qt::Key_Down);
    QTest::keyClick(classes, Qt::Key_Down);
    settle();
    EXPECT_EQ(classes->currentText(), QStringLiteral("Two - A"));
    EXPECT_EQ(listed(), (QStringList{"Hina Ahmed", "Bilal Ahmed", "Omar Farooq"}));
    EXPECT_EQ(child<ThemedLabel>("count")->text(), QStringLiteral("3 students"));

    type("search", QStringLiteral("Omar"));
    // The count reads singular for one student and plural for zero.
    EXPECT_EQ(child<ThemedLabel>("count")->text(), QStringLiteral("1 student"));
    type("search", QStringLiteral("nobody"));
    EXPECT_EQ(child<ThemedLabel>("count")->text(), QStringLiteral("0 students"));
    // With filters set, the empty roster says no students match, which differs from the
    // empty-school title in a later test.
    EXPECT_EQ(shownEmptyTitle(), QStringLiteral("No students match these filters"));
    testing::saveScreenshots(&screen, QStringLiteral("students_no_match"));
    QTest::mouseClick(child<QPushButton>("clearFiltersButton"), Qt::LeftButton);
    settle();
    // The empty-state button resets the whole StudentFilters to a default-constructed value, so
    // the class and status boxes return to their defaults too.
    EXPECT_EQ(scope.students().studentFiltersProvider.read(), StudentFilters());
    EXPECT_EQ(classes->currentText(), QStringLiteral("All classes"));
    EXPECT_EQ(status->currentText(), QStringLiteral("Active"));

    // A tap selects; the detail follows the student in and out of the filtered list.
    tapRowOf(desk.ali);
    EXPECT_EQ(scope.students().selectedStudentIdProvider.read(), desk.ali);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(child<ThemedLabel>("studentName")->text(), QStringLiteral("Ali Raza"));
    // The class and the GR No never wrap inside themselves.
    EXPECT_EQ(child<ThemedLabel>("studentLine")->text(),
              QStringLiteral("s/o Father of Ali Raza  ·  One\u00A0-\u2060\u00A0A  ·  GR\u00A0101"));
    EXPECT_EQ(child<StatusPill>("statusPill")->label(), QStringLiteral("Active"));
    EXPECT_EQ(child<StatusPill>("statusPill")->tone(), PillTone::success);
    // In the roster's sort the tapped student is the fourth line, index 3, and only that line is
    // selected.
    EXPECT_TRUE(grid().isSelectedAt(3));
    EXPECT_FALSE(grid().isSelectedAt(0));
    QStringList actions;
    // Visible buttons that share the status pill's parent are the detail's header actions. Without
    // an advance on record there is no Refund advance button among them.
    for (QPushButton* button : detail()->findChildren<QPushButton*>()) {
        if (button->isVisible() &&
            button->parentWidget() == child<StatusPill>("statusPill")->parentWidget()) {
            actions << button->text();
        }
    }
    EXPECT_EQ(actions, (QStringList{"Payment", "Extra charge", "Bill ahead", "Edit", "Remove"}));
    testing::saveScreenshots(&screen, QStringLiteral("students_profile"));

    // Searching for another name hides the detail but keeps the selected id. Clearing the search
    // brings the same student's detail back with no new tap.
    type("search", QStringLiteral("Sara"));
    EXPECT_EQ(detail(), nullptr);
    EXPECT_EQ(scope.students().selectedStudentIdProvider.read(), desk.ali);
    type("search", QString());
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->studentId(), desk.ali);
}

TEST_F(StudentsScreenTest, ANewStudentTakesTheProposedNumbersJoinsTheSiblingAndIsSelected) {
    // Giving an existing student this father's CNIC lets the form's sibling check find them when
    // the same CNIC is typed below.
    desk.database().execute(
        QStringLiteral("UPDATE students SET father_cnic = '35201-1234567-1' WHERE id = ?;"),
        desk.ali);
    // With the roster filtered on class One, the new-student form comes with that class chosen and
    // GR and roll numbers already filled in.
    scope.students().studentFiltersProvider.setClass(desk.classOne);
    settle();
    onNextModal<StudentFormDialog>([&](StudentFormDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New student"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Add student"));
        EXPECT_EQ(child<QLineEdit>(dialog, "grNo")->text(), QStringLiteral("107"));
        EXPECT_EQ(child<QLineEdit>(dialog, "rollNo")->text(), QStringLiteral("11"));
        EXPECT_EQ(child<QComboBox>(dialog, "classChoice")->currentText(),
                  QStringLiteral("One - A"));
        // A new student's form has no status box, while the edit form in a later test has one with
        // two entries.
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("status")), nullptr);
        auto* suggestion = child<InfoBar>(dialog, "siblingSuggestion");
        EXPECT_FALSE(suggestion->isVisible());

        // Enter with a name missing saves nothing and says what is missing.
        QTest::keyClicks(child<QLineEdit>(dialog, "fullName"), QStringLiteral("Usman Raza"));
        // Return while the father's name is still empty keeps the dialog open, and the count stays
        // at the fixture's six students.
        QTest::keyClick(child<QLineEdit>(dialog, "fullName"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(rows("SELECT COUNT(*) FROM students;"), QStringList{"6"});

        QTest::keyClicks(child<QLineEdit>(dialog, "fatherName"), QStringLiteral("Raza Khan"));
        QTest::keyClicks(child<QLineEdit>(dialog, "fatherCnic"), QStringLiteral("35201-1234567-1"));
        EXPECT_TRUE(suggestion->isVisible());
        EXPECT_EQ(suggestion->text(), QStringLiteral("Same father's CNIC as Ali Raza (One - A)."));
        auto* link = child<QCheckBox>(dialog, "linkSibling");
        EXPECT_EQ(link->text(), QStringLiteral("Make them a family when saved"));
        EXPECT_FALSE(link->isChecked());
        // Ticking the box sets linkSibling in the form value that the dialog saves.
        link->click();
        EXPECT_TRUE(dialog.form().linkSibling);
        testing::saveScreenshots(&dialog, QStringLiteral("student_form_new"));
        // With both names now filled in, Return submits the form and accepts the dialog.
        QTest::keyClick(child<QLineEdit>(dialog, "fatherName"), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    QTest::mouseClick(child<QPushButton>("newStudent"), Qt::LeftButton);
    settle();

    // Reads the newest row. family_id IS NOT NULL reads 1 only if the new student was put into a
    // family.
    const QStringList added = rows(
        "SELECT id, gr_no, roll_no, class_id, full_name, family_id"
        " IS NOT NULL FROM students ORDER BY id DESC LIMIT 1;");
    ASSERT_EQ(added.size(), 1);
    // section(sep, 0, 0) takes the id field alone. section(sep, 1) takes everything from the
    // second field to the end, so the rest can be compared in one string.
    const qint64 id = added.constFirst().section(QLatin1Char('|'), 0, 0).toLongLong();
    EXPECT_EQ(added.constFirst().section(QLatin1Char('|'), 1),
              QStringLiteral("107|11|%1|Usman Raza|1").arg(desk.classOne));
    // Both students are now in one family, named after the existing sibling's father, and ordered
    // by sibling_order with the newcomer second.
    EXPECT_EQ(rows("SELECT s.full_name FROM students s JOIN families f ON f.id = s.family_id"
                   " WHERE f.name = 'Father of Ali Raza family' ORDER BY s.sibling_order;"),
              (QStringList{"Ali Raza", "Usman Raza"}));
    // Adding a student from a roster that has rows selects the new student and opens their detail.
    EXPECT_EQ(scope.students().selectedStudentIdProvider.read(), id);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->studentId(), id);
    EXPECT_TRUE(listed().contains(QStringLiteral("Usman Raza")));
    // A new student has no challans: the ledger says so.
    detail()->tabs()->setCurrentIndex(1);
    settle();
    EXPECT_EQ(shownEmptyTitles(*detail()), QStringList{"No challans yet"});
    detail()->tabs()->setCurrentIndex(2);
    settle();
    EXPECT_EQ(shownEmptyTitles(*detail()), QStringList{"No payments yet"});
}

TEST(StudentsScreenArchiveTest, ANewStudentIsNotPutIntoTheArchivedClassTheRosterIsFilteredOn) {
    testing::useLightTheme();
    testing::ArchivedSchool school;
    // addAlikeClasses returns the ids of the classes it adds, and archivedTwo belongs to the
    // archived session.
    const qint64 archivedTwo = school.addAlikeClasses().archivedTwo;
    AppScope scope{school.database(), school.folder(), school.clock()};
    StudentsScreen screen{scope};
    screen.resize(1280, 820);
    screen.show();
    // The roster's filter lists the archived session's classes too.
    scope.students().studentFiltersProvider.setClass(archivedTwo);
    settle();
    // Every student's id and class, read before and after the attempt, so that an unchanged list
    // proves nothing was written.
    const auto rows = [&] {
        return testing::queryRows(school.database(),
                                  QStringLiteral("SELECT id, class_id FROM students ORDER BY id;"));
    };
    const QStringList before = rows();

    onNextModal<StudentFormDialog>([&](StudentFormDialog& dialog) {
        auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("classChoice"));
        ASSERT_NE(choice, nullptr);
        // The roster's archived class is not carried into the form. No class is chosen, and the
        // form value has no class id.
        EXPECT_EQ(choice->currentIndex(), -1);
        EXPECT_FALSE(dialog.form().classId().has_value());
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("fullName")),
                         QStringLiteral("Usman Raza"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("fatherName")),
                         QStringLiteral("Raza Khan"));
        // Saving without a class keeps the dialog open and shows why in its error bar.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.errorBar()->isVisible());
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Choose a class for this student."));
        testing::saveScreenshots(&dialog, QStringLiteral("student_form_archived_class"));
    });
    QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("newStudent")), Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(), before);
}

TEST_F(StudentsScreenTest, ABirthDateIsRecordedWhenPickedEvenTheOneThePickerShowsFirst) {
    scope.students().studentFiltersProvider.setClass(desk.classOne);
    settle();
    // The calendar of the date of birth picker, opened as F4 opens it.
    const auto calendarOf = [](QDateEdit* dob) {
        dob->setFocus();
        QTest::keyClick(dob, Qt::Key_F4);
        return dob->calendarWidget()->findChild<QTableView*>();
    };
    // Each case has a label for the trace, an action on the picker, and the dob text expected in
    // the row. NULL is how rows() reads a missing value.
    struct Case {
        const char* how;
        std::function<void(QDateEdit*)> pick;
        QString stored;
    };
    // The three picking cases all end on the date the picker already shows, so the stored value
    // differs from the untouched case only because the user picked it.
    const Case cases[] = {
        {"left alone", [](QDateEdit*) {}, QStringLiteral("NULL")},
        {"clicked in the calendar",
         [&](QDateEdit* dob) {
             QTableView* days = calendarOf(dob);
             ASSERT_NE(days, nullptr);
             // The first day cell reading 1 is the first of the month shown; the weekday
             // names and the week numbers stand in the first row and column.
             const QCalendarWidget& calendar = *dob->calendarWidget();
             const int firstRow =
                 calendar.horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
             const int firstColumn =
                 calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
             for (int row = firstRow; row < days->model()->rowCount(); ++row) {
                 for (int column = firstColumn; column < days->model()->columnCount(); ++column) {
                     const QModelIndex day = days->model()->index(row, column);
                     if (day.data().toString() == QStringLiteral("1")) {
                         QTest::mouseClick(days->viewport(), Qt::LeftButton, {},
                                           days->visualRect(day).center());
                         return;
                     }
                 }
             }
             ADD_FAILURE() << "no first of the month";
         },
         QStringLiteral("2015-01-01")},
        {"chosen in the calendar with Enter",
         [&](QDateEdit* dob) {
             QTableView* days = calendarOf(dob);
             ASSERT_NE(days, nullptr);
             // Return in the calendar's day table chooses the day it has highlighted, which is the
             // date already shown.
             QTest::keyClick(days, Qt::Key_Return);
         },
         QStringLiteral("2015-01-01")},
        {"typed over the box",
         [](QDateEdit* dob) {
             dob->setFocus();
             QTest::keyClick(dob, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(dob, QStringLiteral("01/01/2015"));
         },
         QStringLiteral("2015-01-01")},
    };
    // Each case admits a student with a numbered name, so its own row can be read back by
    // full_name.
    int admitted = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        const QString name = QStringLiteral("Usman Raza %1").arg(++admitted);
        onNextModal<StudentFormDialog>([&](StudentFormDialog& dialog) {
            QTest::keyClicks(child<QLineEdit>(dialog, "fullName"), name);
            QTest::keyClicks(child<QLineEdit>(dialog, "fatherName"), QStringLiteral("Raza Khan"));
            auto* dob = child<QDateEdit>(dialog, "dob");
            // The picker starts at 2015-01-01 and must still show it after the action, so no case
            // changes the date itself.
            EXPECT_EQ(dob->date(), QDate(2015, 1, 1));
            test.pick(dob);
            EXPECT_EQ(dob->date(), QDate(2015, 1, 1));
            QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
            // If the dialog refuses to save, the error bar's text is printed with the failure.
            EXPECT_EQ(dialog.result(), QDialog::Accepted)
                << dialog.errorBar()->text().toStdString();
        });
        QTest::mouseClick(child<QPushButton>("newStudent"), Qt::LeftButton);
        settle();
        EXPECT_EQ(
            desk.rows(QStringLiteral("SELECT dob FROM students WHERE full_name = '%1';").arg(name)),
            QStringList{test.stored});
    }
}

TEST_F(StudentsScreenTest, EditingKeepsTheTabAndRemovingIsRefusedWhileChallansExist) {
    scope.students().selectedStudentIdProvider.set(desk.ali);
    settle();
    StudentDetail* shown = detail();
    ASSERT_NE(shown, nullptr);
    QTabBar* tabs = shown->tabs()->tabBar();
    EXPECT_EQ(tabs->count(), 4);
    // The ledger tab is opened before editing, so the check after saving can show that the edit
    // kept it.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    EXPECT_EQ(shown->tabs()->currentIndex(), 1);

    onNextModal<StudentFormDialog>([&](StudentFormDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Edit Ali Raza"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Save changes"));
        // An existing student's form has a status box with two choices, which the new-student form
        // lacks.
        EXPECT_EQ(child<QComboBox>(dialog, "status")->count(), 2);
        auto* name = child<QLineEdit>(dialog, "fullName");
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Ali Raza Khan"));
        testing::saveScreenshots(&dialog, QStringLiteral("student_form_edit"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*shown, "edit"), Qt::LeftButton);
    settle();
    // The detail is the same object after the save and is updated in place, which is why its open
    // tab survives.
    EXPECT_EQ(detail(), shown);
    EXPECT_EQ(shown->tabs()->currentIndex(), 1);
    EXPECT_EQ(child<ThemedLabel>("studentName")->text(), QStringLiteral("Ali Raza Khan"));
    EXPECT_TRUE(listed().contains(QStringLiteral("Ali Raza Khan")));

    // Ali has May's challan: the engine's sentence, and Ali stays.
    onNextModal<ContentDialog>([&](ContentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Remove Ali Raza Khan?"));
        EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Cancel"));
        testing::saveScreenshots(&dialog, QStringLiteral("student_remove_question"));
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*shown, "remove"), Qt::LeftButton);
    settle();
    // The refusal is an InfoBar in the detail that explains why, and the student stays both
    // selected and stored.
    auto* refused = child<InfoBar>(*shown, "removeError");
    EXPECT_TRUE(refused->isVisible());
    EXPECT_EQ(refused->title(), QStringLiteral("Cannot remove"));
    EXPECT_EQ(refused->text(),
              QStringLiteral("This student already has fee challans, so deleting them would "
                             "leave gaps in your collection records. Use Leave school instead, "
                             "which keeps their history and deals with what they leave behind."));
    EXPECT_EQ(detail(), shown);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM students WHERE full_name = 'Ali Raza Khan';"),
              QStringList{"1"});
    testing::saveScreenshots(&screen, QStringLiteral("students_cannot_remove"));

    // A student without challans goes, and with them the detail.
    const qint64 newcomer = desk.students().save(Student({.grNo = QStringLiteral("200"),
                                                          .fullName = QStringLiteral("Nida Asif"),
                                                          .fatherName = QStringLiteral("Asif"),
                                                          .classId = desk.classOne,
                                                          .admissionDate = QDate(2025, 5, 15)}));
    scope.students().studentListProvider.invalidate();
    scope.students().selectedStudentIdProvider.set(newcomer);
    settle();
    ASSERT_NE(detail(), nullptr);
    onNextModal<ContentDialog>([&](ContentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Remove Nida Asif?"));
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*detail(), "remove"), Qt::LeftButton);
    settle();
    // Removing a student who has no challans deletes the row, clears the selection and shows the
    // no-student state again.
    EXPECT_EQ(detail(), nullptr);
    EXPECT_TRUE(child<EmptyState>("noStudent")->isVisible());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM students WHERE gr_no = '200';"), QStringList{"0"});
    EXPECT_FALSE(listed().contains(QStringLiteral("Nida Asif")));
}

TEST_F(StudentsScreenTest, AStudentAdmittedFromTheEmptyRosterIsNotSelectedAndAFailedLinkIsSaid) {
    // Making every student inactive leaves the default Active filter with nothing to show, and the
    // trigger aborts every insert into families, so any family link made after a save fails.
    desk.database().execute(QStringLiteral("UPDATE students SET status = 'inactive';"));
    desk.database().execute(
        QStringLiteral("UPDATE students SET guardian_phone = '0300-1234567' WHERE id = ?;"),
        desk.ali);
    desk.database().execute(
        QStringLiteral("CREATE TRIGGER no_families BEFORE INSERT ON families"
                       " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END;"));
    // The rows changed behind the list provider, so it is invalidated before the empty state is
    // checked.
    scope.students().studentListProvider.invalidate();
    settle();
    EXPECT_EQ(shownEmptyTitle(), QStringLiteral("No students yet"));
    testing::saveScreenshots(&screen, QStringLiteral("students_empty"));

    onNextModal<StudentFormDialog>([&](StudentFormDialog& dialog) {
        // The roster is on All classes, so the form starts with no class chosen.
        EXPECT_EQ(child<QComboBox>(dialog, "classChoice")->currentIndex(), -1);
        QTest::keyClicks(child<QLineEdit>(dialog, "fullName"), QStringLiteral("Usman Raza"));
        QTest::keyClicks(child<QLineEdit>(dialog, "fatherName"), QStringLiteral("Raza Khan"));
        // The phone is typed without its dash and still matches the existing number stored with
        // one.
        QTest::keyClicks(child<QLineEdit>(dialog, "phone"), QStringLiteral("03001234567"));
        EXPECT_EQ(child<InfoBar>(dialog, "siblingSuggestion")->text(),
                  QStringLiteral("Same guardian phone as Ali Raza (One - A)."));
        child<QCheckBox>(dialog, "linkSibling")->click();
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // No class chosen: said, and nothing written.
        EXPECT_TRUE(dialog.errorBar()->isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not save"));
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Choose a class for this student."));
        EXPECT_FALSE(dialog.isBusy());
        testing::saveScreenshots(&dialog, QStringLiteral("student_form_refused"));
        auto* choice = child<QComboBox>(dialog, "classChoice");
        choice->setFocus();
        // Down from no choice picks the first class, and choosing a class fills the roll number.
        QTest::keyClick(choice, Qt::Key_Down);
        EXPECT_EQ(child<QLineEdit>(dialog, "rollNo")->text(), QStringLiteral("11"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    QTest::mouseClick(child<QPushButton>("addStudent"), Qt::LeftButton);
    settle();
    // The student is saved even though the family link failed, so family_id stays NULL.
    EXPECT_EQ(rows("SELECT full_name, status, family_id FROM students ORDER BY id DESC LIMIT 1;"),
              QStringList{"Usman Raza|active|NULL"});
    // A student admitted while the roster was empty is listed but not selected, unlike the new
    // student in the earlier test.
    EXPECT_FALSE(scope.students().selectedStudentIdProvider.read().has_value());
    EXPECT_EQ(listed(), QStringList{"Usman Raza"});
    auto* notice = child<InfoBar>("pageNotice");
    EXPECT_TRUE(notice->isVisible());
    // The page notice says the save succeeded and passes the family error's text, including the
    // trigger's message, into the sentence.
    EXPECT_EQ(notice->text(), QStringLiteral("Saved, but could not put them into the family: "
                                             "Could not create the family: the disk is full"));
    testing::saveScreenshots(&screen, QStringLiteral("students_family_failed"));
}

TEST_F(StudentsScreenTest, APaymentTakenFromTheDetailShowsInItsTabsAndItsReceiptOpensHere) {
    scope.students().selectedStudentIdProvider.set(desk.ali);
    settle();
    StudentDetail* shown = detail();
    ASSERT_NE(shown, nullptr);
    // Tab 2 is the payments tab, empty until the payment below is taken.
    shown->tabs()->setCurrentIndex(2);
    settle();
    EXPECT_EQ(shownEmptyTitles(*shown), QStringList{"No payments yet"});

    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receive payment from Ali Raza"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("receivedBy")),
                         QStringLiteral("Imran"));
        // The question after it offers the receipt.
        onNextModal<ContentDialog>([](ContentDialog& recorded) {
            EXPECT_EQ(recorded.title(), QStringLiteral("Receipt R-2505-0001 recorded"));
            QTest::mouseClick(recorded.primaryButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(*shown, "payment"), Qt::LeftButton);
    settle();

    // The receipt's preview stands over the Students page, inside the content area.
    ASSERT_EQ(screen.pages()->depth(), 1);
    auto* receipt = qobject_cast<ReceiptPreviewScreen*>(screen.pages()->top());
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->preview().title(), QStringLiteral("Receipt: R-2505-0001"));
    QTest::keyClick(screen.pages()->top(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(screen.pages()->depth(), 0);
    ASSERT_EQ(detail(), shown);

    DataGrid<Payment>& payments = *shown->findChild<StudentPaymentsTab*>()->grid();
    ASSERT_EQ(payments.lineCount(), 1);
    EXPECT_EQ(payments.cellAt(0, 0).lines.value(0).value(0).content, QStringLiteral("R-2505-0001"));
    // The grid shows Rs. 3,500/- and the table stores 350000. Amounts are kept in hundredths of a
    // rupee, as the 1500 advance stored as 150000 below confirms.
    EXPECT_EQ(payments.cellAt(0, 3).lines.value(0).value(0).content, QStringLiteral("Rs. 3,500/-"));
    EXPECT_EQ(payments.cellAt(0, 6).lines.value(0).value(0).content, QStringLiteral("Imran"));
    testing::saveScreenshots(&screen, QStringLiteral("students_payments"));
    EXPECT_EQ(rows("SELECT SUM(amount), MIN(received_by) FROM payments;"),
              QStringList{"350000|Imran"});
    shown->tabs()->setCurrentIndex(1);
    settle();
    bool paid = false;
    // Passes if any visible KPI tile on the ledger tab shows the amount paid.
    for (KpiTile* tile : shown->findChildren<KpiTile*>()) {
        paid = paid || (tile->isVisible() && tile->value() == QStringLiteral("Rs. 3,500/-"));
    }
    EXPECT_TRUE(paid);
}

TEST_F(StudentsScreenTest, TheHeaderRefundsTheAdvanceChargesExtraAndBillsAhead) {
    // Recording an advance for the student makes a Refund advance button appear in the header.
    desk.advance(desk.ali, testing::rupees(1500), QDate(2025, 5, 14), QStringLiteral("R-9"));
    scope.students().selectedStudentIdProvider.set(desk.ali);
    settle();
    StudentDetail* shown = detail();
    ASSERT_NE(shown, nullptr);
    const auto actions = [&] {
        QStringList texts;
        for (QPushButton* button : shown->findChildren<QPushButton*>()) {
            if (button->isVisible() &&
                button->parentWidget() == child<StatusPill>("statusPill")->parentWidget()) {
                texts << button->text();
            }
        }
        return texts;
    };
    EXPECT_EQ(actions(), (QStringList{"Payment", "Refund advance", "Extra charge", "Bill ahead",
                                      "Edit", "Remove"}));
    testing::saveScreenshots(&screen, QStringLiteral("students_fee_header"));
    // The detail notice's title, or an empty string when the notice is hidden or absent.
    const auto notice = [&] {
        auto* bar = child<InfoBar>(*shown, "detailNotice");
        return bar && bar->isVisible() ? bar->title() : QString();
    };

    // The whole advance paid back: said, and the button goes with it.
    onNextModal<RefundAdvanceDialog>([&](RefundAdvanceDialog& dialog) {
        // The refund dialog starts with the whole advance, 1500, as its amount.
        EXPECT_EQ(child<AmountBox>(dialog, "amount")->text(), QStringLiteral("1500"));
        QTest::keyClicks(child<QLineEdit>(dialog, "reason"), QStringLiteral("Left the school"));
        auto* approval = child<ApprovalFields>(dialog, "approval");
        approval->approverBox()->setFocus();
        // Down on the approver box picks the first approver, and the PIN is typed after it.
        QTest::keyClick(approval->approverBox(), Qt::Key_Down);
        QTest::keyClicks(approval->pinBox(), QStringLiteral("1111"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // If the dialog stays open, the error bar's text is printed with the failure.
        EXPECT_FALSE(dialog.isVisible()) << dialog.errorBar()->text().toStdString();
    });
    QTest::mouseClick(child<QPushButton>(*shown, "refundAdvance"), Qt::LeftButton);
    settle();
    EXPECT_EQ(notice(), QStringLiteral("Advance refunded"));
    EXPECT_EQ(child<InfoBar>(*shown, "detailNotice")->text(),
              QStringLiteral("It comes off the collection figures for today, and is listed in the "
                             "Cancellations, Write-offs and Refunds report."));
    // Once the whole advance is refunded, the Refund advance button is no longer shown.
    EXPECT_EQ(actions(), (QStringList{"Payment", "Extra charge", "Bill ahead", "Edit", "Remove"}));
    EXPECT_EQ(rows("SELECT SUM(amount) FROM advance_refunds;"), QStringList{"150000"});

    // Books on this month's bill.
    onNextModal<ExtraChargeDialog>([&](ExtraChargeDialog& dialog) {
        QTest::keyClicks(child<QLineEdit>(dialog, "description"), QStringLiteral("Books"));
        QTest::keyClicks(child<AmountBox>(dialog, "amount"), QStringLiteral("1,200"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << dialog.errorBar()->text().toStdString();
    });
    QTest::mouseClick(child<QPushButton>(*shown, "extraCharge"), Qt::LeftButton);
    settle();
    // The extra charge joins this month's existing challan rather than a new one, and the notice
    // names that challan.
    EXPECT_EQ(notice(), QStringLiteral("Charged to QV-2505-0001"));
    EXPECT_EQ(rows("SELECT c.challan_no FROM challan_items i JOIN challans c ON c.id = i.challan_id"
                   " WHERE i.description = 'Books';"),
              QStringList{"QV-2505-0001"});

    // The rest of the session, April included: eleven months, each in the ledger beside May.
    onNextModal<BillAheadDialog>([&](BillAheadDialog& dialog) {
        // Eleven months are left in the session, counting April, and with the billed May the
        // student ends up with 12 challans.
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Bill 11 months"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << dialog.errorBar()->text().toStdString();
    });
    QTest::mouseClick(child<QPushButton>(*shown, "billAhead"), Qt::LeftButton);
    settle();
    EXPECT_EQ(notice(), QStringLiteral("11 months billed"));
    EXPECT_EQ(child<InfoBar>(*shown, "detailNotice")->text(),
              QStringLiteral("Take the payment against them when it arrives."));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM challans WHERE student_id = %1;")
                       .arg(desk.ali)
                       .toUtf8()
                       .constData()),
              QStringList{"12"});
    shown->tabs()->setCurrentIndex(1);
    settle();
    int months = 0;
    DataGrid<LedgerEntry>& ledger = *shown->findChild<StudentLedgerTab*>()->grid();
    // Each month adds one heading line to the ledger. Advance headings are skipped, so the count
    // matches the 12 challans.
    for (int line = 0; line < ledger.lineCount(); ++line) {
        months += ledger.line(line).heading &&
                  !ledger.headingLabelAt(line).startsWith(QStringLiteral("Advance"));
    }
    EXPECT_EQ(months, 12);
    testing::saveScreenshots(&screen, QStringLiteral("students_fee_actions"));
}

TEST_F(StudentsScreenTest, InTheWindowAtItsOwnSize) {
    // Auto backup is switched off in the saved settings before the shell is built over the same
    // scope.
    scope.core().appSettingsProvider.save(
        scope.core().appSettingsProvider.read().copyWith({.autoBackupEnabled = false}));
    ThemeModeNotifier themeMode(Brightness::light);
    // Ali part paid by cheque with an advance left over: every header button and every month
    // action is shown, and the payments grid has a row.
    desk.record(desk.fullReceipt());
    AppShell shell(scope, themeMode);
    shell.resize(1280, 800);
    shell.show();
    shell.showPage(AppShell::students);
    scope.students().selectedStudentIdProvider.set(desk.ali);
    settle();
    auto* page = qobject_cast<StudentsScreen*>(shell.pageWidget(AppShell::students));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->page()->detail(), nullptr);
    // Screenshots the four tabs in turn, so every tab has been laid out before the width checks
    // below.
    for (int tab = 0; tab < 4; ++tab) {
        page->page()->detail()->tabs()->setCurrentIndex(tab);
        settle();
        testing::saveScreenshots(&shell, QStringLiteral("students_shell_%1").arg(tab));
    }
    // Beside the roster the detail is narrower than the payments' columns: the ones that can
    // go give way, and those left keep their widths, the last ending inside the grid.
    StudentDetail& shown = *page->page()->detail();
    DataGrid<Payment>& payments = *shown.findChild<StudentPaymentsTab*>()->grid();
    const int width = payments.contentWidth();
    // columnSpans gives each column's start and width at this content width, and a width of 0
    // marks a column that gave way.
    const QList<QPair<int, int>> spans = payments.columnSpans(width);
    EXPECT_LT(width, 620);
    QStringList kept;
    for (int column = 0; column < payments.columnCount(); ++column) {
        if (spans.at(column).second > 0) {
            kept << payments.column(column).label;
        }
    }
    // The columns kept are Receipt, Date and Amount, plus a last column with an empty label.
    EXPECT_EQ(kept, (QStringList{"Receipt", "Date", "Amount", ""}));
    // The receipt column keeps its full 120 even though the grid is narrower than 620.
    EXPECT_EQ(spans.at(0).second, 120);
    EXPECT_LE(spans.last().first + spans.last().second, width);

    // The month's heading keeps its challan number whole beside the month's actions, and the
    // particulars keep room for a fee's name.
    DataGrid<LedgerEntry>& ledger = *shown.findChild<StudentLedgerTab*>()->grid();
    EXPECT_EQ(ledger.headingLabelShownAt(0), QStringLiteral("May 2025  ·  QV-2505-0001"));
    // The particulars column, index 1, is given at least 150 px.
    EXPECT_GE(ledger.columnSpans(ledger.contentWidth()).at(1).second, 150);

    // Every figure whole, the buttons' labels 6 clear of their icons.
    for (KpiTile* tile : shown.findChildren<KpiTile*>()) {
        const QFontMetrics figure(AppTheme::current().font(TextStyle::subtitle));
        // Each tile is at least as wide as its value in the subtitle font plus 32, so no figure is
        // cut off.
        EXPECT_GE(tile->width(), figure.horizontalAdvance(tile->value()) + 32)
            << tile->value().toStdString();
    }
    auto* payment = child<QPushButton>(shown, "payment");
    // The button's size hint covers the label's advance, plus 14, plus the 6 px gap from the icon.
    EXPECT_GE(payment->sizeHint().width(),
              payment->fontMetrics().horizontalAdvance("Payment") + 14 + 6);
}

}  // namespace
}  // namespace nivora
