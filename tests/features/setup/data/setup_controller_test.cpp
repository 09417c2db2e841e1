/*
 * Tests drive the setup wizard's controller, taken from an AppScope built over a freshly opened
 * database with a clock fixed at 10:00 on 15 March 2026. Each test edits the wizard through
 * SetupController calls and then reads SetupState back. They cover the presets, the sentence each
 * step refuses with, step moves and the step kept in settings, wing sessions, class and section
 * edits, the reading of typed amounts, and fee heads with the amount grid. The fixture's helpers
 * find forms by name and write a step straight into settings, then invalidate the controller so
 * that it rebuilds its state from storage.
 */
#include "features/setup/data/setup_controller.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/setup/data/setup_providers.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace nivora {
namespace {

// The wizard's edits and checks, through the controller of a scope over a fresh database.
class SetupControllerTest : public ::testing::Test {
protected:
    // Tests keep the reference returned here and still see later edits through state(), so the
    // provider hands out the one controller the scope holds.
    SetupController& controller() { return scope.setup().setupControllerProvider; }
    const SetupState& state() { return controller().state(); }

    // Linear search on the exact, case-sensitive name. On a miss it records a non-fatal failure
    // and returns the first class, so the test can go on to its other checks.
    const ClassForm& classNamed(const QString& name) {
        for (const ClassForm& form : state().classes) {
            if (form.name == name) {
                return form;
            }
        }
        ADD_FAILURE() << "no class " << name.toStdString();
        return state().classes.front();
    }

    // Same search as classNamed, over the fee heads.
    const FeeHeadForm& headNamed(const QString& name) {
        for (const FeeHeadForm& head : state().feeHeads) {
            if (head.name == name) {
                return head;
            }
        }
        ADD_FAILURE() << "no fee head " << name.toStdString();
        return state().feeHeads.front();
    }

    // A key does not change when a class is renamed, so tests take the key before renaming and use
    // it afterwards.
    QString keyOf(const QString& name) { return classNamed(name).key; }

    // Writes the step into the saved settings without going through the wizard. The invalidate
    // call makes the controller reload, so state().step shows how a stored value is read.
    void storeStep(int step) {
        SettingsRepository& settings = *scope.core().settingsRepositoryProvider.read();
        settings.save(settings.load().copyWith({.setupStep = step}));
        controller().invalidate();
    }

    // Declared before scope because members are built in declaration order and scope needs db's
    // database and folder.
    testing::OpenDatabase db;
    // The fixed date decides which academic year the preset session covers.
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))};
};

