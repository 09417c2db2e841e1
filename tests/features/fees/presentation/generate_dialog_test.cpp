/*
 * Tests the dialog that bills a month of fee challans for the ticked classes, on a FixtureSchool
 * data set. The dialog has two pages. The choose page holds session, month, year and class boxes,
 * and its primary button previews. The check page holds tiles, a draft grid and skipped or
 * cancelled bars; its primary button commits and its secondary button goes back.
 * showGenerateDialog returns the number of challans written, or nullopt when the dialog is closed,
 * and challanRows reads the table afterwards to prove what was written. Failures must leave the
 * dialog visible and not busy, with an error bar.
 */
#include "features/fees/presentation/generate_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/database/database.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/link_button.h"
#include "core/widgets/number_box.h"
#include "features/fees/data/fee_providers.h"
#include "support/fee_invariants.h"
#include "support/fixture_school.h"
#include "support/grid_lines.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace nivora {
namespace {

using testing::FixtureSchool;
using testing::onNextModal;

class GenerateDialogTest : public ::testing::Test {
protected:
    GenerateDialogTest() {
        testing::useLightTheme();
        window.resize(1100, 800);
        window.show();
    }

    // Reads the KPI tiles in the dialog's order; on the check page the first is the count of
    // challans and the second the total billed.
    static QStringList tileValues(const GenerateDialog& dialog) {
        QStringList values;
        for (const KpiTile* tile : dialog.tiles()) {
            values << tile->value();
        }
        return values;
    }
    // Gives each class box its text, with " [x]" added when ticked, so one comparison checks both
    // the classes listed and which of them are ticked.
    static QStringList classLabels(const GenerateDialog& dialog) {
        QStringList labels;
        for (const QCheckBox* box : dialog.classBoxes()) {
            labels << box->text() + (box->isChecked() ? QStringLiteral(" [x]") : QString());
        }
        return labels;
    }
    // Class boxes are found by the object name "class" plus the class id; null means that class is
    // not listed for the current session.
    static QCheckBox* classBox(const GenerateDialog& dialog, qint64 classId) {
        return dialog.findChild<QCheckBox*>(QStringLiteral("class%1").arg(classId));
    }
    // Clicks the box's tick mark, as a person does.
    static void click(QCheckBox* box) {
        ASSERT_NE(box, nullptr);
        // Clicks 8 pixels from the left edge at mid-height, where the tick mark sits, and not at
        // the widget's centre.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Gives one "challan_no|student_id|session_id" string per row in insert order, so numbering
    // and billing order are checked together.
    QStringList challanRows() {
        QStringList rows;
        Statement statement = school.database().prepare(
            QStringLiteral("SELECT challan_no, student_id, session_id FROM challans ORDER BY id;"));
        while (statement.step()) {
            rows << QStringLiteral("%1|%2|%3")
                        .arg(statement.text(0))
                        .arg(statement.integer(1))
                        .arg(statement.integer(2));
        }
        return rows;
    }

    FixtureSchool school;
    AppScope scope{school.database(), school.folder(), school.clock()};
    QWidget window;
};

TEST_F(GenerateDialogTest, AMonthCancelledBeforeIsMarkedOnItsRowAndInABar) {
    // Ali's May challan is billed and then cancelled, so the later run meets a month that already
    // holds a cancelled challan.
    school.bill(2025, 5, AppSettings(), {school.ali});
    school.challans().cancelChallan(school.challanOf(school.ali, 2025, 5).id,
                                    QStringLiteral("Billed the wrong class"), school.approval());
    window.resize(1280, 820);
    onNextModal<GenerateDialog>([&](GenerateDialog& dialog) {
        click(classBox(dialog, school.classOne));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // ASSERT returns from the callback alone, so a failed preview skips every check below it.
        ASSERT_EQ(dialog.title(), QStringLiteral("Check before generating"));
        EXPECT_TRUE(dialog.cancelledBar()->isVisible());
        EXPECT_EQ(dialog.cancelledBar()->title(),
                  QStringLiteral("1 challan of this month was cancelled before"));
        EXPECT_EQ(dialog.cancelledBar()->text(),
                  QStringLiteral("Generating bills them again, with all their monthly fees. Ali "
                                 "Raza: Cancelled on 15/05/2025: Billed the wrong class"));
        EXPECT_FALSE(dialog.skippedBar()->isVisible());
        // The cancellation note follows Ali's name in the same cell after a newline, while Sara's
        // row carries her name alone.
        EXPECT_EQ(testing::gridTexts(*dialog.draftGrid()),
                  (QList<QStringList>{{"2",
                                       "Ali Raza\nCancelled on 15/05/2025: Billed the wrong class",
                                       "Rs. 3,500/-", "—", "Rs. 3,500/-", "10/05/2025"},
                                      {"10", "Sara Khan", "Rs. 8,300/-", "—", "Rs. 8,300/-",
                                       "10/05/2025"}}));
        testing::saveScreenshots(&dialog, QStringLiteral("generate_dialog_cancelled_month"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    EXPECT_EQ(showGenerateDialog(&window, scope), 2);
    // The cancelled challan keeps number 0001, so the new run numbers from 0002: Ali is billed
    // again as 0002 and Sara as 0003, both under session 1.
    EXPECT_EQ(challanRows(), (QStringList{QStringLiteral("QV-2505-0002|%1|1").arg(school.ali),
                                          QStringLiteral("QV-2505-0003|%1|1").arg(school.sara)}));
}

TEST_F(GenerateDialogTest, KeysBillAMonthFromOpeningToTheCommit) {
    onNextModal<GenerateDialog>([&](GenerateDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Generate fee challans"));
        // One session: no session box, and that session is billed.
        EXPECT_EQ(dialog.sessionBox(), nullptr);
        EXPECT_EQ(dialog.monthBox()->currentText(), QStringLiteral("May"));
        EXPECT_EQ(dialog.yearBox()->text(), QStringLiteral("2025"));
        EXPECT_EQ(classLabels(dialog), (QStringList{"One - A", "Two - A", "Three - A"}));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Preview"));
        // With no class ticked, Preview starts disabled.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        EXPECT_FALSE(dialog.secondaryButton()->isVisible());
        // Enter does nothing the disabled button would not.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.title(), QStringLiteral("Generate fee challans"));

        click(classBox(dialog, school.classOne));
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        // Clear classes unticks the box just ticked, and Preview is disabled again.
        QTest::mouseClick(dialog.findChild<LinkButton*>(QStringLiteral("clearClasses")),
                          Qt::LeftButton);
        EXPECT_EQ(classLabels(dialog), (QStringList{"One - A", "Two - A", "Three - A"}));
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        // Select all ticks all three boxes; Space on Three then unticks it, which leaves One and
        // Two.
        QTest::mouseClick(dialog.findChild<LinkButton*>(QStringLiteral("selectAll")),
                          Qt::LeftButton);
        QCheckBox* three = classBox(dialog, school.classThree);
        three->setFocus();
        QTest::keyClick(three, Qt::Key_Space);
        EXPECT_EQ(classLabels(dialog), (QStringList{"One - A [x]", "Two - A [x]", "Three - A"}));
        testing::saveScreenshots(&dialog, QStringLiteral("generate_dialog_choose"));

        // Enter previews, as the enabled button would.
        QTest::keyClick(three, Qt::Key_Return);
        EXPECT_EQ(dialog.title(), QStringLiteral("Check before generating"));
        // Four students are billed over classes One and Two: 3,750 + 3,500 + 3,500 + 8,300 =
        // 19,050. Omar is inactive, so he appears in the grid but not in the count.
        EXPECT_EQ(tileValues(dialog), (QStringList{"4", "Rs. 19,050/-", "Rs. 0/-"}));
        EXPECT_TRUE(dialog.skippedBar()->isVisible());
        EXPECT_EQ(dialog.skippedBar()->title(), QStringLiteral("1 student skipped"));
        EXPECT_EQ(dialog.skippedBar()->text(), QStringLiteral("Inactive, not billed"));
        EXPECT_EQ(testing::gridTexts(*dialog.draftGrid()),
                  (QList<QStringList>{
                      {"—", "Hina Ahmed", "Rs. 3,750/-", "—", "Rs. 3,750/-", "10/05/2025"},
                      {"A3", "Bilal Ahmed", "Rs. 3,500/-", "—", "Rs. 3,500/-", "10/05/2025"},
                      {"2", "Ali Raza", "Rs. 3,500/-", "—", "Rs. 3,500/-", "10/05/2025"},
                      {"5", "Omar Farooq", "Inactive, not billed", "—", "—", "—"},
                      {"10", "Sara Khan", "Rs. 8,300/-", "—", "Rs. 8,300/-", "10/05/2025"}}));
        // The commit button names the count from the preview.
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Generate 4 challans"));
        EXPECT_TRUE(dialog.secondaryButton()->isVisible());
        EXPECT_EQ(challanRows(), QStringList()) << "a preview writes nothing";
        testing::saveScreenshots(&dialog, QStringLiteral("generate_dialog_check"));

        // Back keeps every choice.
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.title(), QStringLiteral("Generate fee challans"));
        EXPECT_EQ(classLabels(dialog), (QStringList{"One - A [x]", "Two - A [x]", "Three - A"}));
        // The first click previews again from the kept choices, and the second commits, which
        // accepts the dialog.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(showGenerateDialog(&window, scope), 4);
    const QString session = QString::number(*school.session.id);
    // Challans are numbered in the grid's order, Hina as 0001 through Sara as 0004, all under the
    // fixture's one session.
    EXPECT_EQ(challanRows(),
              (QStringList{QStringLiteral("QV-2505-0001|%1|%2").arg(school.hina).arg(session),
                           QStringLiteral("QV-2505-0002|%1|%2").arg(school.bilal).arg(session),
                           QStringLiteral("QV-2505-0003|%1|%2").arg(school.ali).arg(session),
                           QStringLiteral("QV-2505-0004|%1|%2").arg(school.sara).arg(session)}));
    testing::FeeInvariants::expectHeld(school.database());

    // Cancel writes nothing and gives nothing back.
    onNextModal<GenerateDialog>(
        [](GenerateDialog& dialog) { QTest::mouseClick(dialog.closeButton(), Qt::LeftButton); });
    EXPECT_EQ(showGenerateDialog(&window, scope), std::nullopt);
    EXPECT_EQ(challanRows().size(), 4);
}

TEST_F(GenerateDialogTest, ChoosingAnotherSessionShowsItsClassesAndDropsTheTickedOnes) {
    // An earlier session with its own Nursery class gives the dialog a session box with two
    // entries.
    const Session earlier =
        school.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
    const qint64 nurseryId =
        school.addClass(QStringLiteral("Nursery"), QStringLiteral("A"), *earlier.id);

    onNextModal<GenerateDialog>([&](GenerateDialog& dialog) {
        QComboBox* session = dialog.sessionBox();
        ASSERT_NE(session, nullptr);
        // 2025-26 is selected at opening.
        EXPECT_EQ(session->currentText(), QStringLiteral("2025-26"));
        EXPECT_EQ(session->count(), 2);
        click(classBox(dialog, school.classOne));
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());

        session->setFocus();
        // Down moves to 2024-25 and replaces the class list with that session's Nursery class.
        QTest::keyClick(session, Qt::Key_Down);
        EXPECT_EQ(session->currentText(), QStringLiteral("2024-25"));
        EXPECT_EQ(classLabels(dialog), QStringList{"Nursery - A"});
        // Class One is no longer ticked: nothing would be billed under a session its class
        // does not belong to.
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        // The model's class ids are emptied too, not only the boxes, so a commit cannot carry
        // class One into 2024-25.
        EXPECT_TRUE(dialog.model().classIds().isEmpty());

        click(classBox(dialog, nurseryId));
        // After ticking Nursery, going Up to 2025-26 drops that tick as well, and the three
        // classes come back unticked.
        QTest::keyClick(session, Qt::Key_Up);
        EXPECT_EQ(classLabels(dialog), (QStringList{"One - A", "Two - A", "Three - A"}));
        EXPECT_FALSE(dialog.primaryButton()->isEnabled());
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    });
    EXPECT_EQ(showGenerateDialog(&window, scope), std::nullopt);
}

TEST_F(GenerateDialogTest, FailuresOfEveryKindAreShownAndNeverLeaveTheDialogBusy) {
    onNextModal<GenerateDialog>([&](GenerateDialog& dialog) {
        click(classBox(dialog, school.classOne));

        // A preview that cannot read the discounts.
        school.database().execute(
            QStringLiteral("ALTER TABLE concession_heads RENAME TO concession_heads_gone;"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        // A failed preview stays on the choose page, and the error names the missing table.
        EXPECT_EQ(dialog.title(), QStringLiteral("Generate fee challans"));
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.errorBar()->isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not continue"));
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("concession_heads")));
        school.database().execute(
            QStringLiteral("ALTER TABLE concession_heads_gone RENAME TO concession_heads;"));
        // With the table back, the same click previews and hides the bar; class One bills two
        // students.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.errorBar()->isVisible());
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Generate 2 challans"));

        // The database refuses the run.
        school.database().execute(
            QStringLiteral("CREATE TRIGGER refuse_challan BEFORE INSERT ON challans"
                           " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        // The button keeps its commit label, so the run can be tried again from the check page.
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Generate 2 challans"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("Could not generate challans: disk I/O error"));
        school.database().execute(QStringLiteral("DROP TRIGGER refuse_challan;"));

        // A failure that is no fee refusal: the settings cannot be read at the commit.
        school.database().execute(QStringLiteral("ALTER TABLE app_settings RENAME TO gone;"));
        // Invalidating the provider makes the commit read app_settings again, so it meets the
        // renamed table.
        scope.core().appSettingsProvider.invalidate();
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        // This failure is not a fee refusal, so the bar carries the general title and not "Could
        // not generate challans".
        EXPECT_EQ(dialog.title(), QStringLiteral("Check before generating"));
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Could not continue"));
        EXPECT_TRUE(dialog.errorBar()->text().contains(QStringLiteral("app_settings")))
            << dialog.errorBar()->text().toStdString();
        testing::saveScreenshots(&dialog, QStringLiteral("generate_dialog_failed"));
        // Back keeps the bar; the next attempt, which works, closes the dialog.
        QTest::mouseClick(dialog.secondaryButton(), Qt::LeftButton);
        // Going back to the choose page keeps the error; only the next successful preview clears
        // it.
        EXPECT_TRUE(dialog.errorBar()->isVisible());
        school.database().execute(QStringLiteral("ALTER TABLE gone RENAME TO app_settings;"));
        scope.core().appSettingsProvider.invalidate();
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.errorBar()->isVisible());
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    // Two challans, from the one commit that worked; the failed attempts wrote none.
    EXPECT_EQ(showGenerateDialog(&window, scope), 2);
    EXPECT_EQ(challanRows().size(), 2);
}

}  // namespace
}  // namespace nivora
