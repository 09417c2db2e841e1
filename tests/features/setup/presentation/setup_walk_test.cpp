/*
 * Runs a brand new school through the whole setup wizard inside the RootGate and then bills its
 * first month. The fixture owns the database, an AppScope with a clock pinned to 5 April 2025, and
 * the gate. wizard() and body() fetch the page and its current step from the gate, and settled()
 * follows every move to check both the step number and that the gate kept the active window. After
 * the finish, SQL queries compare each table with what was typed. Then the students, academics and
 * challan repositories of the same scope produce and commit April's challans.
 */
#include "app/app_scope.h"
#include "app/app_shell.h"
#include "app/root_gate.h"
#include "core/core_providers.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/number_box.h"
#include "core/widgets/toggle_switch.h"
#include "features/fees/data/challan_repository.h"
#include "features/fees/data/concession_repository.h"
#include "features/fees/data/fee_providers.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_add_section_control.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_challan_rules_step.h"
#include "features/setup/presentation/setup_class_row.h"
#include "features/setup/presentation/setup_class_step.h"
#include "features/setup/presentation/setup_fee_grid_step.h"
#include "features/setup/presentation/setup_fee_head_row.h"
#include "features/setup/presentation/setup_fee_head_step.h"
#include "features/setup/presentation/setup_footer.h"
#include "features/setup/presentation/setup_month_pill.h"
#include "features/setup/presentation/setup_month_pills.h"
#include "features/setup/presentation/setup_phone_list.h"
#include "features/setup/presentation/setup_profile_step.h"
#include "features/setup/presentation/setup_screen.h"
#include "features/setup/presentation/setup_submit_box.h"
#include "features/setup/presentation/setup_term_card.h"
#include "features/setup/presentation/terms_step.h"
#include "features/setup/presentation/wizard_keys.h"
#include "features/students/data/student_providers.h"
#include "features/students/data/student_repository.h"
#include "support/active_window.h"
#include "support/open_database.h"
#include "support/setup_class_key.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::focused;
using testing::press;
using testing::tabTo;
using testing::type;

// A new school from an empty storage folder: every step of the wizard driven with keys and
// clicks, as the root gate shows it, up to the application shell; then the tables hold what
// each step wrote, and the first month billed by the fee engine charges what the grid said.
class SetupWalkTest : public ::testing::Test {
protected:
    SetupWalkTest() { AppTheme::light().apply(*qApp); }

    SetupScreen& wizard() {
        // The gate's page must be the wizard until setup finishes; after that it holds the shell.
        auto* screen = qobject_cast<SetupScreen*>(gate.page());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    const SetupState& state() { return scope.setup().setupControllerProvider.state(); }
    template <typename Step>
    Step* body() {
        // Casting the current body to the expected step class both reaches its widgets and checks
        // that the right step is showing.
        auto* step = qobject_cast<Step*>(wizard().currentBody());
        EXPECT_NE(step, nullptr);
        return step;
    }
    // The key of a class by name, read through the shared helper from the current state.
    QString keyOf(const QString& name) { return testing::setupClassKey(state(), name); }
    // Next with the mouse, from wherever the keyboard is; the step must go on.
    void next(int expectedStep) {
        QTest::mouseClick(wizard().footer()->mainButton(), Qt::LeftButton);
        // The click comes from the mouse, so focus stays wherever the keyboard left it.
        settled(expectedStep);
    }
    // The step shown once the events of the key or click are over. Each new step keeps the
    // window's keyboard: nothing flashes a window of its own as the step is made.
    void settled(int expectedStep) {
        // Pending events run first, so a step built or written through queued work has finished
        // before its number is read.
        QApplication::processEvents();
        ASSERT_EQ(state().step, expectedStep) << state().error.value_or(QString()).toStdString();
        // If building a step showed a window of its own, the gate would lose activation and later
        // key presses would miss the wizard.
        ASSERT_EQ(QApplication::activeWindow(), &gate) << "at step " << expectedStep;
    }
    QStringList rows(const QString& sql) { return db.column(sql); }

    testing::OpenDatabase db;
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2025, 4, 5), QTime(10, 0)))};
    ThemeModeNotifier themeMode{Brightness::light};
    // Declared last, after scope and themeMode, which it takes at construction.
    RootGate gate{scope, themeMode};
};

