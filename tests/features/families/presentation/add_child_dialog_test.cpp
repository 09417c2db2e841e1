/*
 * Tests the dialog that adds a child to a family. The fixture shows a light-themed window over a
 * family desk seen through an AppScope. Each test queues a callback with onNextModal and then
 * calls showAddChildDialog, so the callback drives the dialog while it runs modally. One test
 * cancels moving a student out of another family. The other makes every family link fail through a
 * temporary trigger, checks that the failure is shown, then lets the link go through.
 */
#include "features/families/presentation/add_child_dialog.h"

#include "app/app_scope.h"
#include "features/families/data/family_providers.h"
#include "support/family_desk.h"
#include "support/grid_clicks.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace nivora {
namespace {

using testing::clickGridLine;
using testing::onNextModal;

// The Raza family (Ali, Sara, Zara) and the Ahmed family (Bilal, Hina) of the family desk.
class AddChildDialogTest : public ::testing::Test {
protected:
    // The desk is declared before scope, so its database, folder and clock exist when they are
    // handed over. What the dialog writes is read back from that same database.
    AddChildDialogTest() : scope(desk.database(), desk.folder(), desk.clock()) {
        testing::useLightTheme();
        window.resize(1200, 820);
        window.show();
    }

    // Dereferences without a check, so the id must name a family the desk holds.
    Family family(qint64 id) { return *desk.families.byId(id); }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    // Rows come back as name|order, so the Ahmed children and their places can be compared before
    // and after.
    QStringList placesInAhmed() {
        return desk.rows(QStringLiteral("SELECT full_name, sibling_order FROM students WHERE"
                                        " family_id = %1 ORDER BY sibling_order;")
                             .arg(desk.ahmedFamily));
    }

    testing::FamilyDesk desk;
    AppScope scope;
    QWidget window;
};

TEST_F(AddChildDialogTest, AStudentOfAnotherFamilyStaysWhenTheMoveIsCancelled) {
    const QStringList before = placesInAhmed();
    onNextModal<AddChildDialog>([&](AddChildDialog& dialog) {
        // Without CNICs or phones that match, nothing is suggested and no heading shows.
        EXPECT_EQ(dialog.grid()->lineCount(), 0);
        QTest::keyClicks(dialog.searchBox(), QStringLiteral("Hina"));
        ASSERT_EQ(dialog.grid()->lineCount(), 1);
        // Answers the move question that the grid click opens, so it is queued before that click.
        onNextModal<ContentDialog>([](ContentDialog& question) {
            EXPECT_EQ(question.title(), QStringLiteral("Move Hina Ahmed?"));
            EXPECT_EQ(question.primaryButton()->text(), QStringLiteral("Move to Raza family"));
            QTest::mouseClick(question.closeButton(), Qt::LeftButton);
        });
        clickGridLine(*dialog.grid(), 0);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.closeButton()->isEnabled());
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    // Cancelling the question and then the dialog gives false and leaves Hina where she was.
    EXPECT_FALSE(showAddChildDialog(&window, scope.families(), family(desk.razaFamily)));
    EXPECT_EQ(placesInAhmed(), before);
}

// A link that fails says so in the dialog, which stays usable; picking again goes through.
TEST_F(AddChildDialogTest, AFailedLinkIsShownAndTheNextPickGoesThrough) {
    // Omar's father's CNIC and the Ahmed guardian CNIC have the same digits, with and without
    // dashes, so the dialog has Omar to suggest.
    desk.database().execute(
        QStringLiteral("UPDATE students SET father_cnic = '35202-1111111-1' WHERE id = ?;"),
        desk.omar);
    desk.database().execute(
        QStringLiteral("UPDATE families SET guardian_cnic = '3520211111111' WHERE id = ?;"),
        desk.ahmedFamily);
    // Aborts every change of family_id, so the first pick of Omar fails with this message.
    desk.database().execute(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF family_id ON students BEGIN"
                       " SELECT RAISE(ABORT, 'database is locked'); END;"));
    onNextModal<AddChildDialog>([&](AddChildDialog& dialog) {
        ASSERT_EQ(dialog.grid()->lineCount(), 2);
        EXPECT_EQ(dialog.grid()->rowAt(1).student.fullName(), QStringLiteral("Omar Farooq"));
        clickGridLine(*dialog.grid(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.closeButton()->isEnabled());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not added"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not link the student: database is locked"));
        testing::saveScreenshots(&dialog, QStringLiteral("add_child_failed"));
        // Dropped while the dialog is still open, so the same pick is tried again against a
        // database that now accepts it.
        desk.database().execute(QStringLiteral("DROP TRIGGER refuse;"));
        clickGridLine(*dialog.grid(), 1);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(showAddChildDialog(&window, scope.families(), family(desk.ahmedFamily)));
    // Omar takes the next place after the two Ahmed children.
    EXPECT_EQ(placesInAhmed(), (QStringList{"Bilal Ahmed|1", "Hina Ahmed|2", "Omar Farooq|3"}));
}

}  // namespace
}  // namespace nivora
