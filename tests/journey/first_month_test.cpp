/*
 * Drives a school's first month through the program's own screens with Qt Test key and mouse
 * events, and reads the database only to check what each step stored. The fixture lists nine steps
 * as member-function pointers, and the test runs them in order through run. run traces each step
 * under its name, times it, checks the money rules afterwards and ends the journey at the first
 * step that throws or fails fatally. The steps share one database folder and one clock that
 * nextDay moves forward, so each builds on what the earlier ones left: the students admitted, the
 * challans billed, the receipts recorded. Dialogs are answered by handlers registered with
 * onNextModal just before the click that opens them.
 */
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/money_text.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/tab_view.h"
#include "core/widgets/themed_label.h"
#include "features/alerts/alerts_screen.h"
#include "features/dashboard/dashboard_screen.h"
#include "features/dashboard/presentation/dashboard_body.h"
#include "features/expenses/expenses_screen.h"
#include "features/expenses/presentation/expense_form_dialog.h"
#include "features/families/families_screen.h"
#include "features/families/presentation/families_page.h"
#include "features/families/presentation/family_detail.h"
#include "features/families/presentation/family_list_pane.h"
#include "features/fees/fees_screen.h"
#include "features/fees/presentation/billed_amount_box.h"
#include "features/fees/presentation/cancel_challan_dialog.h"
#include "features/fees/presentation/charges_dialog.h"
#include "features/fees/presentation/fee_preview_screen.h"
#include "features/fees/presentation/fees_page.h"
#include "features/fees/presentation/generate_dialog.h"
#include "features/fees/presentation/payment_dialog.h"
#include "features/fees/presentation/void_receipt_dialog.h"
#include "features/reports/presentation/report_controls_card.h"
#include "features/reports/presentation/report_preview.h"
#include "features/reports/presentation/reports_page.h"
#include "features/reports/reports_screen.h"
#include "features/settings/presentation/approver_change_dialog.h"
#include "features/settings/presentation/approvers_card.h"
#include "features/settings/presentation/backup_card.h"
#include "features/settings/presentation/pin_box.h"
#include "features/settings/presentation/settings_screen.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_fee_grid_step.h"
#include "features/setup/presentation/setup_fee_head_row.h"
#include "features/setup/presentation/setup_fee_head_step.h"
#include "features/setup/presentation/setup_footer.h"
#include "features/setup/presentation/setup_phone_list.h"
#include "features/setup/presentation/setup_profile_step.h"
#include "features/setup/presentation/setup_screen.h"
#include "features/students/presentation/discount_dialog.h"
#include "features/students/presentation/leave_school_dialog.h"
#include "features/students/presentation/student_detail.h"
#include "features/students/presentation/student_discounts_tab.h"
#include "features/students/presentation/student_form_dialog.h"
#include "features/students/presentation/student_payments_tab.h"
#include "features/students/presentation/students_page.h"
#include "features/students/students_screen.h"
#include "journey.h"
#include "support/dialog_keys.h"
#include "support/grid_clicks.h"
#include "support/grid_lines.h"
#include "support/modal.h"
#include "support/setup_class_key.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabBar>

#include <iostream>

namespace nivora {
namespace {

using testing::onNextModal;

// Iqra Model School's first month, April 2025, through the window alone: every step is keys
// and clicks on the program's own screens; the database is only read, to check each step.
class FirstMonthTest : public testing::Journey {
public:
    // One entry of the journey. number and name only label the trace and the timing line; body is
    // a member-function pointer that run calls on this fixture.
    struct Step {
        int number;
        const char* name;
        void (FirstMonthTest::*body)();
    };

    // Runs one step under its name, then checks the money rules; false when the step could
    // not be done, which ends the journey there.
    bool run(const Step& step) {
        // The label goes into SCOPED_TRACE, each failure message and the timing line, so a failure
        // reads as, for example, "step 4, a counter payment and a family payment".
        const std::string name =
            "step " + std::to_string(step.number) + ", " + std::string(step.name);
        SCOPED_TRACE(name);
        QElapsedTimer timer;
        timer.start();
        // An exception from the step body, or from the checks after it, becomes a non-fatal
        // failure and ends the journey. The later steps build on this step's data, so they would
        // otherwise run on a half-done school.
        try {
            (this->*step.body)();
            settle();
            // The money check runs after settle, so it sees what the body's last click stored.
            expectMoneyHeld();
        } catch (const std::exception& error) {
            ADD_FAILURE() << name << " stopped on " << error.what();
            return false;
        }
        std::cout << "[ journey  ] " << name << ": " << timer.elapsed() << " ms" << std::endl;
        // An ASSERT inside a step body, its lambdas or the helpers below returns only from the
        // function it sits in. HasFatalFailure catches any of them here and stops the journey.
        if (HasFatalFailure()) {
            ADD_FAILURE() << name << " could not be done through the window";
            return false;
        }
        return true;
    }

    // The classes, named as the class boxes list them.
    static QString classOne() { return QStringLiteral("Class 1 - A"); }
    // The names carry the section, as in "Class 2 - A", matching both the class boxes and the
    // report rows checked in step 7.
    static QString classTwo() { return QStringLiteral("Class 2 - A"); }

    // The step bodies, run in this order by the test at the end; each finds its starting state in
    // what the earlier ones stored.
    void setUpTheSchool();
    void admitSixStudents();
    void billTheMonth();
    void takePayments();
    void putMistakesRight();
    void seeAStudentLeave();
    void lookAtTheFigures();
    void recordAnExpense();
    void backUpAndRestore();

    // The PIN given to the owner in step 1 and typed into each later approval.
    static QString ownerPin() { return QStringLiteral("4826"); }

    // Taps the student's line in the roster of the Students page; their detail once it shows.
    StudentDetail* selectStudent(StudentsScreen& students, const QString& name);
    // Clicks the detail's tab of that caption.
    static void showTab(StudentDetail& detail, const QString& caption);
    // Narrows the fee challans to the one student by the search box; their line is the first.
    static void searchChallans(FeesPage& page, const QString& text);

