/*
 * Drives the families screen's sibling discounts dialog with real key and mouse events, then
 * checks what the database holds: the 'sibling' rows in concessions, families.sibling_basis and
 * approvers.failed_attempts. Before each test the fixture saves a school rule; a test then selects
 * a family and opens the dialog. Each dialog check sits in an onNextModal handler, which is set up
 * before the click that opens the dialog and runs while the dialog is shown. Between cases, the
 * writes are checked to be all or nothing, and the PIN check and its counter are checked to run
 * only when the save could go ahead.
 */
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/month_box.h"
#include "features/families/data/family_providers.h"
#include "features/families/data/refresh_families.h"
#include "features/families/domain/sibling_rule.h"
#include "features/families/presentation/sibling_discount_dialog.h"
#include "families_page_fixture.h"
#include "support/fee_invariants.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace nivora {
namespace {

using testing::FamiliesScreenTest;
using testing::onNextModal;

// The Raza family (Ali, Sara, Zara, all on the roll and billed for April and May) under a
// school rule of 10% off tuition for the 2nd child and Rs. 500 a month for the 3rd and later.
// Sara's 10% scholarship was given by hand; the Ahmed family's Hina holds a sibling discount.
class SiblingDiscountsTest : public FamiliesScreenTest {
protected:
    // Every test starts from a rule of 10% off the 2nd child and Rs. 500 a month from the 3rd, on
    // Tuition Fee only; values are kept in hundredths, so 1000 shows as 10% and 50000 as Rs.
    // 500/-.
    SiblingDiscountsTest() { saveRule({desk.tuition}); }

    void saveRule(const std::set<qint64>& heads) {
        // The rule has no tier for position 1, so the 1st child is offered None; an empty heads
        // set gives the rule without fee heads that the Enter test needs.
        scope.families().siblingRepository().saveRule(SiblingRule{
            .tiers = {SiblingTier{.position = 2, .kind = ConcessionKind::percent, .value = 1000},
                      SiblingTier{.position = 3, .kind = ConcessionKind::fixed, .value = 50000}},
            .headIds = heads});
        // The provider is invalidated after the write so that what reads it picks up the rule just
        // saved, and settle lets the screen catch up before anything is checked.
        scope.families().siblingRuleProvider.invalidate();
        settle();
    }
    void openRaza() {
        // Setting the selected family id is what brings that family into the detail view; Raza is
        // the family the rule puts under review.
        scope.families().selectedFamilyIdProvider.set(desk.razaFamily);
        settle();
    }
    // What each line of the dialog shows: place, child, now, rule, kind and amount.
    static QStringList lines(const SiblingDiscountDialog& dialog) {
        QStringList shown;
        // Form rows, kind boxes and amount boxes are read by the same index, so all three must
        // hold one entry per child in the same order.
        for (int index = 0; index < dialog.form().rows().size(); ++index) {
            const SiblingDiscountForm::Row& row = dialog.form().rows().at(index);
            shown << QStringList{row.place, row.suggestion.student.fullName(), row.classLabel,
                                 row.now, row.rule, dialog.kindBoxes().at(index)->currentText(),
                                 dialog.amountBoxes().at(index)->text()}
                         .join(QLatin1Char('|'));
        }
        return shown;
    }
    // Select-all plus Backspace clears the box through key events before the new text is typed; an
    // empty text leaves the box cleared.
    static void retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static void approve(SiblingDiscountDialog& dialog, const QString& pin) {
        ApprovalFields* fields = dialog.approvalFields();
        // The approver is picked with Down only when none is chosen yet, so a second call types
        // just the PIN; keys are appended, which relies on a refused PIN having emptied the box.
        if (fields->approverBox()->currentIndex() < 0) {
            fields->approverBox()->setFocus();
            QTest::keyClick(fields->approverBox(), Qt::Key_Down);
        }
        fields->pinBox()->setFocus();
        QTest::keyClicks(fields->pinBox(), pin);
    }
    // The sibling discounts held: "student kind value heads from..to reason approver".
    QStringList siblingDiscounts() {
        // One row per sibling concession, with its fee heads comma-joined, an open end shown as
        // '-', and ordering by name then start so Hina's row falls between Ali's and Sara's.
        return rows("SELECT s.full_name, c.kind, c.value,"
                    " (SELECT GROUP_CONCAT(h.name) FROM concession_heads ch"
                    "  JOIN fee_heads h ON h.id = ch.fee_head_id WHERE ch.concession_id = c.id),"
                    " c.active_from, COALESCE(c.active_to, '-'), c.reason, c.approver_id"
                    " FROM concessions c JOIN students s ON s.id = c.student_id"
                    " WHERE c.source = 'sibling' ORDER BY s.full_name, c.active_from;");
    }
    QStringList razaBasis() {
        // A family never granted sibling discounts has a NULL basis, shown here as 'none'.
        return rows("SELECT COALESCE(sibling_basis, 'none') FROM families WHERE name ="
                    " 'Raza family';");
    }
    // One row per approver, counting the PINs refused in a row.
    QStringList wrongTries() { return rows("SELECT failed_attempts FROM approvers;"); }
    // What each child of the family shown holds, as its "Sibling" column says it.
    QStringList held() {
        QStringList shown;
        // Reads the grid's model rows, so the test sees the text of the Sibling column rather than
        // the painted cells.
        for (const FamilyDetailModel::ChildRow& row : detail().grid()->rows()) {
            shown << row.sibling;
        }
        return shown;
    }

