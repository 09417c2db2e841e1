/*
 * Drives the Families screen end to end through its widgets over the family desk. The cases cover
 * creating a family, filling it from suggestions and search, then reordering, paying and printing.
 * They also cover failed writes that say why and leave the database as it was, and search, counts
 * and review marks in the list. Two more cover errors when the data cannot be read, and the
 * warning before deleting a family whose child keeps a sibling discount. Each dialog is answered
 * by a handler given to onNextModal before the click that opens it, and settle runs pending events
 * before anything is read.
 */
#include "features/families/families_screen.h"

#include "app/app_scope.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/month_box.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/search_box.h"
#include "core/widgets/themed_label.h"
#include "features/families/data/family_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/families/presentation/add_child_dialog.h"
#include "features/families/presentation/families_page.h"
#include "features/families/presentation/family_detail.h"
#include "features/families/presentation/family_form_dialog.h"
#include "features/families/presentation/family_list_pane.h"
#include "features/families/presentation/family_print_preview.h"
#include "features/families/presentation/month_dialog.h"
#include "features/families/presentation/month_range_dialog.h"
#include "features/fees/presentation/payment_dialog.h"
#include "families_page_fixture.h"
#include "support/fee_invariants.h"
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

using testing::clickGridButton;
using testing::clickGridLine;
using testing::FamiliesScreenTest;
using testing::onNextModal;

