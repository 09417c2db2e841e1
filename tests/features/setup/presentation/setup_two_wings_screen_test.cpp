/*
 * Reopens the setup wizard over a school already set up with two wings and walks it to the end.
 * The fixture seeds that school through TwoWingSchool, and the test snapshots every row before the
 * walk so it can compare afterwards. Class rows are found by key through keyIn, because both wings
 * hold classes with the same names. Pictures are saved at two window sizes and serve only for
 * looking at.
 */
#include "features/setup/presentation/setup_screen.h"

#include "app/app_scope.h"
#include "core/theme/app_theme.h"
#include "core/widgets/link_button.h"
#include "core/widgets/themed_label.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_add_section_control.h"
#include "features/setup/presentation/setup_amount_cell.h"
#include "features/setup/presentation/setup_class_row.h"
#include "features/setup/presentation/setup_class_step.h"
#include "features/setup/presentation/setup_fee_grid_step.h"
#include "features/setup/presentation/setup_footer.h"
#include "features/setup/presentation/setup_rail_item.h"
#include "features/setup/presentation/setup_seasonal_head_expander.h"
#include "features/setup/presentation/setup_seasonal_months_card.h"
#include "features/setup/presentation/setup_section_chip.h"
#include "features/setup/presentation/setup_step_rail.h"
#include "features/setup/presentation/setup_submit_box.h"
#include "features/setup/presentation/wizard_keys.h"
#include "support/open_database.h"
#include "support/two_wing_school.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::press;
using testing::tabTo;
using testing::type;

// The two-wing school's wizard opened again as Settings opens it, walked with the mouse and
// the keyboard: each class shows its wing, each wing's Class 1 its own fee, and a section added
// to the Girls' Class 2 is all that the walk writes.
class SetupTwoWingsScreenTest : public ::testing::Test {
protected:
    // The light theme is applied app-wide before the page is built.
    SetupTwoWingsScreenTest() { AppTheme::light().apply(*qApp); }

    const SetupState& state() { return scope.setup().setupControllerProvider.state(); }

    // The key of the class called `name` in the wing `wing`.
    QString keyIn(const QString& wing, const QString& name) {
        // A name alone would match the class of either wing, so each candidate's session is looked
        // up and its wing compared. The first match is returned; when none matches, the test
        // records a failure and gets an empty key.
        for (const ClassForm& form : state().classes) {
            if (form.name == name &&
                state().sessions.at(state().sessionIndexOf(form)).wing == wing) {
                return form.key;
            }
        }
        ADD_FAILURE() << "no " << name.toStdString() << " in " << wing.toStdString();
        return {};
    }

    static void clickNext(SetupScreen& screen) {
        QTest::mouseClick(screen.footer()->mainButton(), Qt::LeftButton);
    }

    // Pictures at the window's first size and at full HD, light and dark.
    static void photograph(SetupScreen& screen, const QString& name) {
        // Each picture needs the layout redone at its size, hence processEvents after every
        // resize; the last resize returns to the 1280 by 820 the test opened at, so later steps
        // see the same window.
        testing::photographWindow(screen, name + QStringLiteral("_1280"));
        screen.resize(1920, 1080);
        QApplication::processEvents();
        testing::photographWindow(screen, name + QStringLiteral("_1920"));
        screen.resize(1280, 820);
        QApplication::processEvents();
    }

    testing::OpenDatabase db;
    AppScope scope{db.database(), db.folder(),
                   Clock::fixedAt(QDateTime(QDate(2026, 3, 15), QTime(10, 0)))};
    // Declared after scope, which it is built from, so the school is seeded into the same database
    // the page reads.
    testing::TwoWingSchool school{scope};
};