    // Hina's 10% on tuition from April 2025, open-ended and approved by the owner; every test
    // expects this row untouched.
    const QStringList hinaOnly{"Hina Ahmed|percent|1000|Tuition Fee|2025-04-01|-|Sibling "
                               "discount, 2nd child|" +
                               QString::number(desk.owner)};
};

TEST_F(SiblingDiscountsTest, AFamilyOfThreeIsGivenItsDiscountsFromAMonthWithAPin) {
    openRaza();
    // The bar shows because the rule gives the Raza children something they do not hold.
    EXPECT_TRUE(detail().reviewBar()->isVisible());
    testing::saveScreenshots(&screen, QStringLiteral("families_page_review"));

    // The handler is set up before the click at the end, since the click opens the dialog modally
    // and the checks must run while it is open.
    onNextModal<SiblingDiscountDialog>([&](SiblingDiscountDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Sibling discounts for Raza family"));
        EXPECT_EQ(dialog.findChild<ThemedLabel*>(QStringLiteral("headsLine"))->text(),
                  QStringLiteral("On Tuition Fee. The children on the roll, in the family's "
                                 "order; one who has left takes no place."));
        // Every line starts from the rule; Sara's scholarship is no sibling discount.
        EXPECT_EQ(lines(dialog),
                  (QStringList{"1st|Ali Raza|One - A|None|None|Percent|0",
                               "2nd|Sara Khan|One - A|None|10%|Percent|10",
                               "3rd|Zara Malik|Three - A|None|Rs. 500/-|Fixed|500"}));
        // April and May are already billed, so the start defaults to June 2025; Down moves to May
        // and the caption turns to the counter warning, and Up restores June.
        EXPECT_EQ(dialog.monthBox()->month(), QDate(2025, 6, 1));
        const QString june = QStringLiteral("Challans already raised keep what they had; the "
                                            "first month none of them is billed for yet is June "
                                            "2025.");
        EXPECT_EQ(dialog.startCaption()->text(), june);
        dialog.monthBox()->setFocus();
        QTest::keyClick(dialog.monthBox(), Qt::Key_Down);
        EXPECT_EQ(dialog.startCaption()->text(),
                  QStringLiteral("Challans already raised for May 2025 or later keep what they "
                                 "had; give that month's difference at the counter."));
        QTest::keyClick(dialog.monthBox(), Qt::Key_Up);
        EXPECT_EQ(dialog.startCaption()->text(), june);

        // Amounts are typed as plain percent or rupees: 5 is stored as 500 and 12.5 as 1250, as
        // the rows checked after the save show.
        retype(dialog.amountBoxes().at(0), QStringLiteral("5"));
        retype(dialog.amountBoxes().at(1), QStringLiteral("12.5"));
        // The kind changes alone: the number typed stays.
        dialog.kindBoxes().at(2)->setFocus();
        // Up on Zara's kind box goes from Fixed to Percent without touching the 500 typed, and
        // Down puts Fixed back before the save.
        QTest::keyClick(dialog.kindBoxes().at(2), Qt::Key_Up);
        EXPECT_EQ(dialog.kindBoxes().at(2)->currentText(), QStringLiteral("Percent"));
        EXPECT_EQ(dialog.amountBoxes().at(2)->text(), QStringLiteral("500"));
        QTest::keyClick(dialog.kindBoxes().at(2), Qt::Key_Down);

        // A wrong PIN is refused once, by Enter in its box, and nothing is written.
        approve(dialog, QStringLiteral("9999"));
        testing::saveScreenshots(&dialog, QStringLiteral("sibling_discounts"));
        // Enter in the PIN box runs the save; the wrong PIN raises the count to 1, empties the
        // box, keeps the dialog open and writes nothing.
        QTest::keyClick(dialog.approvalFields()->pinBox(), Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked for "
                                 "5 minutes."));
        EXPECT_EQ(wrongTries(), QStringList{"1"});
        EXPECT_EQ(dialog.approvalFields()->pinBox()->text(), QString());
        EXPECT_EQ(siblingDiscounts(), hinaOnly);

        // The approver stays chosen from the first try, so only the right PIN is typed into the
        // emptied box.
        approve(dialog, QStringLiteral("1111"));
        QTest::keyClick(dialog.approvalFields()->pinBox(), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    QTest::mouseClick(detail().reviewBar()->findChild<QPushButton*>(QStringLiteral("review")),
                      Qt::LeftButton);
    settle();

    const QString owner = QString::number(desk.owner);
    // Ali 5% (500), Sara 12.5% (1250) and Zara Rs. 500 (50000) from 2025-06-01, each with a reason
    // naming its place, beside Hina's unchanged row.
    EXPECT_EQ(siblingDiscounts(),
              (QStringList{"Ali Raza|percent|500|Tuition Fee|2025-06-01|-|Sibling discount, 1st "
                           "child|" + owner,
                           hinaOnly.first(),
                           "Sara Khan|percent|1250|Tuition Fee|2025-06-01|-|Sibling discount, "
                           "2nd child|" + owner,
                           "Zara Malik|fixed|50000|Tuition Fee|2025-06-01|-|Sibling discount, "
                           "3rd child|" + owner}));
    // The basis records the children's ids in family order, then each tier as position:kind:value
    // and the heads as h plus the head id, separated by semicolons.
    EXPECT_EQ(razaBasis(), QStringList{QStringLiteral("%1,%2,%3|2:percent:1000;3:fixed:50000;h%4")
                                           .arg(desk.ali)
                                           .arg(desk.sara)
                                           .arg(desk.zara)
                                           .arg(desk.tuition)});
    // Sara's scholarship stays; challans already raised keep what they had.
    EXPECT_EQ(desk.rows(QStringLiteral("SELECT reason, COALESCE(active_to, '-') FROM concessions"
                                       " WHERE source = 'manual' AND student_id = %1;")
                            .arg(desk.sara)),
              QStringList{"Scholarship|-"});
    testing::FeeInvariants::expectHeld(desk.database(), {});

    // The family no longer needs review, and each child shows what it holds now.
    EXPECT_FALSE(detail().reviewBar()->isVisible());
    // Each child's column now shows what was granted, not what the rule suggested: 5% for Ali,
    // where the rule gave nothing.
    EXPECT_EQ(held(), (QStringList{"5%", "12.5%", "Rs. 500/-"}));
    testing::saveScreenshots(&screen, QStringLiteral("families_page_siblings_set"));
}

// The PIN box's Enter runs the save only when the button could: never for a rule without fee
// heads or for a family with nobody on the roll, so nothing is checked and nothing written.
TEST_F(SiblingDiscountsTest, EnterInThePinBoxSavesOnlyWhenTheButtonWould) {
    // shows names the object of the widget the dialog must show for the case; familyId is the
    // family selected before it opens.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        qint64 familyId;
        const char* shows;
    };
    const QList<Case> cases{
        {"a rule without heads", [&] { saveRule({}); }, desk.razaFamily, "noHeads"},
        {"nobody on the roll",
         [&] {
             // With every Ahmed child marked left the family has nobody on the roll, and
             // refreshFamilies lets the screen read that change.
             desk.database().execute(
                 QStringLiteral("UPDATE students SET status = 'left' WHERE family_id = ?;"),
                 desk.ahmedFamily);
             refreshFamilies(scope.families());
         },
         desk.ahmedFamily, "nobodyOnRoll"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        test.arrange();
        scope.families().selectedFamilyIdProvider.set(test.familyId);
        settle();
        // Each opening of the dialog needs its own handler, so one is set up on every pass of the
        // loop.
        onNextModal<SiblingDiscountDialog>([&](SiblingDiscountDialog& dialog) {
            EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(test.shows)), nullptr);
            EXPECT_FALSE(dialog.primaryButton()->isEnabled());
            testing::saveScreenshots(&dialog, QStringLiteral("sibling_discounts_%1")
                                                  .arg(QString::fromLatin1(test.shows)));
            // The right PIN and Enter still do nothing here: no error bar appears, and the PIN
            // stays typed because it was never checked.
            approve(dialog, QStringLiteral("1111"));
            QTest::keyClick(dialog.approvalFields()->pinBox(), Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.errorBar()->isHidden());
            EXPECT_EQ(dialog.approvalFields()->pinBox()->text(), QStringLiteral("1111"));
            QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
        });
        // Clicking the detail view's siblingDiscounts button is what opens the dialog.
        click(detail(), "siblingDiscounts");
        EXPECT_EQ(siblingDiscounts(), hinaOnly);
        // No family has a basis written, so neither case granted anything.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM families WHERE sibling_basis IS NOT NULL;"),
                  QStringList{"0"});
    }
}