TEST_F(SetupWalkTest, AnEmptyFolderIsSetUpStepByStepAndItsFirstMonthBilled) {
    gate.resize(1180, 860);
    gate.show();
    ASSERT_TRUE(testing::activate(gate));

    // Welcome, then the school.
    press(Qt::Key_Return);
    // Enter on the welcome step moves to the profile, whose name box takes focus.
    settled(1);
    auto* profile = body<SetupProfileStep>();
    ASSERT_EQ(focused(), profile->nameBox());
    type(QStringLiteral("Iqra Model School"));
    press(Qt::Key_Tab);
    type(QStringLiteral("12 Mall Road, Lahore"));
    press(Qt::Key_Tab);
    type(QStringLiteral("Saima Khan"));
    // The phone label box is skipped, so the stored phone has an empty label.
    ASSERT_TRUE(tabTo(profile->phoneList()->numberBox(0)));
    type(QStringLiteral("0300-1234567"));
    // Enter in the last box goes on to the next step, like the main button.
    press(Qt::Key_Return);
    settled(2);

    // The session the wizard offers on 5 April 2025.
    press(Qt::Key_Return);
    settled(3);

    // Classes: no Class 9 and 10; Class 1 has a second section.
    auto* classes = body<SetupClassStep>();
    // Space unticks each offered box, so neither class gets a row.
    for (const char* name : {"Class 9", "Class 10"}) {
        ASSERT_TRUE(tabTo(classes->rowNamed(QString::fromLatin1(name))->offeredBox()));
        press(Qt::Key_Space);
    }
    // Enter in the section box adds B to Class 1 and stays on the step.
    ASSERT_TRUE(tabTo(classes->rowNamed(QStringLiteral("Class 1"))->addSection()->box()));
    type(QStringLiteral("B"));
    press(Qt::Key_Return);
    next(4);

    // Fee heads: a computer fee every month, the examination fee before each term, sports in
    // April only.
    auto* heads = body<SetupFeeHeadStep>();
    // Computer Fee and Sports Fee are switched on with Space, and both come out active in
    // fee_heads.
    ASSERT_TRUE(tabTo(heads->rowNamed(QStringLiteral("Computer Fee"))->chargedBox()));
    press(Qt::Key_Space);
    // Down changes the Examination Fee's kind, which the table later shows as term.
    ASSERT_TRUE(tabTo(heads->rowNamed(QStringLiteral("Examination Fee"))->kindBox()));
    press(Qt::Key_Down);
    SetupFeeHeadRow* sports = heads->rowNamed(QStringLiteral("Sports Fee"));
    ASSERT_TRUE(tabTo(sports->chargedBox()));
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(sports->kindBox()));
    // End picks the last kind in the list, seasonal, which brings up the month pills.
    press(Qt::Key_End);
    QTest::mouseClick(sports->months()->pill(4), Qt::LeftButton);
    ASSERT_TRUE(tabTo(sports->codeBox()));
    // Typed in lower case; the stored short code is SP.
    type(QStringLiteral("sp"));
    next(5);

    // Fee structure: Play Group's amounts copied to all, then Class 1's tuition raised.
    auto* grid = body<SetupFeeGridStep>();
    const QString playGroup = keyOf(QStringLiteral("Play Group"));
    // The grid opens with focus on its first cell, Play Group's tuition. Amounts are accepted with
    // or without thousands commas.
    ASSERT_EQ(focused(), grid->cell(playGroup, QStringLiteral("Tuition Fee")));
    type(QStringLiteral("2,500"));
    // Tab goes to the next head in the row, Admission Fee, which gets 5000.
    press(Qt::Key_Tab);
    type(QStringLiteral("5000"));
    ASSERT_TRUE(tabTo(grid->cell(playGroup, QStringLiteral("Computer Fee"))));
    type(QStringLiteral("300"));
    // After Computer Fee, Tab reaches Sports Fee, which gets 200.
    press(Qt::Key_Tab);
    type(QStringLiteral("200"));
    // The copy button gives Play Group's amounts to every class, so each has 2500, 5000, 300 and
    // 200 before Class 1 is changed.
    QTest::mouseClick(grid->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(tabTo(grid->cell(keyOf(QStringLiteral("Class 1")), QStringLiteral("Tuition Fee"))));
    // Ctrl+A selects the copied 2,500 so typing replaces it; both sections of Class 1 end up with
    // 3000.
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("3000"));
    next(6);

    // Terms: Term 1, April to July, with an examination fee for Class 1 - A.
    auto* terms = body<TermsStep>();
    // The new term card is read after the click's events have run.
    QTest::mouseClick(terms->addButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(terms->cards().size(), 1);
    SetupTermCard* term = terms->cards().front();
    term->setExpanded(true);
    // The terms step keys its cells by database ids, which exist because earlier steps have
    // written the classes and fee heads.
    const qint64 classOneA = db.database().scalar(
        QStringLiteral("SELECT id FROM classes WHERE name = 'Class 1' AND section = 'A';"));
    const qint64 exam = db.database().scalar(
        QStringLiteral("SELECT id FROM fee_heads WHERE name = 'Examination Fee';"));
    ASSERT_TRUE(tabTo(term->cell(classOneA, exam)));
    type(QStringLiteral("1,000"));
    next(7);

    // Challan rules: due on the 12th, a fine of Rs. 100.
    auto* rules = body<SetupChallanRulesStep>();
    ASSERT_TRUE(tabTo(rules->dueDayBox()));
    // The due day box already holds a value, so it is selected and overwritten.
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("12"));
    ASSERT_TRUE(tabTo(rules->fineSwitch()));
    // The fine amount is typed only after the fine switch is turned on.
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo(rules->fineBox()));
    type(QStringLiteral("100"));
    // Steps 7 and 8 are passed with their defaults.
    next(8);
    next(9);

    // Finish: the root gate shows the shell.
    QTest::mouseClick(wizard().footer()->mainButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<AppShell*>(gate.page()), nullptr);

    // What each step wrote.
    EXPECT_EQ(rows(QStringLiteral("SELECT name || '|' || address || '|' || principal_name"
                                  " FROM school_profile;")),
              QStringList({"Iqra Model School|12 Mall Road, Lahore|Saima Khan"}));
    // The label box was never filled, so each row starts with the colon.
    EXPECT_EQ(rows(QStringLiteral("SELECT label || ':' || phone FROM school_phones;")),
              QStringList({":0300-1234567"}));
    // With one session the wing is empty, and the session is active from 1 April 2025 to 31 March
    // 2026.
    EXPECT_EQ(rows(QStringLiteral("SELECT name || '|' || wing || '|' || start_date || '|' ||"
                                  " end_date || '|' || is_active FROM sessions;")),
              QStringList({"2025-26||2025-04-01|2026-03-31|1"}));
    const QStringList offered = {"Play Group", "Nursery", "Prep",    "Class 1",
                                 "Class 2",    "Class 3", "Class 4", "Class 5",
                                 "Class 6",    "Class 7", "Class 8"};
    QStringList expectedClasses;
    // Builds rows such as "Class 1-A/3" and "Class 1-B/3": the sort order is the position in the
    // offered list, shared by both sections of a class.
    for (qsizetype position = 0; position < offered.size(); ++position) {
        const QString prefix = offered.at(position) + QLatin1Char('-');
        const QString sort = QLatin1Char('/') + QString::number(position);
        expectedClasses.append(prefix + QLatin1Char('A') + sort);
        if (offered.at(position) == QStringLiteral("Class 1")) {
            expectedClasses.append(prefix + QLatin1Char('B') + sort);
        }
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT name || '-' || section || '/' || sort_order FROM"
                                  " classes ORDER BY sort_order, section;")),
              expectedClasses);
    // The heads left unticked are inactive; the seasonal Sports Fee carries its active_months
    // value and its short code, the others store 0 and no code.
    EXPECT_EQ(rows(QStringLiteral("SELECT name || '/' || kind || '/' || is_active || '/' ||"
                                  " active_months || '/' || COALESCE(short_code, '-')"
                                  " FROM fee_heads ORDER BY sort_order;")),
              QStringList({"Tuition Fee/tuition/1/0/-", "Admission Fee/one_time/1/0/-",
                           "Registration Fee/one_time/0/0/-", "Annual Charges/one_time/1/0/-",
                           "Examination Fee/term/1/0/-", "Van Fee/recurring/0/0/-",
                           "Computer Fee/recurring/1/0/-", "Sports Fee/seasonal/1/8/SP",
                           "Stationery Charges/one_time/0/0/-"}));
    // Amounts are stored at 100 times the rupees typed: 3000 becomes 300000, 2,500 becomes 250000.
    // Only the four heads given amounts in the grid have rows; Annual Charges, left empty, has
    // none, and Examination Fee is charged through the term.
    QStringList expectedFees;
    for (const QString& name : offered) {
        for (const QString& section :
             name == QStringLiteral("Class 1") ? QStringList({"A", "B"}) : QStringList({"A"})) {
            const QString tuition = name == QStringLiteral("Class 1") ? QStringLiteral("300000")
                                                                      : QStringLiteral("250000");
            for (const QString& fee :
                 {QStringLiteral("Tuition Fee=") + tuition, QStringLiteral("Admission Fee=500000"),
                  QStringLiteral("Computer Fee=30000"), QStringLiteral("Sports Fee=20000")}) {
                expectedFees.append(name + QLatin1Char('-') + section + QLatin1Char(' ') + fee);
            }
        }
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT c.name || '-' || c.section || ' ' || h.name || '=' ||"
                                  " f.amount FROM class_fees f JOIN classes c ON c.id = f.class_id"
                                  " JOIN fee_heads h ON h.id = f.fee_head_id"
                                  " ORDER BY c.sort_order, c.section, h.sort_order;")),
              expectedFees);
    // The term runs April to July 2025 and is billed in its first month, April.
    EXPECT_EQ(rows(QStringLiteral("SELECT name || ' ' || start_year || '-' || start_month ||"
                                  " '..' || end_year || '-' || end_month || ' billed ' ||"
                                  " billing_year || '-' || billing_month FROM terms;")),
              QStringList({"Term 1 2025-4..2025-7 billed 2025-4"}));
    // The 1,000 typed in the term card is stored as 100000, for Class 1-A only.
    EXPECT_EQ(rows(QStringLiteral("SELECT c.name || '-' || c.section || ' ' || h.name || '=' ||"
                                  " t.amount FROM term_charges t"
                                  " JOIN classes c ON c.id = t.class_id"
                                  " JOIN fee_heads h ON h.id = t.fee_head_id;")),
              QStringList({"Class 1-A Examination Fee=100000"}));
    const AppSettings settings = scope.core().settingsRepositoryProvider.read()->load();
    // Compared field by field against defaults plus what the steps set; lastBackupAt is taken from
    // the stored settings because the shell writes it on opening, and setupStep keeps the last
    // step, 9.
    const AppSettings expected = AppSettings().copyWith({.setupCompleted = true,
                                                         .setupStep = 9,
                                                         .challanDueDay = 12,
                                                         .fineEnabled = true,
                                                         .fineAmount = Money::fromRupees(100),
                                                         // The shell's first automatic backup.
                                                         .lastBackupAt = settings.lastBackupAt()});
    EXPECT_EQ(settings.fields(), expected.fields());

    // The first month billed by the engine charges what the grid and the term said.
    StudentRepository& students = *scope.students().studentRepositoryProvider.read();
    // Admits a student into the class found by name and section, admitted on 1 April 2025, and
    // returns the saved student's id.
    const auto admit = [&](const char* grNo, const char* name, const char* className,
                           const char* section) {
        const qint64 classId = db.database().scalar(
            QStringLiteral("SELECT id FROM classes WHERE name = ? AND section = ?;"),
            QString::fromLatin1(className), QString::fromLatin1(section));
        return students.save(Student(Student::Fields{.grNo = QString::fromLatin1(grNo),
                                                     .fullName = QString::fromLatin1(name),
                                                     .fatherName = QStringLiteral("Raza"),
                                                     .classId = classId,
                                                     .admissionDate = QDate(2025, 4, 1)}));
    };
    const qint64 ali = admit("1", "Ali", "Class 1", "A");
    const qint64 sara = admit("2", "Sara", "Class 1", "B");
    const qint64 bilal = admit("3", "Bilal", "Nursery", "A");
    AcademicsRepository& academics = *scope.core().academicsRepositoryProvider.read();
    ChallanRepository& challans = *scope.fees().challanRepositoryProvider.read();
    // The single session the wizard wrote.
    const Session session = academics.sessions().front();
    const AppSettings billing = scope.core().appSettingsProvider.read();
    // Builds April 2025's drafts from the stored heads and grid, that month's term charges, the
    // seasonal heads of month 4 and the concessions active on 1 April; commit must save all three.
    const QList<ChallanDraft> drafts =
        challans.preview({*students.byId(ali), *students.byId(sara), *students.byId(bilal)},
                         session, 2025, 4, billing, academics.feeHeads(true), academics.feeGrid(),
                         academics.termChargesIn(2025, 4), academics.seasonalHeadsIn(4),
                         scope.fees().concessionRepository().activeOn(QDate(2025, 4, 1)));
    ASSERT_EQ(challans.commit(drafts, billing), 3);

    // The first line is the challan number with its due date, then one line per item; a missing
    // challan fails the test and returns no lines.
    const auto billed = [&](qint64 student) {
        const std::optional<Challan> challan = challans.forStudentPeriod(student, 2025, 4);
        QStringList lines;
        if (!challan) {
            ADD_FAILURE() << "no challan";
            return lines;
        }
        lines.append(challan->challanNo + QStringLiteral(" due ") +
                     challan->dueDate.toString(Qt::ISODate));
        for (const ChallanItem& item : challans.itemsFor(challan->id)) {
            lines.append(item.description + QLatin1Char(' ') + item.amount.format());
        }
        return lines;
    };
    // Ali, in Class 1-A, pays Class 1's raised tuition and is the only one billed the examination
    // fee; the due date is the 12th set on the rules step.
    EXPECT_EQ(billed(ali), QStringList({"QV-2504-0001 due 2025-04-12", "Tuition Fee Rs. 3,000/-",
                                        "Admission Fee Rs. 5,000/-", "Examination Fee Rs. 1,000/-",
                                        "Computer Fee Rs. 300/-", "Sports Fee Rs. 200/-"}));
    // mid(1) drops the number and due date line, leaving the items; Sara in Class 1-B gets no term
    // charge.
    EXPECT_EQ(billed(sara).mid(1),
              QStringList({"Tuition Fee Rs. 3,000/-", "Admission Fee Rs. 5,000/-",
                           "Computer Fee Rs. 300/-", "Sports Fee Rs. 200/-"}));
    // Bilal in Nursery keeps the copied Play Group tuition of 2,500.
    EXPECT_EQ(billed(bilal).mid(1),
              QStringList({"Tuition Fee Rs. 2,500/-", "Admission Fee Rs. 5,000/-",
                           "Computer Fee Rs. 300/-", "Sports Fee Rs. 200/-"}));
}

}  // namespace
}  // namespace nivora