    // Answers the question that follows a recorded payment with "Receipt", which opens the
    // receipt over the page; `receiptNo` gets the number the question names.
    static void openReceiptWhenRecorded(QString& receiptNo);
};

// Clicks the first roster line whose student has that full name. The detail is returned even when
// the expectation below fails, so callers check it for null themselves. It returns null when the
// roster grid is missing or no student has that name.
StudentDetail* FirstMonthTest::selectStudent(StudentsScreen& students, const QString& name) {
    auto* roster = find<DataGrid<Student>>(&students, "rosterGrid");
    if (roster == nullptr) {
        return nullptr;
    }
    for (int line = 0; line < roster->lineCount(); ++line) {
        if (roster->rowAt(line).fullName() == name) {
            testing::clickGridLine(*roster, line);
            settle();
            StudentDetail* detail = students.page()->detail();
            EXPECT_TRUE(detail != nullptr && detail->student().fullName() == name)
                << "the detail does not show " << name.toStdString();
            return detail;
        }
    }
    ADD_FAILURE() << name.toStdString() << " is not on the roster";
    return nullptr;
}

// Finds the tab by its visible caption rather than its index and clicks the centre of its
// rectangle, as a user would. An unknown caption adds a failure and clicks nothing.
void FirstMonthTest::showTab(StudentDetail& detail, const QString& caption) {
    QTabBar* tabs = detail.tabs()->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (tabs->tabText(tab) == caption) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            settle();
            return;
        }
    }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

void FirstMonthTest::searchChallans(FeesPage& page, const QString& text) {
    // retype replaces whatever the box held, so a second search does not append to the first.
    retype(page.searchBox(), text);
    settle();
    // This fatal assertion ends only this helper; the caller keeps going, and run stops the
    // journey after the step.
    ASSERT_GE(page.grid()->lineCount(), 1) << "no challan of " << text.toStdString();
}

// Step 1: every step of the wizard, then the owner who approves with a PIN.
void FirstMonthTest::setUpTheSchool() {
    // The gate shows the wizard only for a new folder; any other page fails the step at once.
    auto* wizard = qobject_cast<SetupScreen*>(window().gate().page());
    ASSERT_NE(wizard, nullptr) << "an empty folder does not open on the setup wizard";
    // The controller's state holds the wizard's current step number and its last error, which next
    // prints when the number is not the one expected.
    SetupController& controller = scope().setup().setupControllerProvider;
    // Each press of the footer's main button must move the wizard on by exactly one step. For
    // example, next(2) after the profile means the profile was accepted. A refused step keeps the
    // old number and shows the controller's error in the failure.
    const auto next = [&](int expected) {
        QTest::mouseClick(wizard->footer()->mainButton(), Qt::LeftButton);
        settle();
        ASSERT_EQ(controller.state().step, expected)
            << controller.state().error.value_or(QString()).toStdString();
    };
    // Focuses the box first so the key events go where a user's would; a missing box fails the
    // lambda before any typing.
    const auto type = [](QWidget* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClicks(box, text);
    };

    // Return on whatever has focus on the welcome page starts the wizard, taking it to step 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_EQ(controller.state().step, 1);
    auto* profile = qobject_cast<SetupProfileStep*>(wizard->currentBody());
    ASSERT_NE(profile, nullptr);
    type(profile->nameBox(), QStringLiteral("Iqra Model School"));
    // Tab moves on from the name to the next box, which receives the address; this exercises the
    // tab order as well as the address.
    QTest::keyClick(profile->nameBox(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12 Mall Road, Lahore"));
    type(profile->phoneList()->numberBox(0), QStringLiteral("0300-1234567"));
    photograph(QStringLiteral("step1_wizard_profile"));
    next(2);
    // The session offered on 1 April 2025, and the classes it offers.
    next(3);
    next(4);

    // A computer fee every month beside tuition and admission.
    auto* heads = qobject_cast<SetupFeeHeadStep*>(wizard->currentBody());
    ASSERT_NE(heads, nullptr);
    SetupFeeHeadRow* computer = heads->rowNamed(QStringLiteral("Computer Fee"));
    ASSERT_NE(computer, nullptr);
    // Space toggles the focused check box, marking the computer fee as charged, so the fee grid
    // that follows asks for a Computer Fee amount.
    computer->chargedBox()->setFocus();
    QTest::keyClick(computer->chargedBox(), Qt::Key_Space);
    next(5);

    // Play Group's amounts, copied to every class.
    auto* grid = qobject_cast<SetupFeeGridStep*>(wizard->currentBody());
    ASSERT_NE(grid, nullptr);
    // Grid cells are keyed by the class's key in the controller's state, not by its name;
    // setupClassKey looks up the key for Play Group.
    const QString playGroup =
        testing::setupClassKey(controller.state(), QStringLiteral("Play Group"));
    // Amounts can be typed with a thousands comma. "2,500" is stored as 250000, because the
    // database holds hundredths of a rupee, as the Class 2 check below shows.
    type(grid->cell(playGroup, QStringLiteral("Tuition Fee")), QStringLiteral("2,500"));
    type(grid->cell(playGroup, QStringLiteral("Admission Fee")), QStringLiteral("5000"));
    type(grid->cell(playGroup, QStringLiteral("Computer Fee")), QStringLiteral("500"));
    // Copying spreads Play Group's three amounts to every class, which is why Class 2 is checked
    // for the same 2,500, 5,000 and 500.
    QTest::mouseClick(grid->copyButton(), Qt::LeftButton);
    photograph(QStringLiteral("step1_wizard_fees"));
    next(6);
    next(7);
    next(8);
    next(9);
    photograph(QStringLiteral("step1_wizard_summary"));
    // The last press finishes the wizard. The test then waits up to 5000 ms for the shell to
    // appear, rather than expecting it after a single settle.
    QTest::mouseClick(wizard->footer()->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell() != nullptr; }, 5000))
        << "finishing the wizard does not show the shell";
    settle();
    photograph(QStringLiteral("step1_shell"));

    // Settings, Data: the owner is set up with a PIN.
    auto* settings = open<SettingsScreen>(AppShell::settings);
    ASSERT_NE(settings, nullptr);
    QTabBar* tabs = settings->tabs()->tabBar();
    // The Data tab is picked by its index constant and clicked at its centre.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(SettingsScreen::data).center());
    settle();
    ApproversCard* approvers = settings->approversCard();
    // With no approver yet, the card shows the first-owner button that opens the owner dialog.
    ASSERT_TRUE(approvers->firstOwnerButton()->isVisible());
    // The handler fills the name and the PIN twice; Return in the second PIN box submits the
    // dialog.
    onNextModal<ApproverChangeDialog>([&](ApproverChangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Set up the owner"));
        type(dialog.nameBox(), QStringLiteral("Saima Khan"));
        type(dialog.newPinBox(), QStringLiteral("4826"));
        type(dialog.newPinAgainBox(), QStringLiteral("4826"));
        photograph(QStringLiteral("step1_owner_dialog"), &dialog);
        QTest::keyClick(dialog.newPinAgainBox(), Qt::Key_Return);
    });
    click(approvers->firstOwnerButton());
    photograph(QStringLiteral("step1_settings_data"));

    // Database checks: the profile as typed, one session, the class count, Class 2's copied
    // amounts in hundredths of a rupee, the owner as the single approver, and setup marked
    // complete.
    EXPECT_EQ(rows(QStringLiteral("SELECT name || '|' || address FROM school_profile;")),
              QStringList{"Iqra Model School|12 Mall Road, Lahore"});
    EXPECT_EQ(rows(QStringLiteral("SELECT name FROM sessions;")), QStringList{"2025-26"});
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM classes;")), 13);
    EXPECT_EQ(rows(QStringLiteral("SELECT h.name || '=' || f.amount FROM class_fees f"
                                  " JOIN classes c ON c.id = f.class_id"
                                  " JOIN fee_heads h ON h.id = f.fee_head_id"
                                  " WHERE c.name = 'Class 2' ORDER BY h.sort_order;")),
              (QStringList{"Tuition Fee=250000", "Admission Fee=500000", "Computer Fee=50000"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT name || '|' || role FROM approvers;")),
              QStringList{"Saima Khan|owner"});
    EXPECT_EQ(rows(QStringLiteral("SELECT value FROM app_settings WHERE key = 'setup_completed';")),
              QStringList{"1"});
}

// Step 2: six students through the student form, the two Raza brothers made a family by the
// form's own offer.
void FirstMonthTest::admitSixStudents() {
    auto* students = open<StudentsScreen>(AppShell::students);
    ASSERT_NE(students, nullptr);
    // One row per student. The form matches siblings by the father's CNIC, so Usman repeats Ali's
    // CNIC and is the one expected to see the sibling offer.
    struct Admission {
        const char* name;
        const char* father;
        const char* cnic;
        QString className;
        bool joinsBrother;
    };
    const Admission admissions[] = {
        {"Ali Raza", "Raza Khan", "35201-1111111-1", classOne(), false},
        {"Sara Iqbal", "Iqbal Ahmed", "35201-2222222-2", classOne(), false},
        {"Bilal Hassan", "Hassan Ali", "35201-3333333-3", classOne(), false},
        {"Hina Tariq", "Tariq Mehmood", "35201-4444444-4", classTwo(), false},
        {"Zara Nadeem", "Nadeem Akhtar", "35201-5555555-5", classTwo(), false},
        {"Usman Raza", "Raza Khan", "35201-1111111-1", classTwo(), true},
    };
    // Each admission opens a fresh form through the New student button; its handler is registered
    // before that click.
    for (const Admission& admission : admissions) {
        SCOPED_TRACE(admission.name);
        onNextModal<StudentFormDialog>([&](StudentFormDialog& dialog) {
            EXPECT_EQ(dialog.title(), QStringLiteral("New student"));
            QTest::keyClicks(find<QLineEdit>(&dialog, "fullName"),
                             QString::fromLatin1(admission.name));
            QTest::keyClicks(find<QLineEdit>(&dialog, "fatherName"),
                             QString::fromLatin1(admission.father));
            choose(find<QComboBox>(&dialog, "classChoice"), admission.className);
            QTest::keyClicks(find<QLineEdit>(&dialog, "fatherCnic"),
                             QString::fromLatin1(admission.cnic));
            auto* suggestion = find<InfoBar>(&dialog, "siblingSuggestion");
            // The sibling bar must stay hidden for the first five students, whose CNICs are new,
            // and must show for Usman, naming Ali and his class.
            EXPECT_EQ(suggestion->isVisible(), admission.joinsBrother);
            if (admission.joinsBrother) {
                EXPECT_EQ(suggestion->text(),
                          QStringLiteral("Same father's CNIC as Ali Raza (Class 1 - A)."));
                // Ticking the link box accepts the offer and puts the two brothers in one family.
                // Without it, the family query below would list nobody.
                QTest::mouseClick(find<QCheckBox>(&dialog, "linkSibling"), Qt::LeftButton);
                photograph(QStringLiteral("step2_student_form_brother"), &dialog);
            }
            // Return in a line edit submits the form. A refused form stays open with the reason in
            // its error bar, which the failure message prints.
            QTest::keyClick(find<QLineEdit>(&dialog, "fatherName"), Qt::Key_Return);
            EXPECT_EQ(dialog.result(), QDialog::Accepted)
                << dialog.errorBar()->text().toStdString();
        });
        click(find<QPushButton>(students, "newStudent"));
    }
    photograph(QStringLiteral("step2_students"));

    // Bilal's standing discount: 10% off tuition, approved with the owner's PIN.
    StudentDetail* bilal = selectStudent(*students, QStringLiteral("Bilal Hassan"));
    ASSERT_NE(bilal, nullptr);
    showTab(*bilal, QStringLiteral("Discounts"));
    auto* discounts = bilal->findChild<StudentDiscountsTab*>();
    ASSERT_NE(discounts, nullptr);
    onNextModal<DiscountDialog>([&](DiscountDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Discount for Bilal Hassan"));
        // Typed as 10 here, the value is stored as 1000 in the concession row checked below.
        QTest::keyClicks(find<AmountBox>(&dialog, "value"), QStringLiteral("10"));
        QTest::keyClicks(find<QLineEdit>(&dialog, "reason"), QStringLiteral("Staff child"));
        // approveWithKeys fills the approval fields with the owner's PIN by keystrokes; Return in
        // the PIN box then submits.
        testing::approveWithKeys(dialog, ownerPin());
        photograph(QStringLiteral("step2_discount_dialog"), &dialog);
        QTest::keyClick(dialog.findChild<ApprovalFields*>()->pinBox(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.errorBar()->text().toStdString();
    });
    click(discounts->addButton());
    photograph(QStringLiteral("step2_discounts_tab"));

    // All six are active, admitted on the journey's first day, and listed in admission order.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT s.full_name || '|' || c.name || ' - ' || c.section ||"
                            " '|' || s.status || '|' || s.admission_date FROM students s"
                            " JOIN classes c ON c.id = s.class_id ORDER BY s.id;")),
        (QStringList{
            "Ali Raza|Class 1 - A|active|2025-04-01", "Sara Iqbal|Class 1 - A|active|2025-04-01",
            "Bilal Hassan|Class 1 - A|active|2025-04-01",
            "Hina Tariq|Class 2 - A|active|2025-04-01", "Zara Nadeem|Class 2 - A|active|2025-04-01",
            "Usman Raza|Class 2 - A|active|2025-04-01"}));
    // Only students with a family are listed, Ali first by sibling order.
    EXPECT_EQ(rows(QStringLiteral("SELECT s.full_name FROM students s JOIN families f"
                                  " ON f.id = s.family_id ORDER BY s.sibling_order;")),
              (QStringList{"Ali Raza", "Usman Raza"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT s.full_name || '|' || c.value || '|' || c.reason || '|'"
                                  " || c.active_from || '|' || a.name FROM concessions c"
                                  " JOIN students s ON s.id = c.student_id"
                                  " JOIN approvers a ON a.id = c.approver_id;")),
              QStringList{"Bilal Hassan|1000|Staff child|2025-04-01|Saima Khan"});
}

// Step 3: April billed for every class through the billing run, then Class 1's challans
// printed to PDF one by one from their rows.
void FirstMonthTest::billTheMonth() {
    // The clock moves to 2 April, and the billing dialog proposes April as the month.
    nextDay(QDate(2025, 4, 2));
    auto* fees = open<FeesScreen>(AppShell::fees);
    ASSERT_NE(fees, nullptr);
    FeesPage& page = *fees->page();
    // The dialog has two pages. The first chooses the month and classes; the second is a check
    // page whose button counts the challans, six for six students. The second press generates
    // them.
    onNextModal<GenerateDialog>([&](GenerateDialog& dialog) {
        EXPECT_EQ(find<QComboBox>(&dialog, "month")->currentText(), QStringLiteral("April"));
        QTest::mouseClick(find<LinkButton>(&dialog, "selectAll"), Qt::LeftButton);
        photograph(QStringLiteral("step3_generate_choose"), &dialog);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(dialog.title(), QStringLiteral("Check before generating"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Generate 6 challans"));
        photograph(QStringLiteral("step3_generate_check"), &dialog);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    click(page.generateButton());
    // The generated bar reports the count once the dialog has closed.
    EXPECT_TRUE(page.generatedBar()->isVisible());
    EXPECT_EQ(page.generatedBar()->title(), QStringLiteral("6 challans generated"));
    photograph(QStringLiteral("step3_challans"));
    // Six challans of 8,000 each (2,500 tuition, 5,000 admission, 500 computer) make 48,000.
    // Bilal's 10% off tuition takes 250, so the net is 47,750, stored as 4775000, all due on 10
    // April.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) || '|' || SUM(net_payable) || '|' ||"
                                  " MIN(due_date) FROM challans WHERE period_year = 2025"
                                  " AND period_month = 4;")),
              QStringList{"6|4775000|2025-04-10"});

    // Class 1's three challans, each saved as a PDF from its preview.
    choose(page.classBox(), classOne());
    // Filtering by Class 1 leaves Ali, Sara and Bilal, hence three lines.
    DataGrid<ChallanRow>& grid = *page.grid();
    ASSERT_EQ(grid.lineCount(), 3);
    for (int line = 0; line < 3; ++line) {
        const ChallanRow row = grid.rowAt(line);
        SCOPED_TRACE(row.challan.challanNo.toStdString());
        // Print challan pushes a preview onto the screen's page stack, and the preview must be on
        // top.
        testing::clickButton(grid, line, QStringLiteral("Print challan"));
        settle();
        auto* preview = qobject_cast<ChallanPreviewScreen*>(fees->pages()->top());
        ASSERT_NE(preview, nullptr);
        // Each PDF is named after its challan number.
        const QString path = outside(QStringLiteral("Challan-%1.pdf").arg(row.challan.challanNo));
        const QByteArray pdf = saveFromPreview(preview->pane(), path);
        if (line == 0) {
            photograph(QStringLiteral("step3_challan_preview"));
        }
        // pdfText can come back empty. The content checks run only when text could be read, while
        // saving the file is still exercised.
        const QString text = pdfText(pdf);
        if (!text.isEmpty()) {
            EXPECT_TRUE(text.contains(row.challan.challanNo)) << text.toStdString();
            EXPECT_TRUE(text.contains(row.fullName)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("Iqra Model School")));
            EXPECT_TRUE(text.contains(row.challan.netPayable.format())) << text.toStdString();
        }
        // Escape closes the preview. A depth of 0 shows the stack is back at the list before the
        // next line is printed.
        QTest::keyClick(fees->pages()->top(), Qt::Key_Escape);
        settle();
        ASSERT_EQ(fees->pages()->depth(), 0);
    }
    // Clears the class filter that choose set above.
    click(page.clearLink());
}

// Called inside a payment dialog's handler just before its primary button is pressed, so it
// answers the recorded question that the press brings up. The receipt number is the second
// space-separated word of the title "Receipt <number> recorded"; a number that held a space would
// be cut short.
void FirstMonthTest::openReceiptWhenRecorded(QString& receiptNo) {
    onNextModal<ContentDialog>([&](ContentDialog& recorded) {
        const QString title = recorded.title();
        EXPECT_TRUE(title.startsWith(QStringLiteral("Receipt ")) &&
                    title.endsWith(QStringLiteral(" recorded")))
            << title.toStdString();
        receiptNo = title.section(QLatin1Char(' '), 1, 1);
        EXPECT_EQ(recorded.primaryButton()->text(), QStringLiteral("Receipt"));
        // Pressing Receipt opens the receipt preview on the page stack, where the caller reads it.
        QTest::mouseClick(recorded.primaryButton(), Qt::LeftButton);
    });
}

// Step 4: Sara pays at the counter with Rs. 500 off her admission fee and leaves Rs. 500 as
// advance; the Raza family pays both brothers' challans at once. Each receipt is opened and
// saved as a PDF.
void FirstMonthTest::takePayments() {
    // 8 April. Searching "Sara" must leave her challan alone on the list, because Take payment is
    // clicked on the first line.
    nextDay(QDate(2025, 4, 8));
    auto* fees = open<FeesScreen>(AppShell::fees);
    ASSERT_NE(fees, nullptr);
    FeesPage& page = *fees->page();
    page.searchBox()->setFocus();
    QTest::keyClicks(page.searchBox(), QStringLiteral("Sara"));
    settle();
    ASSERT_EQ(page.grid()->lineCount(), 1);

    QString sara;
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receive payment from Sara Iqbal"));
        AmountBox* discount = nullptr;
        // The dialog names its charge lines line0, line1 and so on. The loop walks them until a
        // name is missing and keeps the discount box of the line whose charge label mentions
        // Admission Fee.
        for (int line = 0;; ++line) {
            auto* row = dialog.findChild<QWidget*>(QStringLiteral("line%1").arg(line));
            if (row == nullptr) {
                break;
            }
            if (row->findChild<ThemedLabel*>(QStringLiteral("charge"))
                    ->text()
                    .contains(QStringLiteral("Admission Fee"))) {
                discount = row->findChild<AmountBox*>(QStringLiteral("discount"));
            }
        }
        ASSERT_NE(discount, nullptr) << "no admission fee line";
        discount->setFocus();
        QTest::keyClicks(discount, QStringLiteral("500"));
        // Against 8,000 billed with 500 waived, the 8,000 received puts 7,500 on the challan and
        // the remaining 500 into advance, as the three totals below confirm.
        retype(find<AmountBox>(&dialog, "received"), QStringLiteral("8,000"));
        EXPECT_EQ(find<MoneyText>(&dialog, "waived")->amount(), Money::fromRupees(500));
        EXPECT_EQ(find<MoneyText>(&dialog, "allocated")->amount(), Money::fromRupees(7500));
        EXPECT_EQ(find<MoneyText>(&dialog, "advance")->amount(), Money::fromRupees(500));
        QTest::keyClicks(find<QLineEdit>(&dialog, "receivedBy"), QStringLiteral("Imran"));
        photograph(QStringLiteral("step4_payment_dialog"), &dialog);
        // Registered before Record is pressed, so the question that follows is answered with
        // Receipt.
        openReceiptWhenRecorded(sara);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    testing::clickButton(*page.grid(), 0, QStringLiteral("Take payment"));
    settle();
    // sara is filled only if the recorded question appeared.
    ASSERT_FALSE(sara.isEmpty()) << "no receipt was recorded";
    issued(sara);
    auto* receipt = qobject_cast<ReceiptPreviewScreen*>(fees->pages()->top());
    ASSERT_NE(receipt, nullptr) << "the receipt did not open";
    const QString saraText = pdfText(saveFromPreview(receipt->pane(), outside(sara + ".pdf")));
    photograph(QStringLiteral("step4_receipt_preview"));
    if (!saraText.isEmpty()) {
        EXPECT_TRUE(saraText.contains(sara)) << saraText.toStdString();
        EXPECT_TRUE(saraText.contains(QStringLiteral("Sara Iqbal")));
        // The receipt shows the full 8,000 that was received.
        EXPECT_TRUE(saraText.contains(QStringLiteral("8,000"))) << saraText.toStdString();
    }
    QTest::keyClick(fees->pages()->top(), Qt::Key_Escape);
    settle();
    // Empties the search so the fee list is whole again.
    page.searchBox()->clear();
    settle();

    // The Raza family, from the Families page.
    auto* families = open<FamiliesScreen>(AppShell::families);
    ASSERT_NE(families, nullptr);
    DataGrid<FamilySummary>& list = *families->page()->listPane()->grid();
    // Only the Raza brothers were linked, so the list holds a single family.
    ASSERT_EQ(list.lineCount(), 1);
    testing::clickGridLine(list, 0);
    settle();
    FamilyDetail* detail = families->page()->detail();
    ASSERT_NE(detail, nullptr);
    photograph(QStringLiteral("step4_family"));
    QString family;
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        // The brothers' April challans, 8,000 each, make 16,000. The dialog is accepted as
        // offered, paying all of it.
        EXPECT_EQ(find<MoneyText>(&dialog, "totalDue")->amount(), Money::fromRupees(16000));
        photograph(QStringLiteral("step4_family_payment_dialog"), &dialog);
        openReceiptWhenRecorded(family);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    click(find<QPushButton>(detail, "takePayment"));
    ASSERT_FALSE(family.isEmpty()) << "no receipt was recorded";
    issued(family);
    receipt = qobject_cast<ReceiptPreviewScreen*>(families->pages()->top());
    ASSERT_NE(receipt, nullptr) << "the family receipt did not open";
    const QString familyText = pdfText(saveFromPreview(receipt->pane(), outside(family + ".pdf")));
    photograph(QStringLiteral("step4_family_receipt_preview"));
    if (!familyText.isEmpty()) {
        EXPECT_TRUE(familyText.contains(family)) << familyText.toStdString();
        EXPECT_TRUE(familyText.contains(QStringLiteral("Ali Raza")));
        EXPECT_TRUE(familyText.contains(QStringLiteral("Usman Raza")));
    }
    QTest::keyClick(families->pages()->top(), Qt::Key_Escape);
    settle();

    // Sara's receipt carries her 7,500 alone, and the family's single receipt is split across Ali
    // and Usman at 8,000 each.
    EXPECT_EQ(rows(QStringLiteral("SELECT p.receipt_no || '|' || s.full_name || '|' ||"
                                  " SUM(p.amount) FROM payments p JOIN challans c"
                                  " ON c.id = p.challan_id JOIN students s ON s.id = c.student_id"
                                  " GROUP BY p.receipt_no, s.id ORDER BY p.receipt_no, s.id;")),
              (QStringList{sara + "|Sara Iqbal|750000", family + "|Ali Raza|800000",
                           family + "|Usman Raza|800000"}));
    // Sara's 500 off the admission fee is kept as a waiver against her receipt, and her extra 500
    // as an advance credit.
    EXPECT_EQ(rows(QStringLiteral("SELECT receipt_no || '|' || amount FROM payment_waivers;")),
              QStringList{sara + "|50000"});
    EXPECT_EQ(rows(QStringLiteral("SELECT s.full_name || '|' || a.amount FROM advance_credits a"
                                  " JOIN students s ON s.id = a.student_id;")),
              QStringList{"Sara Iqbal|50000"});
}

// Step 5: a payment keyed against the wrong student and voided with the PIN; Hina's computer
// fee lowered on her challan; Bilal's challan, billed by mistake, cancelled with the PIN.
void FirstMonthTest::putMistakesRight() {
    // 12 April. The payment taken here is deliberately against the wrong student; it is recorded
    // first, then voided.
    nextDay(QDate(2025, 4, 12));
    auto* students = open<StudentsScreen>(AppShell::students);
    ASSERT_NE(students, nullptr);
    StudentDetail* zara = selectStudent(*students, QStringLiteral("Zara Nadeem"));
    ASSERT_NE(zara, nullptr);
    QString wrong;
    // Typing 3,000 and pressing Return records the payment. The nested handler reads the receipt
    // number from the title and closes the question without opening the receipt.
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        retype(find<AmountBox>(&dialog, "received"), QStringLiteral("3,000"));
        onNextModal<ContentDialog>([&](ContentDialog& recorded) {
            wrong = recorded.title().section(QLatin1Char(' '), 1, 1);
            QTest::mouseClick(recorded.closeButton(), Qt::LeftButton);
        });
        QTest::keyClick(find<AmountBox>(&dialog, "received"), Qt::Key_Return);
    });
    click(find<QPushButton>(zara, "payment"));
    ASSERT_FALSE(wrong.isEmpty()) << "the payment was not recorded";
    issued(wrong);
    // Confirms the wrong payment was stored, 3,000 as 300000, before it is voided.
    ASSERT_EQ(
        number(
            QStringLiteral("SELECT SUM(amount) FROM payments WHERE receipt_no = '%1';").arg(wrong)),
        300000);

