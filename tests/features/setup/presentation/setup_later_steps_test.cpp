/*
 * Drives the setup wizard's later steps, from fee heads to the finishing summary, through real
 * widgets on a shown and activated window. Input comes from tabbing, key presses and mouse clicks.
 * Each test opens SetupScreen at a step by calling the shared SetupController's next() until it
 * gets there. After each input it checks what the widgets show, what the controller's state holds
 * and, where a step writes at once, the database rows. Failed writes are forced with a temporary
 * trigger that aborts with "disk said no", which is expected in an error bar, and dropped before
 * the retry. Screenshots are saved at named points.
 */
#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/theme/app_theme.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/link_button.h"
#include "core/widgets/money_text.h"
#include "core/widgets/number_box.h"
#include "core/widgets/section_card.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_add_fee_head_card.h"
#include "features/setup/presentation/setup_alert_step.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_challan_rules_step.h"
#include "features/setup/presentation/setup_class_dates_dialog.h"
#include "features/setup/presentation/setup_class_months_dialog.h"
#include "features/setup/presentation/setup_fee_grid_step.h"
#include "features/setup/presentation/setup_fee_head_row.h"
#include "features/setup/presentation/setup_fee_head_step.h"
#include "features/setup/presentation/setup_finish_step.h"
#include "features/setup/presentation/setup_footer.h"
#include "features/setup/presentation/setup_month_combo.h"
#include "features/setup/presentation/setup_month_pill.h"
#include "features/setup/presentation/setup_month_pills.h"
#include "features/setup/presentation/setup_screen.h"
#include "features/setup/presentation/setup_seasonal_head_expander.h"
#include "features/setup/presentation/setup_seasonal_months_card.h"
#include "features/setup/presentation/setup_submit_box.h"
#include "features/setup/presentation/setup_term_card.h"
#include "features/setup/presentation/terms_step.h"
#include "features/setup/presentation/wizard_keys.h"
#include "support/modal.h"
#include "support/open_database.h"
#include "support/screenshots.h"
#include "support/setup_class_key.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace nivora {
namespace {

using testing::focused;
using testing::photographWindow;
using testing::press;
using testing::tabTo;
using testing::type;

// The wizard's later steps (fee heads to the summary), driven with keys and clicks on a school
// whose first steps were confirmed with their defaults.
class SetupLaterStepsTest : public ::testing::Test {
protected:
    // Applies the light theme to the whole application before any screen is built, so widgets made
    // afterwards take its colours, which the accent-colour check relies on.
    SetupLaterStepsTest() { AppTheme::light().apply(*qApp); }

    // Builds and shows the screen, then advances the controller one step at a time until it
    // reaches step. Each next() must succeed, and a failure prints the controller's error. Step 1
    // is given the school name "Iqra School" before leaving it, which the summary later shows.
    std::unique_ptr<SetupScreen> openAt(int step) {
        auto screen = std::make_unique<SetupScreen>(scope);
        // A fixed size, so layouts, screenshots and the header click point do not depend on a
        // default window size.
        screen->resize(1180, 860);
        screen->show();
        // The window must be active for focus, tabTo and typed keys to reach its widgets.
        EXPECT_TRUE(testing::activate(*screen));
        while (state().step < step) {
            if (state().step == 1) {
                controller().setProfile(
                    state().profile.copyWith({.name = QStringLiteral("Iqra School")}));
            }
            EXPECT_TRUE(controller().next()) << state().error.value_or(QString()).toStdString();
        }
        return screen;
    }

    // The screen and these helpers both use the controller from the scope's setup providers, so
    // screen clicks and calls made here move the same state.
    SetupController& controller() { return scope.setup().setupControllerProvider; }
    const SetupState& state() { return controller().state(); }

    QString keyOf(const QString& name) { return testing::setupClassKey(state(), name); }
    qint64 classId(const QString& name) {
        return db.database().scalar(QStringLiteral("SELECT id FROM classes WHERE name = ?;"), name);
    }

