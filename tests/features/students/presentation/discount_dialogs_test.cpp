/*
 * Widget tests for the student discounts tab and its two dialogs, run against a FixtureSchool
 * database through an AppScope. Each test places the tab in a fixed-size window. It registers what
 * to do inside the next modal with onNextModal before clicking the button that opens it. It then
 * settles the event loop and checks both the stored concessions and the cards the tab shows.
 * wrongTries reads the approver's failed-attempt counter straight from the database, so PIN
 * handling is checked beyond what the dialog displays.
 */
#include "features/students/presentation/discount_dialog.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/approval_fields.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/month_box.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/themed_label.h"
#include "features/fees/data/fee_providers.h"
#include "features/fees/data/refresh_fees.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/discount_card.h"
#include "features/students/presentation/end_discount_dialog.h"
#include "features/students/presentation/student_discounts_tab.h"
#include "support/dialog_keys.h"
#include "support/fixture_school.h"
#include "support/modal.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace nivora {
namespace {

using testing::approveWithKeys;
using testing::childNamed;
using testing::FixtureSchool;
using testing::isShown;
using testing::onNextModal;
using testing::pick;
using testing::retype;

// Runs several rounds of event processing so that work queued by earlier rounds also runs before
// assertions. Five is a fixed count, not a wait on any condition.
void settle() {
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
    }
}

class DiscountDialogsTest : public ::testing::Test {
protected:
    // Theme, margins and window size are fixed before any tab is added, so screenshots are always
    // taken at the same theme and size.
    DiscountDialogsTest() {
        testing::useLightTheme();
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 8, 24, 24);
        window.resize(900, 620);
    }

    // Every tab goes into the same layout, so a test that opens two tabs keeps both in the window.
    StudentDiscountsTab* openTab(qint64 studentId) {
        auto* tab = new StudentDiscountsTab(scope, studentId);
        window.layout()->addWidget(tab);
        window.show();
        settle();
        return tab;
    }
    // Builds one line per visible card from its title, its state pill label and, only when the
    // card has a change button, ", Change, End". Hidden cards are skipped.
    static QStringList shown(const StudentDiscountsTab& tab) {
        QStringList cards;
        for (const DiscountCard* card : tab.cards()) {
            if (card->isVisible()) {
                cards << card->findChild<ThemedLabel*>(QStringLiteral("title"))->text() +
                             QStringLiteral(" | ") + card->statePill()->label() +
                             (card->changeButton() ? QStringLiteral(" | Change, End") : QString());
            }
        }
        return cards;
    }
    // Reads the owner's failed_attempts column directly, so both a spent try and a reset after
    // success can be asserted.
    int wrongTries() {
        return static_cast<int>(school.database().scalar(
            QStringLiteral("SELECT failed_attempts FROM approvers WHERE id = ?;"), school.owner));
    }

    FixtureSchool school;
    // Members are built in declaration order, so school exists before scope is made from its
    // database, folder and clock.
    AppScope scope{school.database(), school.folder(), school.clock()};
    // Declared last, window is destroyed first, deleting the tabs parented to it before scope and
    // school are destroyed.
    QWidget window;
};

