/*
 * Drives the setup wizard page through its first four steps by keyboard and checks both the
 * widgets and the rows they leave in the test database. The fixture builds a SetupScreen over an
 * AppScope whose clock is pinned. It reads the wizard's progress from the shared SetupController,
 * so a test can either press keys on the page or change the controller state directly and watch
 * the page follow. Focus, key presses and tabbing go through the testing helpers, so each test
 * opens and activates the page before its first key. Pictures are saved along the way for looking
 * at; none of them is compared.
 */
#include "features/setup/presentation/setup_screen.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/theme/app_theme.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/section_card.h"
#include "core/widgets/themed_label.h"
#include "core/widgets/toggle_switch.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_add_class_card.h"
#include "features/setup/presentation/setup_add_section_control.h"
#include "features/setup/presentation/setup_class_row.h"
#include "features/setup/presentation/setup_class_step.h"
#include "features/setup/presentation/setup_footer.h"
#include "features/setup/presentation/setup_phone_list.h"
#include "features/setup/presentation/setup_profile_step.h"
#include "features/setup/presentation/setup_rail_item.h"
#include "features/setup/presentation/setup_section_chip.h"
#include "features/setup/presentation/setup_session_card.h"
#include "features/setup/presentation/setup_session_step.h"
#include "features/setup/presentation/setup_step_rail.h"
#include "features/setup/presentation/setup_submit_box.h"
#include "features/setup/presentation/wizard_keys.h"
#include "support/active_window.h"
#include "support/open_database.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace nivora {
namespace {

class SetupScreenTest : public ::testing::Test {
protected:
    // The light theme is applied to the whole application before each page is built, so palettes
    // and pictures start from the same look in every test.
    SetupScreenTest() { AppTheme::light().apply(*qApp); }

    // The wizard page as the root gate shows it, in a window of its own.
    std::unique_ptr<SetupScreen> open() {
        // Built without a finish callback; the fixed size keeps pictures from different runs the
        // same size.
        auto screen = std::make_unique<SetupScreen>(scope);
        screen->resize(1180, 860);
        screen->show();
        // Activation must succeed and some widget must hold focus before the keyboard steps start,
        // or every key press that follows would land nowhere useful.
        EXPECT_TRUE(testing::activate(*screen));
        EXPECT_NE(focused(), nullptr);
        return screen;
    }

    // The page and the tests share this one controller, so the state read here is the state the
    // page renders from.
    SetupController& controller() { return scope.setup().setupControllerProvider; }
    const SetupState& state() { return controller().state(); }

    static QWidget* focused() { return testing::focused(); }
    static void press(Qt::Key key) { testing::press(key); }
    static void type(const QString& text) { testing::type(text); }
    static bool tabTo(QWidget* target) { return testing::tabTo(target); }

    // Returns an empty string whenever the footer's error bar is hidden, so comparing with an
    // empty QString checks that no message shows.
    static QString bar(SetupScreen& screen) {
        InfoBar* error = screen.footer()->errorBar();
        return error->isVisible() ? error->text() : QString();
    }

    // Light and dark pictures of the page as it stands, for looking at.
    static void photograph(SetupScreen& screen, const QString& name) {
        testing::photographWindow(screen, name);
    }

    testing::OpenDatabase db;
    // The pinned date, 15 March 2026, falls inside the 2025-26 session the session step offers (1
    // April 2025 to 31 March 2026), which fixes the default session name and dates the test
    // expects.
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))};
};