TEST_F(SetupTwoWingsScreenTest, EachWingKeepsItsClassesAndFeesThroughTheWizard) {
    // The snapshot is taken before the page exists, so anything the page writes on opening also
    // counts as a change.
    const QStringList before = school.everyRow();
    auto screen = std::make_unique<SetupScreen>(scope);
    screen->resize(1280, 820);
    screen->show();
    ASSERT_TRUE(testing::activate(*screen));
    // Setup is already completed, so the page opens on its closing step.
    ASSERT_EQ(screen->titleLabel()->text(), QStringLiteral("All set"));

    // Back to the start on the rail, then on with the main button.
    QTest::mouseClick(screen->rail()->item(0), Qt::LeftButton);
    ASSERT_EQ(state().step, 0);
    // Three clicks from step 0 pass welcome, profile and session with their stored values and
    // reach the class step.
    for (int step = 0; step < 3; ++step) {
        clickNext(*screen);
    }
    ASSERT_EQ(state().step, 3) << state().error.value_or(QString()).toStdString();

    auto* classes = qobject_cast<SetupClassStep*>(screen->currentBody());
    ASSERT_NE(classes, nullptr);
    SetupClassRow* boysOne = classes->rowWithKey(keyIn(QStringLiteral("Boys"), "Class 1"));
    SetupClassRow* girlsOne = classes->rowWithKey(keyIn(QStringLiteral("Girls"), "Class 1"));
    ASSERT_NE(boysOne, nullptr);
    ASSERT_NE(girlsOne, nullptr);
    EXPECT_EQ(boysOne->sessionBox()->currentText(), QStringLiteral("2025-26 (Boys)"));
    EXPECT_EQ(girlsOne->sessionBox()->currentText(), QStringLiteral("2025-26 (Girls)"));
    // An offered class shows its wing through its session choice, so the separate wing label is
    // hidden; Class 11, not offered, shows the label instead.
    EXPECT_FALSE(girlsOne->wingLabel()->isVisible()) << "its session choice says it";
    SetupClassRow* classEleven = classes->rowNamed(QStringLiteral("Class 11"));
    ASSERT_NE(classEleven, nullptr);
    EXPECT_TRUE(classEleven->showsNotOffered());
    EXPECT_TRUE(classEleven->wingLabel()->isVisible());
    EXPECT_EQ(classEleven->wingLabel()->text(), QStringLiteral("2025-26 (Boys)"));

    const QString girlsTwoKey = keyIn(QStringLiteral("Girls"), QStringLiteral("Class 2"));
    SetupClassRow* girlsTwo = classes->rowWithKey(girlsTwoKey);
    ASSERT_NE(girlsTwo, nullptr);
    ASSERT_TRUE(tabTo(girlsTwo->addSection()->box()));
    type(QStringLiteral("B"));
    press(Qt::Key_Return);
    // Enter in the section box must not also trigger Next.
    ASSERT_EQ(state().step, 3) << "Enter in the box adds the section, and only that";
    ASSERT_EQ(girlsTwo->chips().size(), 2);
    // The B goes only to the Girls' Class 2; the Boys' Class 2 keeps one section.
    EXPECT_EQ(classes->rowWithKey(keyIn(QStringLiteral("Boys"), "Class 2"))->chips().size(), 1);
    photograph(*screen, QStringLiteral("two_wings_classes"));
    // The whole list, past the window's height.
    testing::savePictures(*classes, QStringLiteral("two_wings_classes_whole"),
                          QStringLiteral("setup_screens"));

    // The fee heads step is passed unchanged to reach the fee grid at step 5.
    clickNext(*screen);
    clickNext(*screen);
    ASSERT_EQ(state().step, 5) << state().error.value_or(QString()).toStdString();
    auto* grid = qobject_cast<SetupFeeGridStep*>(screen->currentBody());
    ASSERT_NE(grid, nullptr);
    const QString tuition = QStringLiteral("Tuition Fee");
    const QString boysKey = keyIn(QStringLiteral("Boys"), "Class 1");
    const QString girlsKey = keyIn(QStringLiteral("Girls"), "Class 1");
    // Each wing's Class 1 keeps its own tuition: 1,000 for Boys and 1,500 for Girls.
    EXPECT_EQ(grid->cell(boysKey, tuition)->text(), QStringLiteral("1,000"));
    EXPECT_EQ(grid->cell(girlsKey, tuition)->text(), QStringLiteral("1,500"));
    EXPECT_EQ(grid->wingLabel(girlsKey)->text(), QStringLiteral("2025-26 (Girls)"));
    EXPECT_TRUE(grid->wingLabel(girlsKey)->isVisible());
    // The accessible name joins class and session with a middle dot, then names the fee head.
    EXPECT_EQ(grid->cell(girlsKey, tuition)->accessibleName(),
              QStringLiteral("Class 1 \u00b7 2025-26 (Girls), Tuition Fee"));
    photograph(*screen, QStringLiteral("two_wings_fees"));

    // The seasonal months of each class, each with its wing.
    ASSERT_EQ(grid->seasonalCard()->expanders().size(), 1);
    // The seeded school has one seasonal head.
    SetupSeasonalHeadExpander* sports = grid->seasonalCard()->expanders().front();
    sports->setExpanded(true);
    const qint64 girlsTwoId = school.classId(school.girls(), QStringLiteral("Class 2"));
    // The id comes from the database, so the expander is checked against the stored Girls' Class
    // 2.
    EXPECT_EQ(sports->shownSession(girlsTwoId), QStringLiteral("2025-26 (Girls)"));
    EXPECT_TRUE(sports->showsOwnMonths(girlsTwoId));
    EXPECT_EQ(sports->monthsButton(girlsTwoId)->text(), QStringLiteral("charged in Jul, Aug"));
    testing::savePictures(*grid->seasonalCard(), QStringLiteral("two_wings_seasonal"),
                          QStringLiteral("setup_screens"));

    // Every remaining Next must move exactly one step; the click after the loop, on the last step,
    // finishes setup instead.
    while (state().step < SetupState::lastStep) {
        const int step = state().step;
        clickNext(*screen);
        ASSERT_EQ(state().step, step + 1) << state().error.value_or(QString()).toStdString();
    }
    clickNext(*screen);
    ASSERT_TRUE(state().finished) << state().error.value_or(QString()).toStdString();

    // What the walk wrote: the Girls' Class 2 B, priced as its A; nothing else of either wing.
    const qint64 added =
        school.classId(school.girls(), QStringLiteral("Class 2"), QStringLiteral("B"));
    ASSERT_NE(added, 0);
    // Leaving out the added section, the rows before and after the walk must match.
    EXPECT_EQ(school.changesBesides(before, added), QStringList());
}

}  // namespace
}  // namespace nivora