// Each failure at the save says its sentence in the dialog, which keeps what was typed and
// can save again; nothing is written until the save goes through, once.
TEST_F(SiblingDiscountsTest, AFailedSaveSaysWhyAndKeepsTheInput) {
    openRaza();
    onNextModal<SiblingDiscountDialog>([&](SiblingDiscountDialog& dialog) {
        approve(dialog, QStringLiteral("1111"));
        // The note is typed with spaces around it; the saved reasons show it trimmed and used in
        // place of the rule's own reason.
        QTest::keyClicks(dialog.noteBox(), QStringLiteral("  hardship for the eldest "));
        struct Case {
            const char* name;
            std::function<void()> arrange;
            std::function<void()> undo;
            QString sentence;
        };
        // "1O" has a letter O; setting Zara's kind to index 0 makes her 500 a percentage, over
        // 100%, and index 1 sets it back to fixed.
        const QList<Case> cases{
            {"letters", [&] { retype(dialog.amountBoxes().at(1), QStringLiteral("1O")); },
             [&] { retype(dialog.amountBoxes().at(1), QStringLiteral("10")); },
             QStringLiteral("Enter an amount for Sara Khan, or 0.")},
            {"over 100%",
             [&] { dialog.kindBoxes().at(2)->setCurrentIndex(0); },
             [&] { dialog.kindBoxes().at(2)->setCurrentIndex(1); },
             QStringLiteral("A sibling discount is between nothing and 100%.")},
            {"a failed write",
             [&] {
                 // A temporary trigger aborts every insert into concessions, and the dialog puts
                 // the database's message after its own sentence.
                 desk.database().execute(
                     QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON concessions"
                                    " BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;"));
             },
             [&] { desk.database().execute(QStringLiteral("DROP TRIGGER refuse;")); },
             QStringLiteral("Could not set the sibling discounts: disk I/O error")},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            test.arrange();
            // After each refusal the dialog is not busy, and its button and body are enabled
            // again, so it can save once more.
            QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
            ASSERT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.isBusy());
            EXPECT_TRUE(dialog.primaryButton()->isEnabled());
            EXPECT_TRUE(dialog.body()->isEnabled());
            EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
            EXPECT_EQ(dialog.errorBar()->text(), test.sentence);
            // Even the failed write leaves no new concession and no basis behind.
            EXPECT_EQ(siblingDiscounts(), hinaOnly);
            EXPECT_EQ(razaBasis(), QStringList{"none"});
            if (QString::fromLatin1(test.name) == QStringLiteral("a failed write")) {
                testing::saveScreenshots(&dialog, QStringLiteral("sibling_discounts_failed"));
            }
            test.undo();
        }
        // The PIN was right each time it was checked, and is kept for the next try.
        EXPECT_EQ(wrongTries(), QStringList{"0"});
        EXPECT_EQ(dialog.approvalFields()->pinBox()->text(), QStringLiteral("1111"));
        // With every case undone the same input saves, and the dialog closes.
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    click(detail(), "siblingDiscounts");
    // Ali has no row, since his amount stayed 0; Sara and Zara keep the rule's values, with the
    // trimmed note as the reason.
    EXPECT_EQ(rows("SELECT s.full_name || '|' || c.value || '|' || c.reason FROM concessions c"
                   " JOIN students s ON s.id = c.student_id WHERE c.source = 'sibling'"
                   " AND s.full_name <> 'Hina Ahmed' ORDER BY s.sibling_order;"),
              (QStringList{"Sara Khan|1000|hardship for the eldest",
                           "Zara Malik|50000|hardship for the eldest"}));
}