TEST_F(FamiliesScreenTest, AFamilyIsCreatedFilledFromSuggestionsReorderedPaidAndPrinted) {
    // Two students who look like the new household: Omar by his father's CNIC, and Hina, of the
    // Ahmed family, by her guardian's phone.
    desk.database().execute(
        QStringLiteral("UPDATE students SET father_cnic = '35202-1111111-1' WHERE id = ?;"),
        desk.omar);
    // Omar's father CNIC and Hina's guardian phone are set to match what is typed for the new
    // family below, so both come back as suggestions.
    desk.database().execute(
        QStringLiteral("UPDATE students SET guardian_phone = '03217654321' WHERE id = ?;"),
        desk.hina);

    EXPECT_EQ(child<ThemedLabel>(list(), "familyCount")->text(), QStringLiteral("2 families"));
    EXPECT_EQ(familyNames(), (QStringList{"Ahmed", "Raza family"}));
    // The family cell shows the name over a line with the child count and the phone; the second
    // cell is what the household owes.
    EXPECT_EQ(lines(*list().grid()).at(1),
              (QStringList{"Raza family / 3 children  ·  0300-1234567", "Rs. 15,600/-"}));
    // Nothing is selected at first, so there is no detail and the no-selection view shows.
    EXPECT_EQ(page().detail(), nullptr);
    EXPECT_TRUE(page().noSelection()->isVisible());
    testing::saveScreenshots(&screen, QStringLiteral("families_page_no_selection"));

    // "New family" by keys; the family it creates is selected at once.
    onNextModal<FamilyFormDialog>([](FamilyFormDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("New family"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Create family"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("name")),
                         QStringLiteral("Qureshi family"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("guardian")),
                         QStringLiteral("Tariq Qureshi"));
        // The CNIC is typed as bare digits and later shown with dashes, in the same form as the
        // one stored for Omar.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("cnic")),
                         QStringLiteral("3520211111111"));
        auto* phone = dialog.findChild<QLineEdit*>(QStringLiteral("phone"));
        QTest::keyClicks(phone, QStringLiteral("0321-7654321"));
        testing::saveScreenshots(&dialog, QStringLiteral("family_form_new"));
        // Return in the last field submits the form, as the Create family button would.
        QTest::keyClick(phone, Qt::Key_Return);
    });
    click(page(), "newFamily");
    ASSERT_NE(page().detail(), nullptr);
    EXPECT_EQ(child<ThemedLabel>(list(), "familyCount")->text(), QStringLiteral("3 families"));
    // The list stays sorted by name, so the new family lands between the two old ones.
    EXPECT_EQ(familyNames(), (QStringList{"Ahmed", "Qureshi family", "Raza family"}));
    EXPECT_EQ(child<ThemedLabel>(detail(), "familyName")->text(), QStringLiteral("Qureshi family"));
    EXPECT_EQ(child<ThemedLabel>(detail(), "contactLine")->text(),
              QStringLiteral("Tariq Qureshi  ·  35202-1111111-1  ·  0321-7654321"));
    // With no child yet, the table shows its empty state and there is nothing to take a payment
    // for.
    EXPECT_TRUE(detail().grid()->isShowingEmpty());
    EXPECT_FALSE(child(detail(), "takePayment")->isEnabled());
    EXPECT_EQ(tiles(), (QStringList{"Household owes: Rs. 0/-", "May 2025: Rs. 0/-",
                                    "Earlier months: Rs. 0/-", "Advance held: Rs. 0/-"}));
    testing::saveScreenshots(&screen, QStringLiteral("families_page_new_family"));

    // The empty table's own "Add child" offers both look-alikes; typing searches the roll.
    onNextModal<AddChildDialog>([&](AddChildDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Add a child to Qureshi family"));
        // Focus reaches the search box only after the dialog shows, so the test waits for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.searchBox()->hasFocus(); }));
        const QList<QStringList> offered = lines(*dialog.grid());
        // Three lines: the Suggested heading, then Omar and Hina, each followed by why they look
        // alike; Hina is also marked as being in another family.
        ASSERT_EQ(offered.size(), 3);
        EXPECT_EQ(dialog.grid()->headingLabelAt(0), QStringLiteral("Suggested"));
        EXPECT_EQ(offered.at(1).at(0),
                  QStringLiteral("Omar Farooq s/o Father of Omar Farooq / Two - A  ·  GR 105  ·  "
                                 "Same father's CNIC"));
        EXPECT_EQ(offered.at(2).at(0),
                  QStringLiteral("Hina Ahmed s/o Father of Hina Ahmed / Two - A  ·  GR 104  ·  "
                                 "Same guardian phone  ·  in another family"));
        testing::saveScreenshots(&dialog, QStringLiteral("add_child_suggested"));

        // " z" trims to a single letter and leaves the three suggested lines with no empty text; a
        // second letter searches the roll and finds nobody.
        QTest::keyClicks(dialog.searchBox(), QStringLiteral(" z"));
        EXPECT_EQ(dialog.grid()->lineCount(), 3);
        EXPECT_EQ(dialog.emptyLine()->text(), QString());
        QTest::keyClicks(dialog.searchBox(), QStringLiteral("q"));
        EXPECT_TRUE(dialog.grid()->isShowingEmpty());
        EXPECT_EQ(dialog.emptyLine()->text(), QStringLiteral("No student matches that."));
        testing::saveScreenshots(&dialog, QStringLiteral("add_child_no_match"));
        dialog.searchBox()->clear();
        QTest::keyClicks(dialog.searchBox(), QStringLiteral("Ahmed"));
        // A search lists matching students without the heading or the reasons, still marking who
        // is in another family; Omar does not match.
        EXPECT_EQ(lines(*dialog.grid()),
                  (QList<QStringList>{{"Hina Ahmed s/o Father of Hina Ahmed / Two - A  ·  GR 104  "
                                       "·  in another family"},
                                      {"Bilal Ahmed s/o Father of Bilal Ahmed / Two - A  ·  GR "
                                       "103  ·  in another family"}}));
        dialog.searchBox()->clear();
        QTest::keyClicks(dialog.searchBox(), QStringLiteral("a"));
        clickGridLine(*dialog.grid(), 1);
    });
    click(detail(), "addFirstChild");
    EXPECT_EQ(childNames(), QStringList{"Omar Farooq"});

    // Hina is in another family: she moves only after the question.
    onNextModal<AddChildDialog>([&](AddChildDialog& dialog) {
        const QList<QStringList> offered = lines(*dialog.grid());
        // Omar is now a member, so only Hina is left under the heading.
        ASSERT_EQ(offered.size(), 2);
        // The move question opens from the click inside the add dialog, so its handler is
        // registered within that dialog's handler.
        onNextModal<ContentDialog>([](ContentDialog& question) {
            EXPECT_EQ(question.title(), QStringLiteral("Move Hina Ahmed?"));
            EXPECT_EQ(question.primaryButton()->text(), QStringLiteral("Move to Qureshi family"));
            testing::saveScreenshots(&question, QStringLiteral("add_child_move_question"));
            QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
        });
        clickGridLine(*dialog.grid(), 1);
    });
    click(detail(), "addChild");
    EXPECT_EQ(childNames(), (QStringList{"Omar Farooq", "Hina Ahmed"}));
    // Leaving the Ahmed family renumbers it: Bilal, alone there now, holds place 1.
    EXPECT_EQ(rows("SELECT full_name, sibling_order FROM students WHERE family_id IN"
                   " (SELECT id FROM families WHERE name = 'Ahmed') ORDER BY sibling_order;"),
              QStringList{"Bilal Ahmed|1"});
    const QList<QStringList> table = lines(*detail().grid());
    EXPECT_EQ(table.at(0).at(0), QStringLiteral("1"));
    // Omar keeps place 1 though he is inactive; his status follows the class and GR number.
    EXPECT_EQ(table.at(0).at(1), QStringLiteral("Omar Farooq / Two - A  ·  GR 105  ·  Inactive"));
    EXPECT_EQ(table.at(1).at(0), QStringLiteral("2"));
    EXPECT_TRUE(child(detail(), "takePayment")->isEnabled());

    // Hina moves up: she is first, and the places follow.
    ASSERT_TRUE(clickGridButton(*detail().grid(), 1, QStringLiteral("Move up")));
    settle();
    EXPECT_EQ(childNames(), (QStringList{"Hina Ahmed", "Omar Farooq"}));
    EXPECT_EQ(lines(*detail().grid()).at(0).at(0), QStringLiteral("1"));
    // The new order is stored as well, as places 1 and 2 in sibling_order.
    EXPECT_EQ(rows("SELECT full_name, sibling_order FROM students WHERE family_id ="
                   " (SELECT id FROM families WHERE name = 'Qureshi family')"
                   " ORDER BY sibling_order;"),
              (QStringList{"Hina Ahmed|1", "Omar Farooq|2"}));
    testing::saveScreenshots(&screen, QStringLiteral("families_page_detail"));

    // One payment for the household, then its receipt over the page.
    const QString owedBefore = tiles().first();
    // The payment is accepted as the dialog fills it in, and the receipt question is closed
    // through its primary button; one page, the receipt, is left on the stack.
    onNextModal<PaymentDialog>([&](PaymentDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Receive payment from Qureshi family"));
        onNextModal<ContentDialog>([](ContentDialog& recorded) {
            EXPECT_TRUE(recorded.title().startsWith(QStringLiteral("Receipt ")));
            QTest::mouseClick(recorded.primaryButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    click(detail(), "takePayment");
    ASSERT_EQ(screen.pages()->depth(), 1);
    // Escape on the top page closes it and empties the stack.
    QTest::keyClick(screen.pages()->top(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(screen.pages()->depth(), 0);
    // Accepting the dialog as filled in clears everything the household owed.
    EXPECT_EQ(tiles().first(), QStringLiteral("Household owes: Rs. 0/-"))
        << owedBefore.toStdString();
    testing::FeeInvariants::expectHeld(desk.database(), {});

    // The statement of the year up to May opens over the page.
    onNextModal<MonthRangeDialog>([](MonthRangeDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Family statement for Qureshi family"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    click(detail(), "statement");
    ASSERT_EQ(screen.pages()->depth(), 1);
    auto* statement = qobject_cast<FamilyPrintPreview*>(screen.pages()->top());
    ASSERT_NE(statement, nullptr);
    EXPECT_EQ(statement->title(), QStringLiteral("Family statement: Qureshi family"));
    // Escape sent to the preview's pane closes the page.
    QTest::keyClick(statement->pane(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(screen.pages()->depth(), 0);
}

// Reorder, take out and delete that fail say why on the page and change nothing; cancelled
// questions change nothing either; a delete that goes through brings back "No family
// selected".
TEST_F(FamiliesScreenTest, FailedWritesOfTheDetailAreToldOnThePage) {
    // Selecting through the provider shows the family's detail without a click on the list.
    scope.families().selectedFamilyIdProvider.set(desk.razaFamily);
    settle();
    ASSERT_NE(page().detail(), nullptr);
    EXPECT_EQ(childNames(), (QStringList{"Ali Raza", "Sara Khan", "Zara Malik"}));
    // Every student's family and place, taken before the failures, to show that each one changes
    // nothing.
    const QStringList places =
        rows("SELECT id, family_id, sibling_order FROM students ORDER BY id;");
    InfoBar* notice = page().notice();
    EXPECT_FALSE(notice->isVisible());

    struct Case {
        QString trigger;
        std::function<void()> act;
        QString title;
        QString sentence;
    };
    // Each case has a trigger that aborts one kind of write with a message, the action that
    // attempts it, and the notice expected: a title and a fixed sentence ending in that message.
    const QList<Case> cases{
        {QStringLiteral("BEFORE UPDATE OF sibling_order ON students"),
         [&] { ASSERT_TRUE(clickGridButton(*detail().grid(), 0, QStringLiteral("Move down"))); },
         QStringLiteral("Not reordered"),
         QStringLiteral("Could not reorder the children: disk I/O error")},
        {QStringLiteral("BEFORE UPDATE OF family_id ON students"),
         [&] {
             onNextModal<ContentDialog>([](ContentDialog& question) {
                 EXPECT_EQ(question.title(), QStringLiteral("Take Sara Khan out of Raza family?"));
                 EXPECT_EQ(question.primaryButton()->text(), QStringLiteral("Take out"));
                 testing::saveScreenshots(&question, QStringLiteral("family_take_out_question"));
                 QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
             });
             clickGridButton(*detail().grid(), 1, QStringLiteral("Take out of the family"));
         },
         QStringLiteral("Not taken out"),
         QStringLiteral("Could not unlink the student: disk I/O error")},
        {QStringLiteral("BEFORE DELETE ON families"),
         [&] {
             onNextModal<ContentDialog>([](ContentDialog& question) {
                 EXPECT_EQ(question.title(), QStringLiteral("Delete Raza family?"));
                 EXPECT_EQ(question.primaryButton()->text(), QStringLiteral("Delete family"));
                 QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
             });
             QTest::mouseClick(child(detail(), "delete"), Qt::LeftButton);
         },
         QStringLiteral("Not deleted"),
         QStringLiteral("Could not delete the family: disk I/O error")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title.toStdString());
        // A TEMP trigger lives only on this connection; it is dropped after each case, which frees
        // the name refuse for the next one.
        desk.database().execute(QStringLiteral("CREATE TEMP TRIGGER refuse %1 BEGIN"
                                               " SELECT RAISE(ABORT, 'disk I/O error'); END;")
                                    .arg(test.trigger));
        test.act();
        settle();
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->severity(), InfoBarSeverity::warning);
        EXPECT_EQ(notice->title(), test.title);
        EXPECT_EQ(notice->text(), test.sentence);
        // The aborted write leaves every family link and place as before, and the detail still
        // lists all three children.
        EXPECT_EQ(rows("SELECT id, family_id, sibling_order FROM students ORDER BY id;"), places);
        ASSERT_NE(page().detail(), nullptr);
        EXPECT_EQ(childNames(), (QStringList{"Ali Raza", "Sara Khan", "Zara Malik"}));
        desk.database().execute(QStringLiteral("DROP TRIGGER refuse;"));
    }
    testing::saveScreenshots(&screen, QStringLiteral("families_page_failed_delete"));

    // The first row cannot move up nor the last down.
    const int buttons = detail().grid()->columnCount() - 1;
    EXPECT_FALSE(detail().grid()->cellAt(0, buttons).lines.at(0).at(0).enabled);
    EXPECT_TRUE(detail().grid()->cellAt(0, buttons).lines.at(0).at(1).enabled);
    EXPECT_FALSE(detail().grid()->cellAt(2, buttons).lines.at(0).at(1).enabled);

    // Cancelling the question takes nobody out.
    onNextModal<ContentDialog>(
        [](ContentDialog& question) { QTest::mouseClick(question.closeButton(), Qt::LeftButton); });
    clickGridButton(*detail().grid(), 0, QStringLiteral("Take out of the family"));
    settle();
    EXPECT_EQ(childNames(), (QStringList{"Ali Raza", "Sara Khan", "Zara Malik"}));

    // Taken out for real: the others are numbered again.
    onNextModal<ContentDialog>([](ContentDialog& question) {
        QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
    });
    // Ali is taken out; Sara and Zara are renumbered from 1, and the list line counts 2 children.
    clickGridButton(*detail().grid(), 0, QStringLiteral("Take out of the family"));
    settle();
    EXPECT_EQ(childNames(), (QStringList{"Sara Khan", "Zara Malik"}));
    EXPECT_EQ(lines(*detail().grid()).at(0).at(0), QStringLiteral("1"));
    EXPECT_EQ(lines(*list().grid()).at(1).at(0),
              QStringLiteral("Raza family / 2 children  ·  0300-1234567"));

    // Deleted: the page has no family selected and the list one family fewer.
    onNextModal<ContentDialog>([](ContentDialog& question) {
        QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
    });
    // After the delete, the selection is cleared in the scope, not just on the page.
    click(detail(), "delete");
    EXPECT_EQ(page().detail(), nullptr);
    EXPECT_TRUE(page().noSelection()->isVisible());
    EXPECT_EQ(scope.families().selectedFamilyIdProvider.read(), std::nullopt);
    EXPECT_EQ(familyNames(), QStringList{"Ahmed"});
    EXPECT_EQ(child<ThemedLabel>(list(), "familyCount")->text(), QStringLiteral("1 family"));
    // Four students are in no family: Ali, Sara and Zara from this test, and one who was already
    // in none.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM students WHERE family_id IS NULL;"), QStringList{"4"});
}

TEST_F(FamiliesScreenTest, TheListIsSearchedCountedAndMarkedForReview) {
    // Zara leaves the roll: 2 of 3 on the roll. Hina is in the Ahmed family with a sibling
    // discount the rule no longer gives (the rule has none), so Ahmed needs review.
    desk.database().execute(QStringLiteral("UPDATE students SET status = 'left' WHERE id = ?;"),
                            desk.zara);
    // The status was changed directly in the database, so the providers are refreshed before the
    // list can show it.
    refreshFamilies(scope.families());
    settle();
    // With one child who left, Raza reads 2 of 3 on the roll; the Review pill runs straight on
    // from the name, giving AhmedReview.
    EXPECT_EQ(lines(*list().grid()),
              (QList<QStringList>{
                  {"AhmedReview / 2 children", "Rs. 18,200/-"},
                  {"Raza family / 2 of 3 on the roll  ·  0300-1234567", "Rs. 15,600/-"}}));
    const QList<CellRun> ahmed = list().grid()->cellAt(0, 0).lines.at(0);
    // The pill is the third run of the first line, so it is a marker and not part of the name.
    EXPECT_TRUE(ahmed.size() == 3 && ahmed.at(2).kind == CellRun::Kind::pill &&
                ahmed.at(2).content == QStringLiteral("Review"));

    // A search of spaces lists every family; a child's name finds the family; nothing found
    // says so without the button.
    SearchBox* search = list().searchBox();
    // Spaces alone count as no search.
    QTest::keyClicks(search, QStringLiteral("   "));
    settle();
    EXPECT_EQ(familyNames(), (QStringList{"Ahmed", "Raza family"}));
    search->clear();
    // A child's name, typed in lower case, finds that child's family.
    QTest::keyClicks(search, QStringLiteral("sara"));
    settle();
    EXPECT_EQ(familyNames(), QStringList{"Raza family"});
    EXPECT_EQ(child<ThemedLabel>(list(), "familyCount")->text(), QStringLiteral("1 family"));
    // Added after sara, the search reads sarazz and matches nobody: zero families and the empty
    // state.
    QTest::keyClicks(search, QStringLiteral("zz"));
    settle();
    EXPECT_EQ(child<ThemedLabel>(list(), "familyCount")->text(), QStringLiteral("0 families"));
    ASSERT_NE(list().shownEmptyState(), nullptr);
    EXPECT_EQ(list().shownEmptyState()->title(), QStringLiteral("No family matches that"));
    testing::saveScreenshots(&screen, QStringLiteral("families_page_no_match"));

    // Picking a row selects its family; the selection and the search outlive the page.
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    settle();
    clickGridLine(*list().grid(), 1);
    settle();
    EXPECT_EQ(scope.families().selectedFamilyIdProvider.read(), desk.razaFamily);
    EXPECT_TRUE(list().grid()->isSelectedAt(1));
    const QList<QStringList> table = lines(*detail().grid());
    EXPECT_EQ(table.at(2).at(1), QStringLiteral("Zara Malik / Three - A  ·  GR 106  ·  Left"));
    // No rule: what each active child holds is None; one who left shows no discount at all.
    EXPECT_EQ(table.at(0).at(4), QStringLiteral("None"));
    EXPECT_EQ(table.at(2).at(4), QStringLiteral("—"));
    // The advance is held beside what is owed, never taken off it.
    EXPECT_EQ(tiles(), (QStringList{"Household owes: Rs. 15,600/-", "May 2025: Rs. 9,300/-",
                                    "Earlier months: Rs. 6,300/-", "Advance held: Rs. 1,000/-"}));
    // A second screen over the same scope opens on Raza, because the selection is held in the
    // scope.
    FamiliesScreen again(scope);
    again.resize(1360, 820);
    again.show();
    settle();
    EXPECT_EQ(again.page()->detail()->familyId(), desk.razaFamily);

    // No family is billed for June: nothing to print, no preview.
    onNextModal<MonthDialog>([](MonthDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Print family challans"));
        // Up moves the month one later, from May to June, and Return accepts it.
        QTest::keyClick(dialog.monthBox(), Qt::Key_Up);
        QTest::keyClick(dialog.monthBox(), Qt::Key_Return);
    });
    click(page(), "printFamilyChallans");
    // With nothing billed, no preview page is pushed and the notice explains why.
    EXPECT_EQ(screen.pages()->depth(), 0);
    EXPECT_TRUE(page().notice()->isVisible());
    EXPECT_EQ(page().notice()->title(), QStringLiteral("Nothing to print"));
    EXPECT_EQ(page().notice()->text(),
              QStringLiteral("No family has a child billed for June 2025."));
    testing::saveScreenshots(&screen, QStringLiteral("families_page_nothing_to_print"));
}

// A list that cannot be read says so over the families it showed last.
TEST_F(FamiliesScreenTest, AListThatFailsToLoadShowsItsErrorOverTheLastRows) {
    // Dropping the view makes every query that reads challan_balances fail with a no-such-table
    // error.
    desk.database().execute(QStringLiteral("DROP VIEW challan_balances;"));
    refreshFamilies(scope.families());
    settle();
    InfoBar* error = list().errorBar();
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->title(), QStringLiteral("Could not load families"));
    EXPECT_TRUE(error->text().contains(QStringLiteral("challan_balances")))
        << error->text().toStdString();
    // The error cannot be closed, and the families loaded earlier stay listed under it.
    EXPECT_FALSE(error->isClosable());
    EXPECT_EQ(familyNames(), (QStringList{"Ahmed", "Raza family"}));
    // So does a family whose dues cannot be read, with no commands.
    scope.families().selectedFamilyIdProvider.set(desk.razaFamily);
    settle();
    EXPECT_TRUE(detail().message()->isVisible());
    EXPECT_EQ(detail().message()->text(),
              QStringLiteral("Could not load the family: no such table: challan_balances"));
    EXPECT_FALSE(child(detail(), "takePayment")->isVisible());
    testing::saveScreenshots(&screen, QStringLiteral("families_page_list_failed"));
}

// Deleting a family whose child holds a sibling discount says so before anything goes; the
// child is then reviewed as a student in no family.
TEST_F(FamiliesScreenTest, DeletingAFamilySaysWhoKeepsASiblingDiscount) {
    // Hina, in the Ahmed family, holds a sibling discount in the desk data.
    scope.families().selectedFamilyIdProvider.set(desk.ahmedFamily);
    settle();
    onNextModal<ContentDialog>([](ContentDialog& question) {
        EXPECT_EQ(question.title(), QStringLiteral("Delete Ahmed?"));
        QStringList texts;
        // The sentence is looked for among all label texts, so where it sits in the dialog does
        // not matter.
        for (const ThemedLabel* label : question.findChildren<ThemedLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(
                  QStringLiteral("The children stay on the roll, in no family, with their fee "
                                 "records untouched. 1 child keeps a sibling discount: Hina "
                                 "Ahmed. Until it is ended on the child's Discounts tab, or the "
                                 "child joins a family, Families lists it for review.")))
            << texts.join(u'|').toStdString();
        testing::saveScreenshots(&question, QStringLiteral("family_delete_question"));
        QTest::mouseClick(question.primaryButton(), Qt::LeftButton);
    });
    click(detail(), "delete");
    EXPECT_EQ(page().detail(), nullptr);
    // With her family gone, Hina is listed as an orphan: a student in no family who still holds a
    // sibling discount.
    const SiblingReviews reviews = scope.families().siblingReviewsProvider.read();
    ASSERT_EQ(reviews.orphans.size(), 1);
    EXPECT_EQ(reviews.orphans.first().fullName(), QStringLiteral("Hina Ahmed"));
}

}  // namespace
}  // namespace nivora