    showTab(*zara, QStringLiteral("Payments"));
    auto* payments = zara->findChild<StudentPaymentsTab*>();
    ASSERT_NE(payments, nullptr);
    // Zara has this one payment, so it is on the first line, where Void is clicked.
    ASSERT_EQ(payments->grid()->lineCount(), 1);
    photograph(QStringLiteral("step5_payments_tab"));
    onNextModal<VoidReceiptDialog>([&](VoidReceiptDialog& dialog) {
        EXPECT_TRUE(dialog.receiptBox()->currentText().startsWith(wrong));
        QTest::keyClicks(dialog.reasonBox(), QStringLiteral("Hina's father paid; keyed for Zara"));
        dialog.approverBox()->setFocus();
        // Down moves the approver box to its next entry before the PIN is typed; the void is then
        // recorded as done by Saima Khan.
        QTest::keyClick(dialog.approverBox(), Qt::Key_Down);
        QTest::keyClicks(dialog.pinBox(), ownerPin());
        photograph(QStringLiteral("step5_void_dialog"), &dialog);
        QTest::keyClick(dialog.pinBox(), Qt::Key_Return);
        // A refused void keeps the dialog open with the reason in its error bar.
        EXPECT_FALSE(dialog.isVisible()) << dialog.errorBar()->text().toStdString();
    });
    testing::clickButton(*payments->grid(), 0, QStringLiteral("Void"));
    settle();
    // Once voided, the receipt leaves the student's payments. The void itself stays in
    // voided_receipts, while the payment rows are deleted.
    EXPECT_EQ(payments->grid()->lineCount(), 0);
    photograph(QStringLiteral("step5_voided"));
    EXPECT_EQ(rows(QStringLiteral("SELECT receipt_no || '|' || reason || '|' || voided_by"
                                  " FROM voided_receipts;")),
              QStringList{wrong + "|Hina's father paid; keyed for Zara|Saima Khan"});
    EXPECT_EQ(
        number(QStringLiteral("SELECT COUNT(*) FROM payments WHERE receipt_no = '%1';").arg(wrong)),
        0);