// A rule's fixed amount with paisa is offered, and granted, to the paisa.
TEST_F(SiblingDiscountsTest, AFixedAmountWithPaisaIsGrantedAsTheRuleSaysIt) {
    // A rule with only a 3rd-place tier of 750, that is Rs. 7.50, so Ali and Sara are offered
    // None.
    scope.families().siblingRepository().saveRule(SiblingRule{
        .tiers = {SiblingTier{.position = 3, .kind = ConcessionKind::fixed, .value = 750}},
        .headIds = {desk.tuition}});
    scope.families().siblingRuleProvider.invalidate();
    openRaza();
    onNextModal<SiblingDiscountDialog>([&](SiblingDiscountDialog& dialog) {
        EXPECT_EQ(lines(dialog).last(),
                  QStringLiteral("3rd|Zara Malik|Three - A|None|Rs. 7.50/-|Fixed|7.50"));
        approve(dialog, QStringLiteral("1111"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    click(detail(), "siblingDiscounts");
    EXPECT_EQ(siblingDiscounts(),
              (QStringList{hinaOnly.first(),
                           "Zara Malik|fixed|750|Tuition Fee|2025-06-01|-|Sibling discount, 3rd "
                           "child|" + QString::number(desk.owner)}));
    // Only Zara holds a sibling discount, shown to the paisa as Rs. 7.50/-.
    EXPECT_EQ(held(), (QStringList{"None", "None", "Rs. 7.50/-"}));
}

}  // namespace
}  // namespace nivora