TEST_F(SetupScreenTest, TheFirstStepsAreDrivenWithTheKeyboard) {
    std::unique_ptr<SetupScreen> screen = open();
    SetupFooter& footer = *screen->footer();
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Welcome"));
    // Steps are counted from zero in the state, so step 0 shows as "Step 1 of 10" and the last,
    // step 9, as "Step 10 of 10".
    EXPECT_EQ(footer.counter()->text(), QStringLiteral("Step 1 of 10"));
    // The first step has nothing to go back to.
    EXPECT_FALSE(footer.backButton()->isVisible());
    EXPECT_EQ(footer.mainButton()->text(), QStringLiteral("Next"));
    photograph(*screen, QStringLiteral("step0_welcome"));

    // Welcome: Enter goes on.
    press(Qt::Key_Return);
    // ASSERT rather than EXPECT, because every check that follows reads the profile step's
    // widgets.
    ASSERT_EQ(state().step, 1);
    auto* profile = qobject_cast<SetupProfileStep*>(screen->currentBody());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(focused(), profile->nameBox());
    EXPECT_TRUE(footer.backButton()->isVisible());

    // A school without a name cannot go on.
    press(Qt::Key_Return);
    // Enter with an empty name stays on step 1 and puts the message in the footer instead of
    // moving on.
    EXPECT_EQ(state().step, 1);
    EXPECT_EQ(footer.errorBar()->title(), QStringLiteral("Not quite ready"));
    EXPECT_EQ(bar(*screen), QStringLiteral("Enter the school name. It appears on every challan."));

    type(QStringLiteral("Iqra School"));
    // The bar hides again as soon as the name box changes, without another Enter.
    EXPECT_EQ(bar(*screen), QString()) << "typing clears the message";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), profile->addressBox());
    type(QStringLiteral("12 Mall Road"));
    press(Qt::Key_Tab);
    type(QStringLiteral("Saima Khan"));
    // The phone boxes lie further along the tab order than the principal box, so tabTo walks there
    // instead of a single Tab.
    ASSERT_TRUE(tabTo(profile->phoneList()->labelBox(0)));
    type(QStringLiteral("Office"));
    press(Qt::Key_Tab);
    type(QStringLiteral("0300-1234567"));
    // Each keystroke in the phone boxes reaches the controller state at once, before Enter is
    // pressed.
    EXPECT_EQ(state().profile.phones,
              QList<SchoolPhone>({{QStringLiteral("Office"), QStringLiteral("0300-1234567")}}));
    photograph(*screen, QStringLiteral("step1_profile"));
    press(Qt::Key_Return);
    ASSERT_EQ(state().step, 2);

    // Academic session: the name box first; the wings switch shows a card per wing.
    auto* sessions = qobject_cast<SetupSessionStep*>(screen->currentBody());
    ASSERT_NE(sessions, nullptr);
    // With the wings switch off there is a single session card.
    ASSERT_EQ(sessions->cardCount(), 1);
    EXPECT_EQ(focused(), sessions->card(0)->nameBox());
    EXPECT_EQ(sessions->card(0)->nameBox()->text(), QStringLiteral("2025-26"));
    EXPECT_EQ(sessions->card(0)->subtitle(), QStringLiteral("Runs 01/04/2025 to 31/03/2026."));
    EXPECT_EQ(sessions->card(0)->note(),
              QStringLiteral("2025 intake will be billed for 12 months."));
    photograph(*screen, QStringLiteral("step2_session"));
    ASSERT_TRUE(tabTo(sessions->wingsSwitch()));
    // Space flips the switch; the page then shows a Matric card and a Cambridge card, the second
    // starting 1 August 2025.
    press(Qt::Key_Space);
    ASSERT_EQ(sessions->cardCount(), 2);
    EXPECT_EQ(sessions->card(0)->title(), QStringLiteral("Matric session"));
    EXPECT_EQ(sessions->card(1)->title(), QStringLiteral("Cambridge session"));
    EXPECT_EQ(sessions->card(1)->subtitle(), QStringLiteral("Runs 01/08/2025 to 31/07/2026."));
    EXPECT_EQ(sessions->wingsSwitch()->text(),
              QStringLiteral("Two sessions. Assign each class to one on the next step."));
    photograph(*screen, QStringLiteral("step2_two_wings"));
    press(Qt::Key_Return);
    ASSERT_EQ(state().step, 3);

    // Classes: add one, give Class 1 a second section, move Class 9 to Cambridge, drop
    // Class 10.
    auto* classes = qobject_cast<SetupClassStep*>(screen->currentBody());
    ASSERT_NE(classes, nullptr);
    // Worked count: adding Montessori gives 14 classes and 14 sections, a B for Class 1 gives 15
    // sections, and dropping Class 10 takes one class and one section away, leaving 13 classes and
    // 14 sections.
    EXPECT_TRUE(classes->classesCard()->subtitle().startsWith(
        QStringLiteral("13 classes selected, 13 sections in total.")));
    SetupSubmitBox* addClassBox = classes->addClassCard()->nameBox();
    ASSERT_TRUE(tabTo(addClassBox));
    // The spaces around the name are trimmed, since the row is found below as "Montessori".
    type(QStringLiteral(" Montessori "));
    press(Qt::Key_Return);
    EXPECT_EQ(state().step, 3) << "Enter in the box adds the class, and only that";
    // The box is emptied after a class is added, so the next name can be typed straight away.
    EXPECT_EQ(addClassBox->text(), QString());
    ASSERT_NE(classes->rowNamed(QStringLiteral("Montessori")), nullptr);

    SetupClassRow* classOne = classes->rowNamed(QStringLiteral("Class 1"));
    ASSERT_NE(classOne, nullptr);
    ASSERT_TRUE(tabTo(classOne->addSection()->box()));
    type(QStringLiteral("B"));
    press(Qt::Key_Return);
    EXPECT_EQ(state().step, 3);
    ASSERT_EQ(classOne->chips().size(), 2);
    EXPECT_EQ(classOne->chips().at(1)->section(), QStringLiteral("B"));

    SetupClassRow* classNine = classes->rowNamed(QStringLiteral("Class 9"));
    // The session choice shows only because two sessions exist; Down moves it from the Matric
    // session to the Cambridge one.
    ASSERT_TRUE(classNine->sessionBox()->isVisible());
    ASSERT_TRUE(tabTo(classNine->sessionBox()));
    press(Qt::Key_Down);
    EXPECT_EQ(classNine->sessionBox()->currentText(), QStringLiteral("2025-26 (Cambridge)"));

    SetupClassRow* classTen = classes->rowNamed(QStringLiteral("Class 10"));
    ASSERT_TRUE(tabTo(classTen->offeredBox()));
    press(Qt::Key_Space);
    EXPECT_TRUE(classTen->showsNotOffered());
    EXPECT_TRUE(classes->classesCard()->subtitle().startsWith(
        QStringLiteral("13 classes selected, 14 sections in total.")));
    photograph(*screen, QStringLiteral("step3_classes"));
    // Grabs the whole class body, rows scrolled out of view included, into a setup_screens folder
    // beside the test program.
    classes->grab().save(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/setup_screens/step3_classes_whole_body.png"));
    press(Qt::Key_Return);
    // On failure the footer message is printed, since it says why the step did not move.
    ASSERT_EQ(state().step, 4) << bar(*screen).toStdString();

    // What the four steps wrote.
    EXPECT_EQ(db.column(QStringLiteral("SELECT name || '|' || address || '|' || principal_name"
                                       " FROM school_profile;")),
              QStringList({"Iqra School|12 Mall Road|Saima Khan"}));
    EXPECT_EQ(db.column(QStringLiteral("SELECT label || ':' || phone FROM school_phones;")),
              QStringList({"Office:0300-1234567"}));
    EXPECT_EQ(db.column(QStringLiteral("SELECT wing || ' ' || start_date FROM sessions"
                                       " ORDER BY id;")),
              QStringList({"Matric 2025-04-01", "Cambridge 2025-08-01"}));
    EXPECT_EQ(db.column(QStringLiteral("SELECT c.name || '-' || c.section || ' ' || s.wing"
                                       " FROM classes c JOIN sessions s ON s.id = c.session_id"
                                       " WHERE c.name IN ('Class 1', 'Class 9', 'Class 10',"
                                       " 'Montessori') ORDER BY c.sort_order, c.section;")),
              QStringList({"Class 1-A Matric", "Class 1-B Matric", "Class 9-A Cambridge",
                           "Montessori-A Matric"}));

    // The rail: the steps done are ticked and take the user back.
    EXPECT_EQ(screen->rail()->item(3)->progress(), SetupRailItem::Progress::done);
    // Step 3 is ticked done and step 4 is current; a step not yet reached, such as 5, stays
    // disabled.
    EXPECT_EQ(screen->rail()->item(4)->progress(), SetupRailItem::Progress::current);
    EXPECT_FALSE(screen->rail()->item(5)->isEnabled());
    // Clicking a done step on the rail returns to it, and the profile step widget kept from
    // earlier shows the typed name again.
    QTest::mouseClick(screen->rail()->item(1), Qt::LeftButton);
    EXPECT_EQ(state().step, 1);
    EXPECT_EQ(profile->nameBox()->text(), QStringLiteral("Iqra School"));
}