    // Hina's computer fee is Rs. 300, not 500.
    auto* fees = open<FeesScreen>(AppShell::fees);
    ASSERT_NE(fees, nullptr);
    FeesPage& page = *fees->page();
    searchChallans(page, QStringLiteral("Hina"));
    // The computer fee is found by its description, and its billed box by the charge id, because
    // the boxes are keyed by id.
    onNextModal<ChargesDialog>([&](ChargesDialog& dialog) {
        std::optional<qint64> computer;
        for (const ChallanItem& charge : dialog.model().charges()) {
            if (charge.description == QStringLiteral("Computer Fee")) {
                computer = charge.id;
            }
        }
        ASSERT_TRUE(computer.has_value()) << "no computer fee on the challan";
        retype(dialog.billedBox(*computer), QStringLiteral("300"));
        // Return applies the new amount; the error bar stays hidden when the amount is accepted.
        QTest::keyClick(dialog.billedBox(*computer), Qt::Key_Return);
        EXPECT_TRUE(dialog.errorBar()->isHidden()) << dialog.errorBar()->text().toStdString();
        photograph(QStringLiteral("step5_charges_dialog"), &dialog);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    testing::clickButton(*page.grid(), 0, QStringLiteral("Charges on this challan"));
    settle();
    // Lowering 500 to 300 takes 200 off Hina's 8,000, so net_payable becomes 7,800, stored as
    // 780000. The edit keeps both the old and the new amount.
    EXPECT_EQ(rows(QStringLiteral("SELECT e.action || '|' || e.description || '|' ||"
                                  " e.old_amount || '|' || e.new_amount || '|' || c.net_payable"
                                  " FROM challan_item_edits e JOIN challans c"
                                  " ON c.id = e.challan_id;")),
              QStringList{"changed|Computer Fee|50000|30000|780000"});

    // Bilal joins in May: April's challan goes, with the owner's PIN.
    searchChallans(page, QStringLiteral("Bilal"));
    // The challan number is read before cancelling, because no row holds it afterwards.
    const QString bilalsChallan = page.grid()->rowAt(0).challan.challanNo;
    // The cancel starts from the charges dialog's cancel link, which opens a dialog of its own;
    // the charges dialog is expected to close along with it.
    onNextModal<ChargesDialog>([&](ChargesDialog& dialog) {
        onNextModal<CancelChallanDialog>([&](CancelChallanDialog& cancel) {
            QTest::keyClicks(cancel.reasonBox(), QStringLiteral("Joins in May, billed by mistake"));
            QComboBox* approver = cancel.approvalFields()->approverBox();
            approver->setFocus();
            QTest::keyClick(approver, Qt::Key_Down);
            QTest::keyClicks(cancel.approvalFields()->pinBox(), ownerPin());
            photograph(QStringLiteral("step5_cancel_dialog"), &cancel);
            QTest::keyClick(cancel.approvalFields()->pinBox(), Qt::Key_Return);
            EXPECT_FALSE(cancel.isVisible()) << cancel.errorBar()->text().toStdString();
        });
        QTest::mouseClick(dialog.cancelLink(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    testing::clickButton(*page.grid(), 0, QStringLiteral("Charges on this challan"));
    settle();
    // The search still says Bilal, so no line is left once his challan is gone; the search is
    // emptied afterwards.
    EXPECT_EQ(page.grid()->lineCount(), 0);
    retype(page.searchBox(), QString());
    settle();
    photograph(QStringLiteral("step5_challans"));
    // The cancellation is logged in challan_adjustments, and the challan row itself is removed.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT kind || '|' || challan_no || '|' || reason || '|' ||"
                            " done_by FROM challan_adjustments;")),
        QStringList{"cancelled|" + bilalsChallan + "|Joins in May, billed by mistake|Saima Khan"});
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM challans WHERE challan_no = '%1';")
                         .arg(bilalsChallan)),
              0);
}

// Step 6: Zara leaves on 20 April; Rs. 3,000 of what she owes is written off with the PIN.
void FirstMonthTest::seeAStudentLeave() {
    // 20 April. Zara still owes her whole 8,000 April challan, because her 3,000 payment was
    // voided.
    nextDay(QDate(2025, 4, 20));
    auto* students = open<StudentsScreen>(AppShell::students);
    ASSERT_NE(students, nullptr);
    StudentDetail* zara = selectStudent(*students, QStringLiteral("Zara Nadeem"));
    ASSERT_NE(zara, nullptr);
    // The remove button asks first. Its primary button, "Leave school…", opens the leaving dialog,
    // whose handler is registered before that press.
    onNextModal<ContentDialog>([&](ContentDialog& question) {
        ASSERT_NE(question.primaryButton(), nullptr);
        EXPECT_EQ(question.primaryButton()->text(), QStringLiteral("Leave school…"));
        onNextModal<LeaveSchoolDialog>([&](LeaveSchoolDialog& dialog) {
            EXPECT_EQ(dialog.title(), QStringLiteral("Zara Nadeem is leaving"));
            // Writing off 3,000 of her 8,000 leaves 5,000 owed on the challan.
            QTest::keyClicks(find<AmountBox>(&dialog, "writeOff"), QStringLiteral("3,000"));
            QTest::keyClicks(find<QLineEdit>(&dialog, "note"), QStringLiteral("Moved to Multan"));
            QTest::keyClicks(find<QLineEdit>(&dialog, "reason"),
                             QStringLiteral("Family could not pay all of April"));
            testing::approveWithKeys(dialog, ownerPin());
            photograph(QStringLiteral("step6_leave_dialog"), &dialog);
            QTest::keyClick(dialog.findChild<ApprovalFields*>()->pinBox(), Qt::Key_Return);
            EXPECT_EQ(dialog.result(), QDialog::Accepted)
                << dialog.errorBar()->text().toStdString();
        });
        QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
    });
    click(find<QPushButton>(zara, "remove"));
    photograph(QStringLiteral("step6_left"));

    // She is marked left on the clock's date with the note as typed.
    EXPECT_EQ(rows(QStringLiteral("SELECT status || '|' || left_on || '|' || leaving_note"
                                  " FROM students WHERE full_name = 'Zara Nadeem';")),
              QStringList{"left|2025-04-20|Moved to Multan"});
    // The write-off is stored as 300000 and the challan's balance as 500000, that is 8,000 less
    // 3,000.
    EXPECT_EQ(rows(QStringLiteral("SELECT a.kind || '|' || a.amount || '|' || a.done_by || '|' ||"
                                  " b.balance FROM challan_adjustments a JOIN challan_balances b"
                                  " ON b.challan_no = a.challan_no WHERE a.kind = 'written_off';")),
              QStringList{"written_off|300000|Saima Khan|500000"});
}

// Step 7: the dashboard, the alerts and two reports with their CSV files, on 25 April.
void FirstMonthTest::lookAtTheFigures() {
    // 25 April, past the 10 April due date. Cash in at this point is 7,500 plus 8,000 plus 8,000
    // in payments and 500 in advance, 24,000 in all; Zara's voided 3,000 no longer counts.
    nextDay(QDate(2025, 4, 25));
    // Cash in: payments not drawn from an advance, and the advances themselves.
    const qint64 collected = number(QStringLiteral(
        "SELECT (SELECT COALESCE(SUM(amount), 0) FROM payments WHERE credit_id IS NULL)"
        " + (SELECT COALESCE(SUM(amount), 0) FROM advance_credits);"));
    // Students owing part of a challan already past due. The list is read from the database rather
    // than named, and the dashboard, the alerts and the defaulter report are each compared with
    // it.
    const QStringList behind = rows(QStringLiteral(
        "SELECT DISTINCT s.full_name FROM challan_balances b JOIN students s"
        " ON s.id = b.student_id WHERE b.net_payable > b.paid AND b.due_date < '2025-04-25'"
        " ORDER BY s.full_name;"));

    auto* dashboard = open<DashboardScreen>(AppShell::dashboard);
    ASSERT_NE(dashboard, nullptr);
    // The dashboard must be showing its figures body rather than another content.
    ASSERT_EQ(dashboard->shownContent(), dashboard->body());
    const QList<QList<KpiTile*>>& tiles = dashboard->body()->tiles();
    ASSERT_GE(tiles.size(), 2);
    // The first tile of the first row shows the cash collected in compact form; the third tile of
    // the second row shows how many students are behind.
    EXPECT_EQ(tiles.at(0).at(0)->value(), Money(collected).formatCompact());
    EXPECT_EQ(tiles.at(1).at(2)->value(), QString::number(behind.size()));
    photograph(QStringLiteral("step7_dashboard"), nullptr, 400);

    auto* alerts = open<AlertsScreen>(AppShell::alerts);
    ASSERT_NE(alerts, nullptr);
    QStringList listed;
    for (int line = 0; line < alerts->grid()->lineCount(); ++line) {
        // The student's name is the first text of the first cell line. The names are sorted so
        // that the order on screen does not matter.
        listed << alerts->grid()->cellAt(line, 0).lines.value(0).value(0).content;
    }
    listed.sort();
    EXPECT_EQ(listed, behind);
    // The alerts entry in the shell's pane carries the same count as a badge.
    EXPECT_EQ(shell()->pane().badge(AppShell::alerts), behind.size());
    photograph(QStringLiteral("step7_alerts"));

    auto* reports = open<ReportsScreen>(AppShell::reports);
    ASSERT_NE(reports, nullptr);
    ReportsPage& page = *reports->page();
    // Clicks CSV and expects the Saved bar to show the native path of the file in the school's
    // folder, then returns the file as text. The file name carries the report's name and the
    // clock's date.
    const auto exportCsv = [&](const QString& fileName) {
        click(page.csvButton());
        EXPECT_EQ(page.exportBar()->title(), QStringLiteral("Saved"));
        const QString path = QDir(folder()).filePath(fileName);
        EXPECT_EQ(page.exportBar()->text(), QDir::toNativeSeparators(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    };
    EXPECT_EQ(page.controls()->typeBox()->currentText(),
              QStringLiteral("Daily Fee Collection Report"));
    const QString collection =
        exportCsv(QStringLiteral("Daily-Fee-Collection-Report-2025-04-25.csv"));
    // Each payment has its own line, with the received-by name where one was typed; the family
    // payment had none, so that column is empty. Sara's advance is a separate Advance line.
    // Amounts with a thousands comma are quoted, as CSV needs.
    for (const char* line : {"Sara Iqbal,Class 1 - A,Cash,,Imran,\"Rs. 7,500/-\"",
                             "Advance,2,Sara Iqbal,Class 1 - A,Cash,,Imran,Rs. 500/-",
                             "Ali Raza,Class 1 - A,Cash,,,\"Rs. 8,000/-\"",
                             "Usman Raza,Class 2 - A,Cash,,,\"Rs. 8,000/-\""}) {
        EXPECT_TRUE(collection.contains(QString::fromUtf8(line))) << line;
    }
    // The total line counts the four entries and must sum them to the collected figure computed
    // above.
    EXPECT_TRUE(collection.contains(QStringLiteral("Total,,,,,,,,4 entries,") + QLatin1Char('"') +
                                    Money(collected).format() + QLatin1Char('"')))
        << collection.toStdString();
    photograph(QStringLiteral("step7_collection_report"));

    choose(page.controls()->typeBox(), QStringLiteral("Fee Defaulter List"));
    const QString defaulters = exportCsv(QStringLiteral("Fee-Defaulter-List-2025-04-25.csv"));
    for (const QString& name : behind) {
        EXPECT_TRUE(defaulters.contains(name)) << defaulters.toStdString();
    }
    // Sara's challan was settled with her waiver, so she must not be listed.
    EXPECT_FALSE(defaulters.contains(QStringLiteral("Sara Iqbal")));
    photograph(QStringLiteral("step7_defaulter_report"));
}

// Step 8: the electricity bill with a photo of its receipt.
void FirstMonthTest::recordAnExpense() {
    nextDay(QDate(2025, 4, 28));
    // A small solid image is saved where the stubbed chooser below will pick it from, standing in
    // as the bill's photo.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString picked = outside(QStringLiteral("LESCO April.png"));
    ASSERT_TRUE(photo.save(picked));

    auto* expenses = open<ExpensesScreen>(AppShell::expenses);
    ASSERT_NE(expenses, nullptr);
    onNextModal<ExpenseFormDialog>([&](ExpenseFormDialog& dialog) {
        // The file chooser is replaced by one that returns the saved image's path, so Attach opens
        // no file dialog.
        dialog.setChooser([picked](QWidget*, const QString&, const QString&) { return picked; });
        auto* category = find<QComboBox>(&dialog, "category");
        category->setFocus();
        // Typing into the focused combo box selects the entry that begins with "Electricity"; the
        // stored category name is "Electricity Bill".
        QTest::keyClicks(category, QStringLiteral("Electricity"));
        QTest::keyClicks(find<AmountBox>(&dialog, "amount"), QStringLiteral("3,200"));
        QTest::keyClicks(find<QLineEdit>(&dialog, "paidTo"), QStringLiteral("LESCO"));
        QTest::mouseClick(find<QPushButton>(&dialog, "attach"), Qt::LeftButton);
        EXPECT_TRUE(find<LinkButton>(&dialog, "receiptLink")->isVisible());
        photograph(QStringLiteral("step8_expense_dialog"), &dialog);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.errorBar()->text().toStdString();
    });
    click(find<QPushButton>(expenses, "newExpense"));
    photograph(QStringLiteral("step8_expenses"));

    const QStringList stored =
        rows(QStringLiteral("SELECT c.name || '|' || e.amount || '|' || e.paid_to || '|' ||"
                            " e.expense_date || '|' || e.receipt_path FROM expenses e"
                            " JOIN expense_categories c ON c.id = e.category_id;"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(
        stored.front().startsWith(QStringLiteral("Electricity Bill|320000|LESCO|2025-04-28|")))
        << stored.front().toStdString();
    // The fifth field onward is the receipt path, relative to the school's folder. The stored copy
    // must hold the same bytes as the picked image.
    const QString receipt = stored.front().section(QLatin1Char('|'), 4);
    QFile copy(QDir(folder()).filePath(receipt));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << receipt.toStdString();
    QFile original(picked);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());
}

// Step 9: a backup from the settings; an expense entered after it; the backup restored, which
// the next start applies; the school is then as it was when backed up.
void FirstMonthTest::backUpAndRestore() {
    nextDay(QDate(2025, 4, 30));
    // 17:00 on 30 April; the backup's file name carries this date and time, as the message below
    // checks.
    setTime(QTime(17, 0));
    auto* settings = open<SettingsScreen>(AppShell::settings);
    ASSERT_NE(settings, nullptr);
    QTabBar* tabs = settings->tabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(SettingsScreen::data).center());
    settle();
    BackupCard& card = *settings->backupCard();
    // The school as the backup holds it: the time of this backup is stored only after it.
    const testing::FeeSnapshot backedUp = everything();
    click(card.backUpButton());
    EXPECT_EQ(card.messageBar()->title(), QStringLiteral("Done"));
    EXPECT_EQ(card.messageBar()->text(),
              QStringLiteral("Backup saved: nivora_backup_2025-04-30_170000.zip"));
    // The receipt file from step 8 is noted here, to check later that it is still in the folder
    // after the restore.
    const QString receiptFile = rows(QStringLiteral("SELECT receipt_path FROM expenses;")).value(0);
    photograph(QStringLiteral("step9_backup_made"));

    // Entered after the backup: the restore takes it away.
    setTime(QTime(17, 30));
    auto* expenses = open<ExpensesScreen>(AppShell::expenses);
    ASSERT_NE(expenses, nullptr);
    // A 900 expense is entered at 17:30, after the backup, so the restore must take it away; a
    // count of two confirms it was stored.
    onNextModal<ExpenseFormDialog>([&](ExpenseFormDialog& dialog) {
        QTest::keyClicks(find<AmountBox>(&dialog, "amount"), QStringLiteral("900"));
        QTest::keyClicks(find<QLineEdit>(&dialog, "paidTo"), QStringLiteral("Stationers"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    click(find<QPushButton>(expenses, "newExpense"));
    ASSERT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM expenses;")), 2);

    settings = open<SettingsScreen>(AppShell::settings);
    ASSERT_NE(settings, nullptr);
    BackupCard& again = *settings->backupCard();
    bool closed = false;
    // Replaces the card's close-the-app action with a flag, so the restore's request to close
    // leaves the test running and can be checked.
    again.setCloseApp([&] { closed = true; });
    // The rows read alike for backups of one day: the one made is found by its place, newest
    // first.
    QWidget* line = nullptr;
    const QList<BackupFile>& listed = again.model().backups();
    QList<QWidget*> lines;
    // The visible widgets named backup are taken as the list's rows, in the model's order. The row
    // whose file matches the backup just made is the one to restore.
    for (QWidget* shown : again.findChildren<QWidget*>(QStringLiteral("backup"))) {
        if (shown->isVisibleTo(&again)) {
            lines << shown;
        }
    }
    for (qsizetype index = 0; index < listed.size() && index < lines.size(); ++index) {
        if (QFileInfo(listed.at(index).file()).fileName() ==
            QStringLiteral("nivora_backup_2025-04-30_170000.zip")) {
            line = lines.at(index);
        }
    }
    ASSERT_NE(line, nullptr) << "the backup is not listed";
    // Two questions follow the Restore click: whether to restore, then whether the program may
    // close to load the backup. Both are answered with their primary buttons, and the inner
    // handler is registered before the outer press.
    onNextModal<ContentDialog>([&](ContentDialog& question) {
        EXPECT_EQ(question.title(), QStringLiteral("Restore this backup?"));
        photograph(QStringLiteral("step9_restore_question"), &question);
        onNextModal<ContentDialog>([&](ContentDialog& restart) {
            EXPECT_EQ(restart.title(), QStringLiteral("Backup ready to load"));
            photograph(QStringLiteral("step9_restart_question"), &restart);
            QTest::mouseClick(restart.primaryButton(), Qt::LeftButton);
        });
        QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
    });
    LinkButton* restore = nullptr;
    // The row's Restore link is found by its text among its link buttons.
    for (LinkButton* link : line->findChildren<LinkButton*>()) {
        if (link->text() == QStringLiteral("Restore")) {
            restore = link;
        }
    }
    ASSERT_NE(restore, nullptr);
    QTest::mouseClick(restore, Qt::LeftButton);
    settle();
    ASSERT_TRUE(closed) << "the program was not asked to close for the restore";
    // Restoring leaves the restore file in the folder; the next start is expected to take it in
    // and delete it.
    ASSERT_TRUE(QFile::exists(QDir(folder()).filePath(AppDatabase::restoreFileName)));

    // The program starts again on the same folder and swaps the backup in.
    stop();
    // Starting again at 17:40 on the same folder, the shell must open, the restore file must be
    // gone, and each row of the snapshot must be back as it was, which also drops the 900 expense.
    start(QDateTime(QDate(2025, 4, 30), QTime(17, 40)));
    ASSERT_NE(shell(), nullptr) << "the restored school does not open on the shell";
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(AppDatabase::restoreFileName)));
    EXPECT_EQ(differences(backedUp.rows, everything().rows), QStringList())
        << "the restored school differs from the one backed up";
    // The step 8 receipt file must still be in the folder after the restore.
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(receiptFile))) << receiptFile.toStdString();
    photograph(QStringLiteral("step9_restarted"), nullptr, 400);
    auto* expensesAfter = open<ExpensesScreen>(AppShell::expenses);
    ASSERT_NE(expensesAfter, nullptr);
    photograph(QStringLiteral("step9_expenses_restored"));
}

// The steps run in order, each building on the data stored by the ones before it. The first step
// that cannot be done ends the test, since the later steps would otherwise fail because of it.
TEST_F(FirstMonthTest, ASchoolsFirstMonthThroughTheWindow) {
    const Step steps[] = {
        {1, "the setup wizard and the owner's PIN", &FirstMonthTest::setUpTheSchool},
        {2, "admitting six students, two of them brothers", &FirstMonthTest::admitSixStudents},
        {3, "billing April and printing Class 1's challans", &FirstMonthTest::billTheMonth},
        {4, "a counter payment and a family payment", &FirstMonthTest::takePayments},
        {5, "a void, a charge changed and a challan cancelled", &FirstMonthTest::putMistakesRight},
        {6, "a student leaving with a write-off", &FirstMonthTest::seeAStudentLeave},
        {7, "the dashboard, the alerts and the reports", &FirstMonthTest::lookAtTheFigures},
        {8, "an expense with its receipt", &FirstMonthTest::recordAnExpense},
        {9, "a backup restored at the next start", &FirstMonthTest::backUpAndRestore},
    };
    for (const Step& step : steps) {
        if (!run(step)) {
            return;
        }
    }
}

}  // namespace
}  // namespace nivora