TEST_F(DiscountDialogsTest, ADiscountIsGivenFromTheTabWithKeysAndAWrongPinCostsOneTry) {
    StudentDiscountsTab* tab = openTab(school.ali);
    auto* empty = childNamed<EmptyState>(*tab, QStringLiteral("noDiscount"));
    EXPECT_EQ(empty->title(), QStringLiteral("No standing discount"));
    ASSERT_NE(tab->addButton(), nullptr);
    testing::saveScreenshots(&window, QStringLiteral("student_discounts_empty"));

    // Runs once the add button below opens the dialog. It first checks the defaults: the amount
    // box has focus, the tuition head is ticked and the fixed-amount note is hidden.
    onNextModal<DiscountDialog>([&](DiscountDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Discount for Ali Raza"));
        EXPECT_EQ(dialog.primaryButton()->text(), QStringLiteral("Give discount"));
        auto* value = childNamed<AmountBox>(dialog, QStringLiteral("value"));
        EXPECT_EQ(dialog.focusWidget(), value);
        EXPECT_TRUE(childNamed<QCheckBox>(dialog, QStringLiteral("head%1").arg(school.tuition))
                        ->isChecked());
        EXPECT_FALSE(childNamed<ThemedLabel>(dialog, QStringLiteral("fixedNote"))->isVisible());
        // "1e3" is not taken as an amount, which is why the save below is refused with the amount
        // message.
        QTest::keyClicks(value, QStringLiteral("1e3"));
        QTest::keyClicks(childNamed<QLineEdit>(dialog, QStringLiteral("reason")),
                         QStringLiteral("Staff child"));
        approveWithKeys(dialog, QStringLiteral("1111"));
        auto* pin = dialog.findChild<ApprovalFields*>()->pinBox();
        // Refused before the PIN is asked: the PIN stays typed and no try is spent.
        QTest::keyClick(pin, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not saved"));
        EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("Enter how much the discount is."));
        // The refused save leaves the typed PIN in place and wrongTries unchanged.
        EXPECT_EQ(pin->text(), QStringLiteral("1111"));

        // The PIN is cleared both in its box and in the model's approval before the wrong one is
        // typed, so no stale PIN is sent.
        retype(value, QStringLiteral("12.5"));
        pin->clear();
        dialog.model().approval().clearPin();
        QTest::keyClicks(pin, QStringLiteral("9999"));
        QTest::keyClick(pin, Qt::Key_Return);
        // A wrong PIN spends exactly one try and empties the box. It leaves the dialog idle with
        // the button enabled so the user can try again.
        EXPECT_EQ(wrongTries(), 1);
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("That PIN is not right. 4 tries left before Nadia is locked "
                                 "for 5 minutes."));
        EXPECT_TRUE(pin->text().isEmpty());
        EXPECT_FALSE(dialog.isBusy());
        EXPECT_TRUE(dialog.primaryButton()->isEnabled());
        testing::saveScreenshots(&dialog, QStringLiteral("discount_dialog_refused"));

        // The right PIN then saves, and the dialog closes as accepted.
        QTest::keyClicks(pin, QStringLiteral("1111"));
        QTest::keyClick(pin, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // The click opens the modal; onNextModal must already be registered above or the dialog would
    // block.
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    settle();

    const QList<Concession> given = school.concessions().forStudent(school.ali);
    ASSERT_EQ(given.size(), 1);
    // 12.5% is stored as 1250, the owner is recorded as approver, and the successful approval
    // resets the failed-attempt count to zero.
    EXPECT_EQ(given.first().value, 1250);
    EXPECT_EQ(given.first().approverId, school.owner);
    EXPECT_EQ(wrongTries(), 0);
    EXPECT_EQ(shown(*tab), QStringList{"12.5% off | In force | Change, End"});
}

TEST_F(DiscountDialogsTest, CardsAreChangedAndEndedFromTheTab) {
    // Sara: her April scholarship, and a fixed discount from next month.
    school.concessions().save(Concession{.studentId = school.sara,
                                         .kind = ConcessionKind::fixed,
                                         .value = 50000,
                                         .headIds = {school.tuition, school.computer},
                                         .coversExtra = true,
                                         .reason = QStringLiteral("Staff child"),
                                         .activeFrom = QDate(2025, 6, 1),
                                         .activeTo = QDate(2026, 3, 31)},
                              school.approval());
    // The concession was saved straight through the repository, so the fees are refreshed before
    // the tab is opened.
    refreshFees(scope.fees());
    StudentDiscountsTab* tab = openTab(school.sara);
    // The fixed 50000 shows as Rs. 500/-. Starting on 1 June, it reads Starts later and is listed
    // before the 10% discount already in force.
    EXPECT_EQ(shown(*tab), (QStringList{"Rs. 500/- off | Starts later | Change, End",
                                        "10% off | In force | Change, End"}));
    testing::saveScreenshots(&window, QStringLiteral("student_discounts"));

    // Changed from this month, the scholarship ends in April and goes on from May at 15%.
    onNextModal<DiscountDialog>([&](DiscountDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("Change Sara Khan's discount"));
        auto* value = childNamed<AmountBox>(dialog, QStringLiteral("value"));
        EXPECT_EQ(value->text(), QStringLiteral("10"));
        retype(value, QStringLiteral("15"));
        // "No end — set one" ends it twelve months on.
        QTest::mouseClick(childNamed<QPushButton>(dialog, QStringLiteral("setEnd")),
                          Qt::LeftButton);
        // Clearing the end afterwards returns the model to no end date, so the changed discount is
        // saved open-ended.
        EXPECT_EQ(dialog.model().to(), QDate(2026, 4, 30));
        EXPECT_TRUE(childNamed<MonthBox>(dialog, QStringLiteral("to"))->isVisible());
        QTest::mouseClick(childNamed<QPushButton>(dialog, QStringLiteral("clearEnd")),
                          Qt::LeftButton);
        EXPECT_FALSE(dialog.model().to());
        approveWithKeys(dialog, QStringLiteral("1111"));
        testing::saveScreenshots(&dialog, QStringLiteral("discount_dialog_change"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
    });
    // Card 1 is the 10% discount; card 0 is the fixed one.
    QTest::mouseClick(tab->cards().at(1)->changeButton(), Qt::LeftButton);
    settle();
    // Changing an in-force discount keeps the old 10% card as Ended and adds a new 15% card. The
    // ended heading becomes visible because an ended card now exists.
    EXPECT_EQ(shown(*tab), (QStringList{"Rs. 500/- off | Starts later | Change, End",
                                        "15% off | In force | Change, End", "10% off | Ended"}));
    EXPECT_TRUE(childNamed<ThemedLabel>(*tab, QStringLiteral("endedHeading"))->isVisible());

    // Ending the one that starts in June with May removes it.
    onNextModal<EndDiscountDialog>([&](EndDiscountDialog& dialog) {
        EXPECT_EQ(dialog.title(), QStringLiteral("End Rs. 500/- off"));
        auto* month = childNamed<MonthBox>(dialog, QStringLiteral("month"));
        // The month box opens on May 2025.
        EXPECT_EQ(month->month(), QDate(2025, 5, 1));
        approveWithKeys(dialog, QStringLiteral("1111"));
        testing::saveScreenshots(&dialog, QStringLiteral("end_discount_dialog"));
        // Enter on the PIN box submits the same way Return does.
        QTest::keyClick(dialog.findChild<ApprovalFields*>()->pinBox(), Qt::Key_Enter);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    QTest::mouseClick(tab->cards().at(0)->endButton(), Qt::LeftButton);
    settle();
    // Ended before its start, the June discount disappears rather than being listed as Ended.
    EXPECT_EQ(shown(*tab), (QStringList{"15% off | In force | Change, End", "10% off | Ended"}));
}

TEST_F(DiscountDialogsTest, EndingABilledDiscountBeforeItsStartIsRefusedInTheDialog) {
    // Billing May 2025 first puts the scholarship on a bill, which is what makes the earlier end
    // month refused.
    school.bill(2025, 5);
    const Student sara = school.student(school.sara);
    const Concession scholarship = school.concessions().forStudent(school.sara).constFirst();
    onNextModal<EndDiscountDialog>([&](EndDiscountDialog& dialog) {
        auto* month = childNamed<MonthBox>(dialog, QStringLiteral("month"));
        month->setFocus();
        // Choosing March, before the billed May, triggers the refusal while the dialog stays open.
        month->setMonth(QDate(2025, 3, 1));
        approveWithKeys(dialog, QStringLiteral("1111"));
        QTest::mouseClick(dialog.primaryButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not ended"));
        EXPECT_EQ(dialog.errorBar()->text(),
                  QStringLiteral("May 2025 has already been billed, so this discount stays on "
                                 "record. End it with May 2025 or a later month."));
        EXPECT_FALSE(dialog.isBusy());
        testing::saveScreenshots(&dialog, QStringLiteral("end_discount_dialog_refused"));
    });
    // The dialog is closed without ending anything, so showEndDiscountDialog returns false and the
    // stored concessions are unchanged.
    EXPECT_FALSE(showEndDiscountDialog(&window, scope, scholarship, sara));
    EXPECT_EQ(school.concessions().forStudent(school.sara), QList<Concession>{scholarship});
}

TEST_F(DiscountDialogsTest, AStudentOffTheRollIsOfferedNoNewDiscount) {
    // Marks both students as having left, so neither is on the roll.
    school.database().execute(
        QStringLiteral("UPDATE students SET status = 'left', left_on = '2025-05-10' WHERE id IN"
                       " (?, ?);"),
        school.ali, school.hina);
    StudentDiscountsTab* tab = openTab(school.ali);
    // Off the roll, neither the tab nor its empty state offers an add action.
    EXPECT_EQ(tab->addButton(), nullptr);
    EXPECT_EQ(childNamed<EmptyState>(*tab, QStringLiteral("noDiscount"))->action(), nullptr);

    // Hina's sibling discount can still be changed or ended.
    StudentDiscountsTab* hina = openTab(school.hina);
    EXPECT_EQ(hina->addButton(), nullptr);
    EXPECT_EQ(shown(*hina), QStringList{"10% off | In force | Change, End"});
    // The sibling pill marks this as a sibling discount, and the card still offers Change and End.
    EXPECT_NE(hina->cards().constFirst()->findChild<StatusPill*>(QStringLiteral("sibling")),
              nullptr);
}

TEST_F(DiscountDialogsTest, AFailedReadShowsItsSentenceInTheTab) {
    // Renaming the table makes the tab's read fail, so it shows the failure sentence and no cards.
    school.database().execute(QStringLiteral("ALTER TABLE concessions RENAME TO gone;"));
    StudentDiscountsTab* tab = openTab(school.ali);
    auto* failure = childNamed<ThemedLabel>(*tab, QStringLiteral("loadFailure"));
    EXPECT_TRUE(failure->text().startsWith(QStringLiteral("Could not load discounts: ")));
    EXPECT_TRUE(tab->cards().isEmpty());
}

}  // namespace
}  // namespace nivora