TEST_F(SetupControllerTest, StartsFromThePresetsAtTheStoredStep) {
    EXPECT_EQ(state().step, 0);
    EXPECT_EQ(state().classes.size(), 15);
    // Of 15 preset classes, 13 start ticked. Class 11 is one that is not, and each ticked class
    // starts with one section, giving 13.
    EXPECT_EQ(state().selectedClasses().size(), 13);
    EXPECT_FALSE(classNamed(QStringLiteral("Class 11")).selected);
    EXPECT_EQ(classNamed(QStringLiteral("Play Group")).key, QStringLiteral("preset:Play Group"));
    EXPECT_EQ(state().sectionCount(), 13);
    QStringList selectedHeads;
    for (const FeeHeadForm& head : state().selectedFeeHeads()) {
        selectedHeads << head.name;
    }
    EXPECT_EQ(state().feeHeads.size(), 9);
    EXPECT_EQ(selectedHeads,
              QStringList({"Tuition Fee", "Admission Fee", "Annual Charges", "Examination Fee"}));

    // 15 March still belongs to the year that started in April 2025.
    ASSERT_EQ(state().sessions.size(), 1);
    const SessionForm& session = state().sessions.front();
    EXPECT_EQ(session.name, QStringLiteral("2025-26"));
    EXPECT_EQ(session.startDate(), QDate(2025, 4, 1));
    EXPECT_EQ(session.endDate(), QDate(2026, 3, 31));
    // The preset session has no id because it has not been saved yet.
    EXPECT_FALSE(session.id.has_value());
    // With the clock moved to 1 April and the state rebuilt, the year that starts that April is
    // offered instead.
    scope.core().clock().setNow(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
    controller().invalidate();
    EXPECT_EQ(state().sessions.front().name, QStringLiteral("2026-27"));

    struct Case {
        int stored;
        int shown;
    };
    // The stored step is clamped to 0..9: 12 shows as 9, -3 as 0, and 4 stays 4.
    for (const Case c : {Case{12, 9}, Case{-3, 0}, Case{4, 4}}) {
        storeStep(c.stored);
        EXPECT_EQ(state().step, c.shown) << c.stored;
    }
}

TEST_F(SetupControllerTest, EachStepRefusesWithItsSentence) {
    SetupController& wizard = controller();
    // validate returns the refusal sentence, or nullopt when the step passes. Mapping nullopt to
    // an empty string lets one comparison cover both cases.
    const auto refusal = [&](int step) { return wizard.validate(step).value_or(QString()); };

    EXPECT_EQ(refusal(1), QStringLiteral("Enter the school name. It appears on every challan."));
    // A name made only of spaces is refused like an empty one, so the name is trimmed before the
    // check.
    wizard.setProfile(state().profile.copyWith({.name = QStringLiteral("  ")}));
    EXPECT_EQ(refusal(1), QStringLiteral("Enter the school name. It appears on every challan."));
    wizard.setProfile(state().profile.copyWith({.name = QStringLiteral("Iqra School")}));
    EXPECT_EQ(refusal(1), QString());

    EXPECT_EQ(refusal(2), QString());
    wizard.updateSession(0, state().sessions.front().copyWith({.name = QStringLiteral(" ")}));
    EXPECT_EQ(refusal(2), QStringLiteral("Give every session a name."));
    wizard.updateSession(0, state().sessions.front().copyWith({.name = QStringLiteral("2025")}));
    // Turning wings on adds the second session at index 1 that the next lines edit.
    wizard.setMultipleWings(true);
    wizard.updateSession(1, state().sessions.at(1).copyWith({.wing = QStringLiteral(" ")}));
    EXPECT_EQ(refusal(2), QStringLiteral("Name each wing, so classes can be assigned to one."));
    wizard.updateSession(1, state().sessions.at(1).copyWith({.wing = QStringLiteral("Matric")}));
    // The first session took the wing "Matric" when wings were turned on, so giving the second the
    // same wing clashes.
    EXPECT_EQ(refusal(2), QStringLiteral("Two wings cannot share a name."));
    // The wing check counts case.
    wizard.updateSession(0, state().sessions.at(0).copyWith({.wing = QStringLiteral("Boys")}));
    wizard.updateSession(1, state().sessions.at(1).copyWith({.wing = QStringLiteral("boys")}));
    EXPECT_EQ(refusal(2), QString());

    EXPECT_EQ(refusal(3), QString());
    // "nursery " clashes with the preset "Nursery" once trimmed and compared without regard to
    // case.
    wizard.renameClass(keyOf(QStringLiteral("Prep")), QStringLiteral("nursery "));
    EXPECT_EQ(refusal(3), QStringLiteral("Two classes cannot share the same name."));
    // Names are compared within a wing: each wing may run its own.
    wizard.setClassSession(keyOf(QStringLiteral("nursery")), 1);
    EXPECT_EQ(refusal(3), QString());
    // Moving the class back to the first session makes the blank name the only fault the next
    // check can report.
    wizard.setClassSession(keyOf(QStringLiteral("nursery")), 0);
    wizard.renameClass(keyOf(QStringLiteral("nursery")), QStringLiteral("  "));
    EXPECT_EQ(refusal(3), QStringLiteral("Give every selected class a name."));
    // Loops over a copy so the toggles cannot disturb the list being walked.
    for (const ClassForm& form : QList<ClassForm>(state().classes)) {
        wizard.toggleClass(form.key, false);
    }
    EXPECT_EQ(refusal(3), QStringLiteral("Select at least one class."));

    for (const FeeHeadForm& head : QList<FeeHeadForm>(state().feeHeads)) {
        wizard.toggleFeeHead(head.name, false);
    }
    EXPECT_EQ(refusal(4), QStringLiteral("Select at least one fee head."));
    // Admission Fee alone passes the "at least one" check but is not a monthly tuition head.
    wizard.toggleFeeHead(QStringLiteral("Admission Fee"), true);
    EXPECT_EQ(refusal(4), QStringLiteral("Mark one head as monthly tuition. That is what the "
                                         "monthly challan is built from."));

    wizard.setSettings(state().settings.copyWith({.challanNoFormat = QStringLiteral("  ")}));
    EXPECT_EQ(refusal(7), QStringLiteral("Enter a challan number format."));
    wizard.setSettings(state().settings.copyWith({.challanNoFormat = QStringLiteral("CH-{mm}")}));
    EXPECT_EQ(refusal(7), QStringLiteral("The challan number format must contain {seq}, where "
                                         "the running number goes."));
    // These steps have no check that the current state fails.
    for (const int step : {0, 5, 6, 8, 9}) {
        EXPECT_EQ(refusal(step), QString()) << step;
    }
}

TEST_F(SetupControllerTest, NextBackAndGoToMoveTheStepAndClearTheError) {
    SetupController& wizard = controller();
    // Step 0 has nothing to check, so next moves to 1 and reports true.
    EXPECT_TRUE(wizard.next());
    EXPECT_EQ(state().step, 1);
    EXPECT_FALSE(wizard.next());
    EXPECT_EQ(state().step, 1);
    EXPECT_EQ(state().error, QStringLiteral("Enter the school name. It appears on every challan."));
    EXPECT_FALSE(state().busy);
    // Reaching step 1 wrote it to the settings, so a restart would resume there.
    EXPECT_EQ(scope.core().settingsRepositoryProvider.read()->load().setupStep(), 1);

    // Jumping forward is refused while step 1 still fails its check, and the error stays.
    wizard.goTo(3);
    EXPECT_EQ(state().step, 1) << "a later step is refused";
    EXPECT_TRUE(state().error.has_value());
    // Back needs no check, moves down one and clears the error. At step 0 it stays put.
    wizard.back();
    EXPECT_EQ(state().step, 0);
    EXPECT_FALSE(state().error.has_value());
    wizard.back();
    EXPECT_EQ(state().step, 0);

    wizard.next();
    wizard.setProfile(state().profile.copyWith({.name = QStringLiteral("Iqra School")}));
    EXPECT_TRUE(wizard.next());
    // Steps 1 and 2 now pass, so two calls to next reach 3.
    EXPECT_TRUE(wizard.next());
    EXPECT_EQ(state().step, 3);
    // Jumping backward is allowed without checks.
    wizard.goTo(1);
    EXPECT_EQ(state().step, 1);
    // An edit that keeps the error (wings) and one that clears it (a session's name).
    wizard.showError(QStringLiteral("x"));
    wizard.setMultipleWings(true);
    EXPECT_TRUE(state().error.has_value());
    wizard.updateSession(0, state().sessions.front());
    EXPECT_FALSE(state().error.has_value());
}

TEST_F(SetupControllerTest, WingsAddAndDropTheSecondSession) {
    SetupController& wizard = controller();
    wizard.setMultipleWings(true);
    ASSERT_EQ(state().sessions.size(), 2);
    EXPECT_TRUE(state().multipleWings);
    // Turning wings on names the first wing "Matric" and adds a "Cambridge" session running August
    // to July, labelled with its wing in brackets.
    EXPECT_EQ(state().sessions.at(0).wing, QStringLiteral("Matric"));
    const SessionForm& second = state().sessions.at(1);
    EXPECT_EQ(second.name, QStringLiteral("2025-26"));
    EXPECT_EQ(second.wing, QStringLiteral("Cambridge"));
    EXPECT_EQ(second.startDate(), QDate(2025, 8, 1));
    EXPECT_EQ(second.endDate(), QDate(2026, 7, 31));
    EXPECT_EQ(second.label(), QStringLiteral("2025-26 (Cambridge)"));

    // Turning wings off drops the second session and blanks the first one's wing.
    wizard.setMultipleWings(false);
    ASSERT_EQ(state().sessions.size(), 1);
    EXPECT_EQ(state().sessions.front().wing, QString());
    EXPECT_FALSE(state().multipleWings);

    // A first session that has a wing keeps it.
    wizard.updateSession(0, state().sessions.front().copyWith({.wing = QStringLiteral("Boys")}));
    wizard.setMultipleWings(true);
    EXPECT_EQ(state().sessions.at(0).wing, QStringLiteral("Boys"));
}

TEST_F(SetupControllerTest, ClassesAndSectionsRefuseDuplicatesIgnoringCase) {
    SetupController& wizard = controller();
    // "class 1" matches the preset Class 1 without regard to case and is refused. A blank name is
    // refused too, so the count stays at 15.
    wizard.addClass(QStringLiteral("class 1"));
    wizard.addClass(QStringLiteral("   "));
    EXPECT_EQ(state().classes.size(), 15);
    // The name is trimmed, ticked, given one section "A" and a key starting "new:".
    wizard.addClass(QStringLiteral("  Montessori "));
    wizard.addClass(QStringLiteral("O Level"));
    ASSERT_EQ(state().classes.size(), 17);
    const ClassForm& added = state().classes.at(15);
    EXPECT_EQ(added.name, QStringLiteral("Montessori"));
    EXPECT_TRUE(added.selected);
    EXPECT_EQ(added.sections, QStringList({"A"}));
    EXPECT_TRUE(added.key.startsWith(QStringLiteral("new:")));
    EXPECT_NE(added.key, state().classes.at(16).key) << "a fixed clock must not repeat keys";

    const QString classOne = keyOf(QStringLiteral("Class 1"));
    // "a" is refused as a case-blind duplicate of A, " B " is trimmed to B, and "b" is then
    // refused against B.
    wizard.addClassSection(classOne, QStringLiteral("a"));
    wizard.addClassSection(classOne, QStringLiteral(" B "));
    wizard.addClassSection(classOne, QStringLiteral("b"));
    EXPECT_EQ(classNamed(QStringLiteral("Class 1")).sections, QStringList({"A", "B"}));
    // 13 preset sections plus one each for Montessori and O Level is 15, and B makes 16.
    EXPECT_EQ(state().sectionCount(), 16);
    wizard.removeClassSection(classOne, QStringLiteral("A"));
    wizard.removeClassSection(classOne, QStringLiteral("B"));
    // A class never ends with no sections: after both removals it holds just A.
    EXPECT_EQ(classNamed(QStringLiteral("Class 1")).sections, QStringList({"A"}));

    // Unticking keeps the sections for when the class is ticked again.
    wizard.addClassSection(classOne, QStringLiteral("C"));
    // Unticking and ticking again keeps the sections, so A and C are both there afterwards.
    wizard.toggleClass(classOne, false);
    wizard.toggleClass(classOne, true);
    EXPECT_EQ(classNamed(QStringLiteral("Class 1")).sections, QStringList({"A", "C"}));
    wizard.setClassSession(classOne, 1);
    EXPECT_EQ(classNamed(QStringLiteral("Class 1")).sessionIndex, 1);
}

// The name box reports every keystroke; on its way to "Class 1A", Class 2 is called "Class 1"
// for a moment. Amounts are kept by the class, so neither class's amounts move.
TEST_F(SetupControllerTest, RenamingAClassThroughAnotherClassesNameMovesNoAmounts) {
    SetupController& wizard = controller();
    const QString classOne = keyOf(QStringLiteral("Class 1"));
    const QString classTwo = keyOf(QStringLiteral("Class 2"));
    const QString tuition = QStringLiteral("Tuition Fee");
    wizard.setGridAmount(classOne, tuition, Money::fromRupees(2000));
    wizard.setGridAmount(classTwo, tuition, Money::fromRupees(2500));
    // Each text is one keystroke's worth. "Class 1" briefly matches Class 1's name, yet the
    // amounts stay with their keys.
    for (const char* typed : {"Class ", "Class 1", "Class 1A", " Class 1A "}) {
        wizard.renameClass(classTwo, QString::fromLatin1(typed));
        EXPECT_EQ(state().amountFor(classOne, tuition), Money::fromRupees(2000)) << typed;
        EXPECT_EQ(state().amountFor(classTwo, tuition), Money::fromRupees(2500)) << typed;
    }
    // The final text is trimmed to "Class 1A", and the class keeps its original key.
    EXPECT_EQ(classNamed(QStringLiteral("Class 1A")).key, classTwo);
    EXPECT_EQ(state().monthlyTotalFor(classTwo), Money::fromRupees(2500));
    // The grid holds entries only for the two classes that were given amounts.
    EXPECT_EQ(state().grid.size(), 2);
}

// Every box reads its text through Money's one reading: nothing typed is dropped to make it
// fit, and a text that is not an amount keeps the amount before it and the step unconfirmed.
TEST_F(SetupControllerTest, AmountBoxesReadWholeTextsAndRefuseTheRest) {
    SetupController& wizard = controller();
    const QString classOne = keyOf(QStringLiteral("Class 1"));
    const QString tuition = QStringLiteral("Tuition Fee");
    const QString tooLarge = QStringLiteral("An amount cannot be more than Rs. 100,000,000/-.");
    struct Case {
        const char* text;
        // Paisa are hundredths of a rupee, so 1500 becomes 150000 and ".5" becomes 50.
        qint64 paisa;     // the cell afterwards
        QString problem;  // what the footer says; empty when the text was taken
    };
    const QList<Case> cases = {
        {"1500", 150000, {}},
        {"1,500.50", 150050, {}},
        {" 2,000 ", 200000, {}},
        {".5", 50, {}},
        {"", 0, {}},
        {"1200", 120000, {}},
        {"-500", 120000, QStringLiteral("An amount cannot be below zero.")},
        {"-0.001", 120000, QStringLiteral("An amount cannot be below zero.")},
        {"15a0", 120000,
         QStringLiteral("\"15a0\" is not an amount. Type rupees, such as 1500 or 1,500.50.")},
        {"Rs 1500", 120000,
         QStringLiteral("\"Rs 1500\" is not an amount. Type rupees, such as 1500 or 1,500.50.")},
        {"12.5.0", 120000,
         QStringLiteral("\"12.5.0\" is not an amount. Type rupees, such as 1500 or 1,500.50.")},
        {"100000001", 120000, tooLarge},
        {"99999999999999999999", 120000, tooLarge},
        {"100,000,000", 10000000000, {}},
    };
    for (const Case& c : cases) {
        wizard.enterGridAmount(classOne, tuition, QString::fromLatin1(c.text));
        EXPECT_EQ(state().amountFor(classOne, tuition), Money(c.paisa)) << c.text;
        const QString shown =
            c.problem.isEmpty() ? QString() : QStringLiteral("Class 1, Tuition Fee: ") + c.problem;
        EXPECT_EQ(state().error.value_or(QString()), shown) << c.text;
        // While a box is refused, step 5's check gives the same sentence as the footer.
        EXPECT_EQ(wizard.validate(5).value_or(QString()), shown) << c.text;
    }

    // A refused box keeps Next from writing the amount before it; leaving the step forgets it.
    wizard.enterGridAmount(classOne, tuition, QStringLiteral("-1"));
    // set replaces the whole state, which here puts the wizard on step 5 without passing the
    // earlier checks.
    wizard.set(state().copyWith({.step = 5}));
    EXPECT_FALSE(wizard.next());
    EXPECT_EQ(state().step, 5);
    // Leaving step 5 drops the refused text, so the step then passes.
    wizard.back();
    EXPECT_EQ(wizard.validate(5), std::nullopt);

    // "Copy to all" gives every other offered class the amounts, mending its refused boxes.
    const QString nursery = keyOf(QStringLiteral("Nursery"));
    wizard.enterGridAmount(nursery, tuition, QStringLiteral("x"));
    // Class 1 last held 100,000,000, and copying it overwrites Nursery's refused "x".
    wizard.applyAmountsToAllClasses(classOne);
    EXPECT_EQ(state().amountFor(nursery, tuition), Money::fromRupees(100'000'000));
    EXPECT_EQ(wizard.validate(5), std::nullopt);

    // The late fine reads the same way; an emptied box is no fine.
    wizard.enterFineAmount(QStringLiteral("150.75"));
    EXPECT_EQ(state().settings.fineAmount(), Money(15075));
    wizard.enterFineAmount(QStringLiteral("-5"));
    EXPECT_EQ(state().settings.fineAmount(), Money(15075));
    // The fine's refusal is shown with the prefix "Late fine: " and blocks step 7.
    EXPECT_EQ(wizard.validate(7), QStringLiteral("Late fine: An amount cannot be below zero."));
    // An empty box sets the fine to zero and is not refused.
    wizard.enterFineAmount(QString());
    EXPECT_EQ(state().settings.fineAmount(), Money());
    EXPECT_EQ(wizard.validate(7), std::nullopt);
}

TEST_F(SetupControllerTest, FeeHeadsAndTheGridFollowTheirEdits) {
    SetupController& wizard = controller();
    // "van fee" matches the preset Van Fee without regard to case, so the list stays at 9 and that
    // head is ticked with the kind given.
    wizard.addFeeHead(QStringLiteral("van fee"), FeeHeadKind::oneTime);
    EXPECT_EQ(state().feeHeads.size(), 9);
    EXPECT_TRUE(headNamed(QStringLiteral("Van Fee")).selected);
    EXPECT_EQ(headNamed(QStringLiteral("Van Fee")).kind, FeeHeadKind::oneTime);
    // A new name is added at the end.
    wizard.addFeeHead(QStringLiteral("Hostel"), FeeHeadKind::recurring);
    ASSERT_EQ(state().feeHeads.size(), 10);
    EXPECT_EQ(state().feeHeads.back().name, QStringLiteral("Hostel"));

    wizard.setFeeHeadKind(QStringLiteral("Sports Fee"), FeeHeadKind::seasonal);
    // Month 6 is toggled on and then off again, which leaves 7 and 8.
    for (const int month : {8, 6, 7, 6}) {
        wizard.toggleFeeHeadMonth(QStringLiteral("Sports Fee"), month);
    }
    EXPECT_EQ(headNamed(QStringLiteral("Sports Fee")).activeMonths, MonthSet({7, 8}));
    wizard.clearFeeHeadMonths(QStringLiteral("Sports Fee"));
    EXPECT_TRUE(headNamed(QStringLiteral("Sports Fee")).activeMonths.empty());
    // The short code is kept exactly as typed, trailing space included.
    wizard.setFeeHeadCode(QStringLiteral("Sports Fee"), QStringLiteral("sp "));
    EXPECT_EQ(headNamed(QStringLiteral("Sports Fee")).shortCode, QStringLiteral("sp "));

    // Tuition and recurring heads count towards the month; one-time heads do not.
    const QString one = keyOf(QStringLiteral("Class 1"));
    wizard.setGridAmount(one, QStringLiteral("Tuition Fee"), Money::fromRupees(2000));
    wizard.setGridAmount(one, QStringLiteral("Hostel"), Money::fromRupees(300));
    wizard.setGridAmount(one, QStringLiteral("Admission Fee"), Money::fromRupees(5000));
    // 2000 tuition plus 300 recurring Hostel is 2300, while the one-time Admission Fee of 5000 is
    // left out.
    EXPECT_EQ(state().monthlyTotalFor(one), Money::fromRupees(2300));

    const QString three = keyOf(QStringLiteral("Class 3"));
    wizard.toggleClass(three, false);
    wizard.setGridAmount(three, QStringLiteral("Van Fee"), Money(5));
    // Class 12 has no amounts, so copying from it changes nothing elsewhere.
    wizard.applyAmountsToAllClasses(keyOf(QStringLiteral("Class 12")));
    EXPECT_EQ(state().amountFor(keyOf(QStringLiteral("Class 2")), QStringLiteral("Tuition Fee")),
              Money())
        << "a class without amounts copies nothing";
    // Copying from Class 1 fills ticked classes such as Nursery. Class 3 is unticked and keeps its
    // single Van Fee entry.
    wizard.applyAmountsToAllClasses(one);
    EXPECT_EQ(state().amountFor(keyOf(QStringLiteral("Nursery")), QStringLiteral("Tuition Fee")),
              Money::fromRupees(2000));
    EXPECT_EQ(state().grid.value(three).size(), 1) << "an unticked class keeps its own amounts";
}

}  // namespace
}  // namespace nivora