    // Reads the footer's error only while it is visible, so a hidden bar still holding old text
    // reads as empty.
    static QString bar(SetupScreen& screen) {
        InfoBar* error = screen.footer()->errorBar();
        return error->isVisible() ? error->text() : QString();
    }
    static void clickNext(SetupScreen& screen) {
        QTest::mouseClick(screen.footer()->mainButton(), Qt::LeftButton);
    }
    // A click where the user sees `widget`'s header line: on whatever child is there.
    static void clickHeader(QWidget* expander) {
        // A point 24 pixels in from the right edge and 24 down. It must land on a child of the
        // expander for the click to happen.
        const QPoint spot(expander->width() - 24, 24);
        QWidget* target = expander->childAt(spot);
        ASSERT_NE(target, nullptr);
        // Clicks that child itself at the same spot, converted into its own coordinates with
        // mapFrom.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(expander, spot));
    }

    // Declared before scope, so the database is open when the scope is built from it. The clock is
    // fixed at 15 March 2026, the date the challan examples' 2603 and 2026 come from.
    testing::OpenDatabase db;
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))};
};

TEST_F(SetupLaterStepsTest, FeeHeadsAndTheFeeStructureAreDrivenWithKeysAndClicks) {
    std::unique_ptr<SetupScreen> screen = openAt(4);
    auto* heads = qobject_cast<SetupFeeHeadStep*>(screen->currentBody());
    ASSERT_NE(heads, nullptr);
    ASSERT_EQ(heads->rows().size(), 9);

    // Van Fee: ticked with the space bar, which opens its kind and code.
    SetupFeeHeadRow* van = heads->rowNamed(QStringLiteral("Van Fee"));
    // Van Fee starts unticked, so its kind and code are disabled until the charged box is ticked;
    // the placeholder still suggests a code.
    EXPECT_FALSE(van->kindBox()->isEnabled());
    EXPECT_FALSE(van->codeBox()->isEnabled());
    EXPECT_EQ(van->codeBox()->placeholderText(), QStringLiteral("VF"));
    ASSERT_TRUE(tabTo(van->chargedBox()));
    press(Qt::Key_Space);
    EXPECT_TRUE(van->kindBox()->isEnabled());
    ASSERT_TRUE(tabTo(van->codeBox()));
    type(QStringLiteral("vanfee"));
    EXPECT_EQ(van->codeBox()->text(), QStringLiteral("vanf")) << "at most 4 characters";

    // Sports Fee becomes seasonal, charged in June to August.
    SetupFeeHeadRow* sports = heads->rowNamed(QStringLiteral("Sports Fee"));
    // A mouse click ticks Sports Fee; End then picks the last kind in the list.
    QTest::mouseClick(sports->chargedBox(), Qt::LeftButton);
    ASSERT_TRUE(tabTo(sports->kindBox()));
    press(Qt::Key_End);
    EXPECT_EQ(sports->kindBox()->currentText(), QStringLiteral("Only in certain months"));
    ASSERT_TRUE(sports->months()->isVisible());
    // With no month chosen, the summary warns in the accent colour.
    EXPECT_EQ(sports->months()->summary()->text(), QStringLiteral("no months set, charges nobody"));
    EXPECT_EQ(sports->months()->summary()->color(), ThemeColor::accent);
    // Pills clicked out of order still read back in calendar order in the summary.
    for (const int month : {8, 6, 7}) {
        QTest::mouseClick(sports->months()->pill(month), Qt::LeftButton);
    }
    EXPECT_EQ(sports->months()->summary()->text(), QStringLiteral("charged in Jun, Jul, Aug"));
    EXPECT_TRUE(sports->months()->pill(7)->isOn());
    // The tuition note shows only on the Tuition Fee row.
    EXPECT_FALSE(sports->tuitionNote()->isVisible());
    EXPECT_TRUE(heads->rowNamed(QStringLiteral("Tuition Fee"))->tuitionNote()->isVisible());

    // The examination fee is collected before each term.
    SetupFeeHeadRow* exam = heads->rowNamed(QStringLiteral("Examination Fee"));
    ASSERT_TRUE(tabTo(exam->kindBox()));
    // One step down from the starting kind gives "Before each term", which makes this a term
    // charge and drops it from the fee grid.
    press(Qt::Key_Down);
    EXPECT_EQ(exam->kindBox()->currentText(), QStringLiteral("Before each term"));

    // A head of the school's own, added with Enter in its box.
    SetupAddFeeHeadCard* add = heads->addCard();
    ASSERT_TRUE(tabTo(add->kindBox()));
    // Up from the add card's starting kind gives "Every month (other fee)", so Hostel joins the
    // monthly total below.
    press(Qt::Key_Up);
    EXPECT_EQ(add->kindBox()->currentText(), QStringLiteral("Every month (other fee)"));
    ASSERT_TRUE(tabTo(add->nameBox()));
    // Padded with spaces; the row is then found as "Hostel", so the name is trimmed.
    type(QStringLiteral(" Hostel "));
    press(Qt::Key_Return);
    EXPECT_EQ(state().step, 4) << "Enter in the box adds the head, and only that";
    ASSERT_NE(heads->rowNamed(QStringLiteral("Hostel")), nullptr);
    // The add card empties its name box but keeps the kind for the next head.
    EXPECT_EQ(add->nameBox()->text(), QString());
    EXPECT_EQ(add->kindBox()->currentText(), QStringLiteral("Every month (other fee)"));
    photographWindow(*screen, QStringLiteral("step4_fee_heads"));
    clickNext(*screen);
    ASSERT_EQ(state().step, 5) << bar(*screen).toStdString();

    // Fee structure: one column per charge not billed by term; the term head is named instead.
    auto* grid = qobject_cast<SetupFeeGridStep*>(screen->currentBody());
    ASSERT_NE(grid, nullptr);
    // No empty state: there are classes and charges to price.
    EXPECT_EQ(grid->shownEmptyState(), nullptr);
    EXPECT_EQ(grid->amountsCard()->subtitle(),
              QStringLiteral("Enter whole rupees. Leave a cell at 0 if that class is not charged "
                             "for it. Examination Fee is priced on the Terms step, per term, so "
                             "it is not listed here."));
    EXPECT_EQ(grid->copyButton()->text(), QStringLiteral("Copy Play Group to all"));
    // Examination Fee, now billed by term, gets no cell.
    EXPECT_EQ(grid->cell(keyOf(QStringLiteral("Play Group")), QStringLiteral("Examination Fee")),
              nullptr);
    const QString playGroup = keyOf(QStringLiteral("Play Group"));
    SetupAmountCell* tuition = grid->cell(playGroup, QStringLiteral("Tuition Fee"));
    ASSERT_NE(tuition, nullptr);
    EXPECT_EQ(focused(), tuition) << "the first box takes the keyboard";
    // "2,000" goes into Tuition Fee; Tab moves to the next box, which takes 5000.
    type(QStringLiteral("2,000"));
    press(Qt::Key_Tab);
    type(QStringLiteral("5000"));
    ASSERT_TRUE(tabTo(grid->cell(playGroup, QStringLiteral("Hostel"))));
    type(QStringLiteral("300.50"));
    // Only tuition and monthly charges count: 2,000 plus 300.50 is 2,300.50 rupees, held as 230050
    // hundredths. The 5000 in the next box is left out.
    EXPECT_EQ(grid->total(playGroup)->amount(), Money(230050))
        << "tuition and every-month charges add up; the admission fee does not";

    // A minus is not dropped: the box keeps it, the footer says why and Next waits.
    SetupAmountCell* van2 = grid->cell(playGroup, QStringLiteral("Van Fee"));
    ASSERT_TRUE(tabTo(van2));
    type(QStringLiteral("-800"));
    EXPECT_EQ(bar(*screen), QStringLiteral("Van Fee for Play Group cannot be below zero."));
    EXPECT_EQ(van2->text(), QStringLiteral("-800"));
    clickNext(*screen);
    EXPECT_EQ(state().step, 5);
    photographWindow(*screen, QStringLiteral("step5_refused_amount"));
    // Past the most any amount box takes, the sentence says how much that is.
    ASSERT_TRUE(tabTo(van2));
    van2->selectAll();
    // Two billion rupees is past the largest amount a box takes, one billion.
    type(QStringLiteral("2000000000"));
    EXPECT_EQ(bar(*screen), QStringLiteral("Van Fee for Play Group is more than Rs. "
                                           "1,000,000,000/-, the most an amount box takes."));
    photographWindow(*screen, QStringLiteral("step5_amount_too_large"));
    van2->selectAll();
    type(QStringLiteral("-800"));
    // Home then Delete removes only the leading minus, leaving 800. That is valid, so the bar
    // clears and the state takes 800 rupees.
    QTest::keyClick(van2, Qt::Key_Home);
    QTest::keyClick(van2, Qt::Key_Delete);
    EXPECT_EQ(bar(*screen), QString());
    EXPECT_EQ(state().amountFor(playGroup, QStringLiteral("Van Fee")), Money::fromRupees(800));

    // Copy to all: every offered class gets Play Group's amounts, and its boxes show them.
    QTest::mouseClick(grid->copyButton(), Qt::LeftButton);
    const QString classFive = keyOf(QStringLiteral("Class 5"));
    EXPECT_EQ(grid->cell(classFive, QStringLiteral("Tuition Fee"))->text(),
              QStringLiteral("2,000"));
    // Class 5's total after the copy is tuition 2,000 plus Hostel 300.50 plus Van Fee 800. That
    // makes 3,100.50 rupees, or 310050.
    EXPECT_EQ(grid->total(classFive)->amount(), Money(310050));

    // The seasonal months card lists Sports Fee as step 4 wrote it; Class 5 gets its own months.
    SetupSeasonalMonthsCard* seasonal = grid->seasonalCard();
    ASSERT_TRUE(seasonal->isVisible());
    // Only Sports Fee was made seasonal, so there is one expander.
    ASSERT_EQ(seasonal->expanders().size(), 1);
    SetupSeasonalHeadExpander* sportsMonths = seasonal->expanders().front();
    EXPECT_EQ(sportsMonths->summary()->text(), QStringLiteral("charged in Jun, Jul, Aug"));
    // Opens the expander so each class's months button is shown.
    clickHeader(sportsMonths);
    ASSERT_TRUE(sportsMonths->isExpanded());
    const qint64 classFiveId = classId(QStringLiteral("Class 5"));
    LinkButton* fiveMonths = sportsMonths->monthsButton(classFiveId);
    ASSERT_NE(fiveMonths, nullptr);
    // Without its own months, Class 5's button repeats the charge's months.
    EXPECT_EQ(fiveMonths->text(), QStringLiteral("charged in Jun, Jul, Aug"));
    photographWindow(*screen, QStringLiteral("step5_fee_structure"));
    // The handler is set before the click that opens the dialog, and acts on the dialog once it is
    // shown.
    testing::onNextModal<SetupClassMonthsDialog>([&](SetupClassMonthsDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Sports Fee: Class 5 - A"));
        EXPECT_EQ(dialog.secondaryButton(), nullptr) << "no own months to follow away from";
        // Clicking June, July and August again turns all three off, leaving no month chosen.
        for (const int month : {6, 7, 8}) {
            QTest::mouseClick(dialog.pills()->pill(month), Qt::LeftButton);
        }
        EXPECT_FALSE(dialog.primaryButton()->isEnabled()) << "no month, no save";
        // September alone is then chosen and saved as Class 5's own months.
        QTest::mouseClick(dialog.pills()->pill(9), Qt::LeftButton);
        testing::saveScreenshots(&dialog, QStringLiteral("setup_class_months_dialog"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(fiveMonths, Qt::LeftButton);
    EXPECT_EQ(sportsMonths->monthsButton(classFiveId)->text(), QStringLiteral("charged in Sep"));
    EXPECT_TRUE(sportsMonths->showsOwnMonths(classFiveId));
    // Checks the single stored months value exactly as written.
    EXPECT_EQ(db.column(QStringLiteral("SELECT months FROM fee_head_class_months;")),
              QStringList({"256"}));

    // A failed write keeps the dialog open with the choice; "Follow the charge" then removes
    // the class's own months.
    db.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON main.fee_head_class_months"
                       " BEGIN SELECT RAISE(ABORT, 'disk said no'); END;"));
    // Now that the class has its own months, the dialog offers the secondary button, which deletes
    // them; the trigger makes the first try fail.
    testing::onNextModal<SetupClassMonthsDialog>([&](SetupClassMonthsDialog& dialog) {
        ASSERT_NE(dialog.secondaryButton(), nullptr);
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not save the months of this fee: disk said no"));
        // Dropped from inside the handler while the dialog is still open, so the second click can
        // succeed and close it.
        db.database().execute(QStringLiteral("DROP TRIGGER temp.refuse;"));
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    QTest::mouseClick(sportsMonths->monthsButton(classFiveId), Qt::LeftButton);
    // Class 5 follows the charge again.
    EXPECT_FALSE(sportsMonths->showsOwnMonths(classFiveId));

    clickNext(*screen);
    ASSERT_EQ(state().step, 6) << bar(*screen).toStdString();
    // Leaving the step wrote the fee structure: Class 5's copied Hostel amount of 300.50 rupees is
    // stored as 30050.
    EXPECT_EQ(db.database().scalar(QStringLiteral(
                  "SELECT f.amount FROM class_fees f JOIN classes c ON c.id = f.class_id"
                  " JOIN fee_heads h ON h.id = f.fee_head_id"
                  " WHERE c.name = 'Class 5' AND h.name = 'Hostel';")),
              30050);
}

TEST_F(SetupLaterStepsTest, TermsAreWrittenAsTheyAreEdited) {
    std::unique_ptr<SetupScreen> screen = openAt(4);
    // Making Examination Fee a term charge is what gives step 6 a charge to price per term.
    controller().setFeeHeadKind(QStringLiteral("Examination Fee"), FeeHeadKind::term);
    // Called twice: from fee heads to the fee structure, then on to terms.
    controller().next();
    controller().next();
    ASSERT_EQ(state().step, 6);
    auto* terms = qobject_cast<TermsStep*>(screen->currentBody());
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->termsCard()->isVisible());
    // The card shows even with no terms, with its line saying there are none.
    EXPECT_TRUE(terms->noTermsLine()->isVisible());
    photographWindow(*screen, QStringLiteral("step6_no_terms"));

    // Two terms: April to July, then August to November.
    QTest::mouseClick(terms->addButton(), Qt::LeftButton);
    QTest::mouseClick(terms->addButton(), Qt::LeftButton);
    // Controls laid into a shown page are shown once the events of the click are over.
    QApplication::processEvents();
    ASSERT_EQ(terms->cards().size(), 2);
    SetupTermCard* first = terms->cards().front();
    // The first term fills the session's first four months; the second starts the month after.
    EXPECT_EQ(first->nameBox()->text(), QStringLiteral("Term 1"));
    EXPECT_EQ(first->startBox()->currentText(), QStringLiteral("Apr 2025"));
    EXPECT_EQ(first->endBox()->currentText(), QStringLiteral("Jul 2025"));
    EXPECT_EQ(terms->cards().at(1)->startBox()->currentText(), QStringLiteral("Aug 2025"));

    // The name is written as it is typed, the box keeping the cursor; another term's name is
    // refused and said, the box keeping what was typed.
    QTest::mouseClick(first->nameBox(), Qt::LeftButton);
    first->nameBox()->selectAll();
    // Typing "Term 2" over the selection clashes with the second term's name.
    type(QStringLiteral("Term 2"));
    EXPECT_EQ(terms->errorBar()->text(),
              QStringLiteral("Another term of this session is already called \"Term 2\". Give "
                             "this one a name of its own."));
    EXPECT_TRUE(terms->errorBar()->isVisible());
    type(QStringLiteral("a"));
    // One more letter makes the name free: the error clears and "Term 2a" is written at once.
    EXPECT_FALSE(terms->errorBar()->isVisible());
    EXPECT_EQ(first->nameBox()->text(), QStringLiteral("Term 2a"));
    EXPECT_EQ(scope.setup().termListProvider.read().front().name, QStringLiteral("Term 2a"));

    // Its billing month moves with the keyboard.
    ASSERT_TRUE(tabTo(first->billingBox()));
    // Down moves the billing month from April to May, written as it changes.
    press(Qt::Key_Down);
    EXPECT_EQ(scope.setup().termListProvider.read().front().period.billingMonth, 5);

    // Opened, each class of the session has a box per term charge and its dates.
    clickHeader(first);
    ASSERT_TRUE(first->isExpanded());
    const qint64 classOne = classId(QStringLiteral("Class 1"));
    const qint64 exam = db.database().scalar(
        QStringLiteral("SELECT id FROM fee_heads WHERE name = 'Examination Fee';"));
    // The box for Class 1 and Examination Fee inside the opened term card.
    SetupAmountCell* charge = first->cell(classOne, exam);
    ASSERT_NE(charge, nullptr);
    ASSERT_TRUE(tabTo(charge));
    type(QStringLiteral("1,200"));
    const auto stored = [&] {
        return db.column(QStringLiteral("SELECT amount FROM term_charges;"));
    };
    // Written on each keystroke: "1,200" is 1,200 rupees, stored as 120000.
    EXPECT_EQ(stored(), QStringList({"120000"}));
    // Appending "x" makes the text no amount: the box keeps it and the stored amount stays.
    type(QStringLiteral("x"));
    EXPECT_EQ(terms->errorBar()->text(),
              QStringLiteral("A charge of Term 2a, \"1,200x\", is not an amount. Type rupees, "
                             "such as 1500 or 1250.50."));
    EXPECT_EQ(charge->text(), QStringLiteral("1,200x"));
    EXPECT_EQ(stored(), QStringList({"120000"}));
    // Backspace removes the x, bringing the text back to "1,200".
    press(Qt::Key_Backspace);

    // A write the database refuses is said, and the box shows what is stored.
    db.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.term_charges"
                       " BEGIN SELECT RAISE(ABORT, 'disk said no'); END;"));
    // "1,2005" is a valid amount, but its UPDATE is refused, so the box goes back to the stored
    // 1,200.
    type(QStringLiteral("5"));
    EXPECT_EQ(terms->errorBar()->text(),
              QStringLiteral("Could not save this term charge: disk said no"));
    EXPECT_EQ(charge->text(), QStringLiteral("1,200"));
    db.database().execute(QStringLiteral("DROP TRIGGER temp.refuse;"));

    // Class 1 gets its own dates through the dialog.
    EXPECT_EQ(first->datesButton(classOne)->text(), QStringLiteral("Apr 2025 to Jul 2025"));
    testing::onNextModal<SetupClassDatesDialog>([&](SetupClassDatesDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Term 2a for Class 1 - A"));
        // Up in the end box moves the class's end from July to June.
        QTest::keyClick(dialog.endBox(), Qt::Key_Up);
        EXPECT_EQ(dialog.period().endMonth, 6);
        testing::saveScreenshots(&dialog, QStringLiteral("setup_class_dates_dialog"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    QTest::mouseClick(first->datesButton(classOne), Qt::LeftButton);
    // Saving gives Class 1 its own dates, and the button shows the new range.
    EXPECT_TRUE(first->showsOwnDates(classOne));
    EXPECT_EQ(first->datesButton(classOne)->text(), QStringLiteral("Apr 2025 to Jun 2025"));
    photographWindow(*screen, QStringLiteral("step6_terms"));

    // Delete, then add: the smallest free name comes back.
    QTest::mouseClick(terms->cards().at(1)->deleteButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(terms->cards().size(), 1);
    QTest::mouseClick(terms->addButton(), Qt::LeftButton);
    ASSERT_EQ(terms->cards().size(), 2);
    // Only "Term 2a" remains, so "Term 1" is the smallest free name.
    EXPECT_EQ(terms->cards().at(1)->nameBox()->text(), QStringLiteral("Term 1"));

    // Without a term charge the step says where to make one.
    controller().goTo(4);
    controller().setFeeHeadKind(QStringLiteral("Examination Fee"), FeeHeadKind::oneTime);
    controller().next();
    controller().next();
    ASSERT_EQ(state().step, 6);
    // With no term charge, the terms card is hidden and an empty state takes its place.
    EXPECT_FALSE(terms->termsCard()->isVisible());
    EXPECT_EQ(terms->noTermHeads()->title(), QStringLiteral("No term charges set up"));
    photographWindow(*screen, QStringLiteral("step6_no_term_heads"));
}

TEST_F(SetupLaterStepsTest, ChallanRulesAlertsAndTheSummary) {
    std::unique_ptr<SetupScreen> screen = openAt(7);
    auto* rules = qobject_cast<SetupChallanRulesStep*>(screen->currentBody());
    ASSERT_NE(rules, nullptr);
    // The format box takes the keyboard when the step opens.
    EXPECT_EQ(focused(), rules->formatBox());
    EXPECT_EQ(rules->formatBox()->text(), QStringLiteral("QV-{yy}{mm}-{seq}"));
    // With the clock in March 2026, {yy}{mm} reads 2603 and the first {seq} reads 0001.
    EXPECT_EQ(rules->example()->text(), QStringLiteral("Example: QV-2603-0001"));

    // An emptied format shows the fallback example but cannot be confirmed; one without {seq}
    // neither.
    rules->formatBox()->selectAll();
    press(Qt::Key_Delete);
    // An empty format still shows an example, built from a fallback format.
    EXPECT_EQ(rules->example()->text(), QStringLiteral("Example: CH-2603-0001"));
    // Enter tries to go on and is refused with the empty-format message.
    press(Qt::Key_Return);
    EXPECT_EQ(bar(*screen), QStringLiteral("Enter a challan number format."));
    type(QStringLiteral("ABC/{yyyy}"));
    // {yyyy} gives the four-digit year, 2026.
    EXPECT_EQ(rules->example()->text(), QStringLiteral("Example: ABC/2026"));
    press(Qt::Key_Return);
    EXPECT_EQ(state().step, 7);
    EXPECT_EQ(bar(*screen), QStringLiteral("The challan number format must contain {seq}, where "
                                           "the running number goes."));
    // Appended to the kept text, giving "ABC/{yyyy}/{seq}", which is accepted.
    type(QStringLiteral("/{seq}"));

    // The due day stays within 1 to 28.
    ASSERT_TRUE(tabTo(rules->dueDayBox()));
    rules->dueDayBox()->selectAll();
    // 31 is past the allowed range; on leaving the box it is pulled back to 28 in both the state
    // and the box.
    type(QStringLiteral("31"));
    press(Qt::Key_Tab);
    EXPECT_EQ(state().settings.challanDueDay(), 28);
    EXPECT_EQ(rules->dueDayBox()->text(), QStringLiteral("28"));

    // The fine: switched on, then an amount with paisa.
    EXPECT_FALSE(rules->fineBox()->isVisible());
    ASSERT_TRUE(tabTo(rules->fineSwitch()));
    // Space turns the switch on; its text names what it now does.
    press(Qt::Key_Space);
    EXPECT_EQ(rules->fineSwitch()->text(), QStringLiteral("Charge a fine"));
    ASSERT_TRUE(rules->fineBox()->isVisible());
    ASSERT_TRUE(tabTo(rules->fineBox()));
    type(QStringLiteral("150.75"));
    // 150.75 rupees is held as 15075.
    EXPECT_EQ(state().settings.fineAmount(), Money(15075));
    ASSERT_TRUE(tabTo(rules->arrearsSwitch()));
    // Space switches arrears to keeping each month separate, which the summary later reports.
    press(Qt::Key_Space);
    EXPECT_EQ(rules->arrearsSwitch()->text(), QStringLiteral("Keep each month separate"));
    photographWindow(*screen, QStringLiteral("step7_challan_rules"));
    clickNext(*screen);
    ASSERT_EQ(state().step, 8) << bar(*screen).toStdString();
    // Leaving the step saved the format to the app settings.
    EXPECT_EQ(scope.core().appSettingsProvider.read().challanNoFormat(),
              QStringLiteral("ABC/{yyyy}/{seq}"));

    // Alerts: a warning at critical is pointed out, not refused.
    auto* alerts = qobject_cast<SetupAlertStep*>(screen->currentBody());
    ASSERT_NE(alerts, nullptr);
    EXPECT_FALSE(alerts->checkBar()->isVisible());
    ASSERT_TRUE(tabTo(alerts->warningBox()));
    alerts->warningBox()->selectAll();
    // Typing 90 as the warning shows the check bar. One Up in the critical box then reads 91, so
    // critical was also 90; equal numbers are pointed out.
    type(QStringLiteral("90"));
    EXPECT_TRUE(alerts->checkBar()->isVisible());
    EXPECT_EQ(alerts->checkBar()->title(), QStringLiteral("Check these numbers"));
    ASSERT_TRUE(tabTo(alerts->criticalBox()));
    press(Qt::Key_Up);
    EXPECT_EQ(state().settings.alertCriticalDays(), 91);
    // Critical 91, above warning 90, hides the bar; two Downs to 89 bring it back.
    EXPECT_FALSE(alerts->checkBar()->isVisible());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_TRUE(alerts->checkBar()->isVisible());
    photographWindow(*screen, QStringLiteral("step8_alerts"));
    ASSERT_TRUE(tabTo(alerts->reminderSwitch()));
    press(Qt::Key_Space);
    // Space turns the daily reminder off.
    EXPECT_EQ(alerts->reminderSwitch()->text(), QStringLiteral("Stay quiet"));
    // The bar only warns: Next still goes on with warning 90 and critical 89.
    clickNext(*screen);
    ASSERT_EQ(state().step, 9);
    const AppSettings stored = scope.core().appSettingsProvider.read();
    EXPECT_EQ(stored.alertWarningDays(), 90);
    EXPECT_EQ(stored.alertCriticalDays(), 89);
    EXPECT_FALSE(stored.dailyToastEnabled());

    // The summary, from the wizard's state.
    auto* finish = qobject_cast<SetupFinishStep*>(screen->currentBody());
    ASSERT_NE(finish, nullptr);
    // Fee heads were left at their defaults in this test, so the row lists the charged defaults,
    // the term-billed Examination Fee included.
    EXPECT_EQ(
        finish->rows(),
        QStringList({"School: Iqra School", "Session: 2025-26", "Classes: 13 classes, 13 sections",
                     "Fee heads: Tuition Fee, Admission Fee, Annual Charges, Examination "
                     "Fee",
                     "Challan numbers: ABC/{yyyy}/{seq}", "Due date: Day 28 of each month",
                     "Late fine: Rs. 150.75/-", "Arrears: Each month separate"}));
    SetupFooter& footer = *screen->footer();
    EXPECT_EQ(footer.mainButton()->text(), QStringLiteral("Finish setup"));
    photographWindow(*screen, QStringLiteral("step9_all_set"));

    // Finish: a failure is shown in the footer and can be tried again; once finished, the
    // button is spent.
    db.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.app_settings"
                       " BEGIN SELECT RAISE(ABORT, 'disk said no'); END;"));
    // With the settings UPDATE refused, Finish reports the failure and stays enabled for another
    // try.
    QTest::mouseClick(footer.mainButton(), Qt::LeftButton);
    EXPECT_EQ(bar(*screen), QStringLiteral("Could not save the settings: disk said no"));
    EXPECT_TRUE(footer.mainButton()->isEnabled());
    photographWindow(*screen, QStringLiteral("step9_finish_failed"));
    db.database().execute(QStringLiteral("DROP TRIGGER temp.refuse;"));
    QTest::mouseClick(footer.mainButton(), Qt::LeftButton);
    // The second try marks setup completed and disables the button so it cannot run twice.
    EXPECT_TRUE(scope.core().appSettingsProvider.read().setupCompleted());
    EXPECT_FALSE(footer.mainButton()->isEnabled());
    EXPECT_EQ(bar(*screen), QString());
}

}  // namespace
}  // namespace nivora