TEST_F(SetupScreenTest, BoxesKeepTheTypingAndFollowOtherChanges) {
    std::unique_ptr<SetupScreen> screen = open();
    // next() on the controller moves to step 1 without the page's checks; three phones are then
    // put straight into the state so the list starts with three rows.
    controller().next();
    controller().setProfile(state().profile.copyWith(
        {.phones = QList<SchoolPhone>{{QStringLiteral("Office"), QStringLiteral("111")},
                                      {QStringLiteral("Principal"), QStringLiteral("222")},
                                      {QStringLiteral("WhatsApp"), QStringLiteral("333")}}}));
    auto* profile = qobject_cast<SetupProfileStep*>(screen->currentBody());
    ASSERT_NE(profile, nullptr);

    // The state is replaced on every keystroke; the cursor stays where the user put it.
    QLineEdit* name = profile->nameBox();
    // The name box holds focus when the profile step opens, so typing goes there.
    type(QStringLiteral("Iqra School"));
    // Worked example: with the cursor after "Iqra" at 4, typing " Girls" (6 characters) gives
    // "Iqra Girls School" and leaves the cursor at 10, so rewriting the state on every keystroke
    // does not throw the cursor to the end.
    name->setCursorPosition(4);
    type(QStringLiteral(" Girls"));
    EXPECT_EQ(name->text(), QStringLiteral("Iqra Girls School"));
    EXPECT_EQ(name->cursorPosition(), 10);

    // Deleting the second of three phones moves the third up into its boxes.
    SetupPhoneList& phones = *profile->phoneList();
    ASSERT_EQ(phones.rowCount(), 3);
    // While more than one row exists, each row offers delete.
    EXPECT_TRUE(phones.deleteButton(0)->isVisible());
    QTest::mouseClick(phones.deleteButton(1), Qt::LeftButton);
    // Pending events run before rows are counted, so the list has rebuilt from the new state.
    QApplication::processEvents();
    ASSERT_EQ(phones.rowCount(), 2);
    // The row boxes are reused by position: after index 1 is deleted, index 1 holds the former
    // third phone.
    EXPECT_EQ(phones.numberBox(0)->text(), QStringLiteral("111"));
    EXPECT_EQ(phones.numberBox(1)->text(), QStringLiteral("333"));
    EXPECT_EQ(phones.labelBox(1)->text(), QStringLiteral("WhatsApp"));
    QTest::mouseClick(phones.deleteButton(0), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(phones.rowCount(), 1);
    EXPECT_FALSE(phones.deleteButton(0)->isVisible()) << "the last row cannot be deleted";
    // Adding a row puts empty boxes at the end.
    QTest::mouseClick(phones.addButton(), Qt::LeftButton);
    EXPECT_EQ(phones.rowCount(), 2);
    EXPECT_EQ(phones.numberBox(1)->text(), QString());

    // The logo: picked through the file dialog, shown, removed again. Nothing is saved before
    // Next, so the file stays until then.
    const QString picked = db.folder() + QStringLiteral("/picked.png");
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picked));
    // The file dialog is replaced by a chooser that returns the picture saved just above.
    profile->setLogoChooser([&](QWidget*, const QString&, const QString&) { return picked; });
    EXPECT_EQ(profile->uploadButton()->text(), QStringLiteral("Upload logo"));
    EXPECT_FALSE(profile->removeButton()->isVisible());
    QTest::mouseClick(profile->uploadButton(), Qt::LeftButton);
    // The state holds the name of the copy in the storage folder, not the picked path.
    EXPECT_EQ(state().profile.logoPath, QStringLiteral("school_logo.png"));
    EXPECT_TRUE(profile->showsLogo());
    EXPECT_EQ(profile->uploadButton()->text(), QStringLiteral("Change logo"));
    photograph(*screen, QStringLiteral("step1_profile_with_logo"));
    QTest::mouseClick(profile->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(state().profile.logoPath.has_value());
    // Removing the logo clears it from the state only; the copied file stays in the folder.
    EXPECT_TRUE(QFile::exists(db.folder() + QStringLiteral("/school_logo.png")));
    EXPECT_FALSE(profile->showsLogo());

    // A failure shows in the footer; a name trimmed by the controller replaces what was typed.
    controller().showError(QStringLiteral("The logo could not be copied."));
    EXPECT_EQ(bar(*screen), QStringLiteral("The logo could not be copied."));
    photograph(*screen, QStringLiteral("step1_profile_error"));
}

TEST_F(SetupScreenTest, WhileAStepIsWrittenNothingCanBePressed) {
    std::unique_ptr<SetupScreen> screen = open();
    controller().next();
    // busy is set straight on the state, as while a step is being written; both footer buttons
    // turn disabled and the main one shows only an icon.
    controller().set(state().copyWith({.busy = true}));
    SetupFooter& footer = *screen->footer();
    EXPECT_FALSE(footer.backButton()->isEnabled());
    EXPECT_FALSE(footer.mainButton()->isEnabled());
    EXPECT_TRUE(footer.mainButton()->text().isEmpty());
    EXPECT_FALSE(footer.mainButton()->icon().isNull()) << "the progress ring";
    // Neither the main action nor Enter may move the step while busy.
    screen->runMainAction();
    press(Qt::Key_Return);
    EXPECT_EQ(state().step, 1);

    // The last step finishes setup, then runs the callback (Settings closes its page).
    controller().set(state().copyWith({.step = 9, .busy = false}));
    EXPECT_EQ(footer.mainButton()->text(), QStringLiteral("Finish setup"));
    EXPECT_EQ(footer.counter()->text(), QStringLiteral("Step 10 of 10"));
    bool done = false;
    // A second page, built with a callback, as the Settings page builds it.
    SetupScreen fromSettings(scope, [&done] { done = true; });
    // Building the page loads the controller state from the stored progress, dropping the unsaved
    // jump to step 9 made above, so the step is set again before finishing.
    EXPECT_EQ(state().step, 1) << "the page reads the stored progress again";
    controller().set(state().copyWith({.step = 9}));
    // Finishing runs the callback and marks setup completed in the stored app settings.
    fromSettings.runMainAction();
    EXPECT_TRUE(done);
    EXPECT_TRUE(scope.core().appSettingsProvider.read().setupCompleted());
}

}  // namespace
}  // namespace nivora
