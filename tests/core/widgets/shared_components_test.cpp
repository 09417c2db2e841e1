/*
 * Exercises the small shared widgets one at a time: money colouring and compact text, status pill
 * cutting, arrow keys passed on from single-line edits, amount and number box reading and bounds,
 * info bar closing, toggle labels, the content dialog's failure, busy, ordering and Enter
 * handling, and the page stack with full-page routes. Each test builds its widget directly and
 * checks it through public calls, events sent by hand, or signals caught with QSignalSpy.
 * ContentDialogTest shares one dialog, built in SetUp, with a reason field whose text is set after
 * the dialog is shown.
 */
#include "core/utils/app_exception.h"
#include "core/widgets/amount_box.h"
#include "core/widgets/content_dialog.h"
#include "core/widgets/full_page_route.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/money_text.h"
#include "core/widgets/number_box.h"
#include "core/widgets/page_stack.h"
#include "core/widgets/single_line_arrow_keys.h"
#include "core/widgets/status_pill.h"
#include "core/widgets/toggle_switch.h"
#include "support/active_window.h"
#include "support/dialog_buttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace nivora {
namespace {

TEST(MoneyTextTest, RedOnlyForNegativeAmountsWhenAsked) {
    struct Case {
        qint64 paisa;
        bool redWhenNegative;
        bool red;
    };
    // Zero counts as not negative, and -1 shows red only when red-when-negative is switched on.
    for (const Case& c : {Case{-1, true, true}, Case{-1, false, false}, Case{0, true, false},
                          Case{5000, true, false}}) {
        MoneyText text{Money(c.paisa)};
        text.setStyleColor(ThemeColor::textSecondary);
        text.setRedWhenNegative(c.redWhenNegative);
        EXPECT_EQ(text.isShownRed(), c.red) << c.paisa;
        // When the amount is not shown red, the style colour set beforehand stays in force.
        EXPECT_EQ(text.color(), c.red ? ThemeColor::red : ThemeColor::textSecondary);
    }
    MoneyText compact{Money(125000000)};
    compact.setCompact(true);
    EXPECT_EQ(compact.text(), Money(125000000).formatCompact());
}

TEST(StatusPillTest, ALongLabelInANarrowPlaceEndsInAnEllipsis) {
    StatusPill pill(QStringLiteral("Struck off the roll for non-payment"), PillTone::caution);
    // At its size hint the pill shows its whole label. At 70 pixels wide it cuts the label and
    // ends it with an ellipsis.
    pill.resize(pill.sizeHint());
    EXPECT_EQ(pill.shownLabel(), pill.label());
    pill.resize(70, StatusPill::height());
    EXPECT_TRUE(pill.shownLabel().endsWith(u'…')) << pill.shownLabel().toStdString();
    EXPECT_LT(pill.shownLabel().size(), pill.label().size());
}

// Records the keys that reach it, as a dialog or list around an amount box would.
class KeyCatcher : public QWidget {
public:
    QList<int> keys;

protected:
    // The base handler is not called, so each key stops here; key codes are recorded in the order
    // they arrive.
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

TEST(SingleLineArrowKeysTest, LineAndPageKeysLeaveTheBoxAloneAndGoToItsParents) {
    KeyCatcher parent;
    auto* box = new QLineEdit(QStringLiteral("1500"), &parent);
    // Wrapping makes Up, Down, PageUp and PageDown, with or without Shift, pass to the parent
    // instead of moving the cursor or selecting. That is 4 keys × 2 modifiers = 8 keys caught.
    SingleLineArrowKeys::wrap(box);
    box->setCursorPosition(2);
    const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};
    for (const int key : keys) {
        for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(box, &press);
        }
    }
    EXPECT_EQ(box->text(), QStringLiteral("1500"));
    EXPECT_EQ(box->cursorPosition(), 2);
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(parent.keys.size(), 8);

    // Keys outside that set still work in the box: Left moves the cursor from 2 to 1.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(box, &left);
    EXPECT_EQ(box->cursorPosition(), 1);
}

TEST(AmountBoxTest, ReadsThroughTheOneTypedAmountReading) {
    struct Case {
        AmountBox::Reading reading;
        QString typed;
        qint64 paisa;
        bool readable;
    };
    // In whole rupees, "1,500" and "Rs 1500" both give 1500 × 100 = 150000 paisa. "12.50" gives
    // 125000 because the dot is ignored and it reads as 1250 rupees. "abc" gives 0 but still
    // counts as readable. With rupees and paisa, "12..5" is unreadable and gives 0.
    const Case cases[] = {
        {AmountBox::Reading::wholeRupees, "1,500", 150000, true},
        {AmountBox::Reading::wholeRupees, "Rs 1500", 150000, true},
        {AmountBox::Reading::wholeRupees, "12.50", 125000, true},
        {AmountBox::Reading::wholeRupees, "abc", 0, true},
        {AmountBox::Reading::wholeRupees, "", 0, true},
        {AmountBox::Reading::rupeesAndPaisa, "1,250.50", 125050, true},
        {AmountBox::Reading::rupeesAndPaisa, "-5", -500, true},
        {AmountBox::Reading::rupeesAndPaisa, "12..5", 0, false},
        {AmountBox::Reading::rupeesAndPaisa, "", 0, true},
    };
    for (const Case& c : cases) {
        AmountBox box;
        box.setReading(c.reading);
        QSignalSpy changed(&box, &AmountBox::amountChanged);
        box.setFocus();
        // insert() goes through the box's editing path the way typing does, so amountChanged
        // fires.
        box.insert(c.typed);
        EXPECT_EQ(box.amount(), Money(c.paisa)) << c.typed.toStdString();
        // Inserting an empty string changes nothing, so no signal is expected in that case.
        if (!c.typed.isEmpty()) {
            ASSERT_FALSE(changed.isEmpty());
            EXPECT_EQ(changed.last().at(0).value<Money>(), Money(c.paisa));
        }
        EXPECT_EQ(box.isReadable(), c.readable) << c.typed.toStdString();
        EXPECT_EQ(box.text(), c.typed);
    }

    AmountBox box;
    // With the reading left at its default, 150050 paisa shows as "1500": the 50 paisa are
    // dropped. An empty Money shows as empty text.
    box.setAmount(Money(150050));
    EXPECT_EQ(box.text(), QStringLiteral("1500"));
    box.setAmount(Money());
    EXPECT_TRUE(box.text().isEmpty());
}

TEST(NumberBoxTest, KeepsWithinItsBoundsAndMayBeEmptied) {
    NumberBox box;
    box.setRange(1, 365);
    QSignalSpy changed(&box, &NumberBox::valueChanged);
    QSignalSpy cleared(&box, &NumberBox::cleared);

    box.setText(QStringLiteral("400"));
    // setText does not emit editingFinished, so it is emitted by hand. That makes the box clamp
    // 400 down to its 365 maximum and emit valueChanged once.
    Q_EMIT box.editingFinished();
    EXPECT_EQ(box.value(), 365);
    EXPECT_EQ(box.text(), QStringLiteral("365"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toLongLong(), 365);

    // A step up at the maximum is held at 365. A step of -5 goes to 360.
    box.stepBy(1);
    EXPECT_EQ(box.value(), 365);
    box.stepBy(-5);
    EXPECT_EQ(box.value(), 360);

    box.selectAll();
    // Deleting every character leaves no value and emits cleared rather than a number.
    box.del();
    EXPECT_FALSE(box.value().has_value());
    EXPECT_EQ(cleared.size(), 1);
}

TEST(InfoBarTest, ClosingHidesTheBarAndSaysSo) {
    QWidget page;
    auto* bar =
        new InfoBar(InfoBarSeverity::success, QStringLiteral("3 challans generated"), {}, &page);
    // A bar is not closable until asked to be.
    EXPECT_FALSE(bar->isClosable());
    bar->setClosable(true);
    page.show();
    QSignalSpy closed(bar, &InfoBar::closed);
    // findChild returns the first tool button under the bar, which is taken here to be its close
    // button.
    bar->findChild<QToolButton*>()->click();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(bar->isVisible());
}

TEST(ToggleSwitchTest, ItsLabelFollowsItsState) {
    ToggleSwitch toggle;
    toggle.setLabels(QStringLiteral("Charge a fine"), QStringLiteral("No fine"));
    // While unchecked the switch shows the second (off) label; a click checks it and shows the
    // first.
    EXPECT_EQ(toggle.text(), QStringLiteral("No fine"));
    QSignalSpy toggled(&toggle, &ToggleSwitch::toggled);
    toggle.click();
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.text(), QStringLiteral("Charge a fine"));
    ASSERT_EQ(toggled.size(), 1);
}

class ContentDialogTest : public ::testing::Test {
protected:
    // The reason field is placed in the body handed to the dialog, and its text is set only after
    // show, so the checks see what a user typed.
    void SetUp() override {
        dialog.setTitle(QStringLiteral("Refund advance"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->addWidget(reason);
        dialog.setBody(body);
        dialog.setPrimaryButton(QStringLiteral("Refund"));
        dialog.setSecondaryButton(QStringLiteral("Later"));
        dialog.setCloseButton(QStringLiteral("Cancel"));
        dialog.show();
        reason->setText(QStringLiteral("Left the school"));
    }

    ContentDialog dialog;
    QLineEdit* reason = new QLineEdit;
};

// attempt disables all three buttons while the write runs and catches the AppException. It returns
// false, leaves the dialog open with the input untouched, and shows the given title and the
// exception's sentence in the error bar.
TEST_F(ContentDialogTest, AFailedWriteKeepsTheInputStaysOpenAndShowsTheSentence) {
    bool buttonsDisabledDuringWrite = false;
    const bool done = dialog.attempt(QStringLiteral("Not refunded"), [&] {
        buttonsDisabledDuringWrite = !dialog.primaryButton()->isEnabled() &&
                                     !dialog.closeButton()->isEnabled() &&
                                     !dialog.secondaryButton()->isEnabled();
        throw AppException(QStringLiteral("A refund must be more than nothing."));
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(buttonsDisabledDuringWrite);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("Left the school"));
    EXPECT_TRUE(dialog.errorBar()->isVisible());
    EXPECT_EQ(dialog.errorBar()->title(), QStringLiteral("Not refunded"));
    EXPECT_EQ(dialog.errorBar()->text(), QStringLiteral("A refund must be more than nothing."));
    EXPECT_TRUE(dialog.primaryButton()->isEnabled());
    // The dialog grew by the bar: the form is still shown whole, not under a scroll.
    QApplication::processEvents();
    const QWidget* body = reason->parentWidget();
    EXPECT_GE(body->parentWidget()->height(), body->sizeHint().height());

    // The next attempt starts with the bar cleared.
    bool barHiddenDuringWrite = false;
    // A write that does not throw returns true, and the error bar stays hidden from the start of
    // the attempt to its end.
    EXPECT_TRUE(dialog.attempt(QStringLiteral("Not refunded"),
                               [&] { barHiddenDuringWrite = dialog.errorBar()->isHidden(); }));
    EXPECT_TRUE(barHiddenDuringWrite);
    EXPECT_TRUE(dialog.errorBar()->isHidden());
}

TEST_F(ContentDialogTest, WhileBusyNeitherEscapeNorTheCloseButtonCloseIt) {
    // While busy, neither Escape nor reject() closes the dialog, and the primary button is
    // disabled.
    dialog.setBusy(true);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.primaryButton()->isEnabled());

    dialog.setBusy(false);
    // Outside the busy state, disabling the primary button leaves the close button enabled;
    // clicking it rejects the dialog.
    dialog.setPrimaryEnabled(false);
    EXPECT_FALSE(dialog.primaryButton()->isEnabled());
    EXPECT_TRUE(dialog.closeButton()->isEnabled());
    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The captions of the dialog's buttons as they stand along its bottom, left to right.
QStringList leftToRight(const ContentDialog& dialog) {
    QStringList captions;
    for (const QPushButton* button : testing::buttonsLeftToRight(dialog)) {
        captions.append(button->text());
    }
    return captions;
}

TEST_F(ContentDialogTest, TheFilledButtonStandsLastAndEnterPressesOnlyItWhileEnabledOnce) {
    // The close button comes first, the default secondary button second, and the filled primary
    // button last.
    EXPECT_EQ(leftToRight(dialog), (QStringList{"Cancel", "Later", "Refund"}));
    // A step back stands before "Cancel"; the filled button stays last.
    dialog.setSecondaryButton(QStringLiteral("Back"),
                              ContentDialog::SecondaryPlace::beforeClose);
    dialog.setPrimaryButton(QStringLiteral("Preview"));
    QApplication::processEvents();
    EXPECT_EQ(leftToRight(dialog), (QStringList{"Back", "Cancel", "Preview"}));
    // Tab walks them in that order too.
    EXPECT_EQ(dialog.secondaryButton()->nextInFocusChain(), dialog.closeButton());
    EXPECT_EQ(dialog.closeButton()->nextInFocusChain(), dialog.primaryButton());

    int primary = 0;
    int secondary = 0;
    QObject::connect(&dialog, &ContentDialog::primaryClicked, [&] {
        ++primary;
        dialog.setBusy(true);  // as a write does
    });
    QObject::connect(&dialog, &ContentDialog::secondaryClicked, [&] { ++secondary; });
    // The dialog must be the active window for the key clicks below to reach the focused widget.
    ASSERT_TRUE(testing::activate(dialog));
    // Wherever the focus is, even on another button, Enter is the filled button's.
    for (QWidget* focus : {static_cast<QWidget*>(reason), static_cast<QWidget*>(
                                                              dialog.secondaryButton())}) {
        dialog.setBusy(false);
        dialog.setPrimaryEnabled(false);
        primary = 0;
        focus->setFocus();
        // While the primary button is disabled, Return does nothing.
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(primary, 0);
        dialog.setPrimaryEnabled(true);
        QTest::keyClick(focus, Qt::Key_Return);
        // The first Return clicks the primary button, and its handler sets the dialog busy, so the
        // second Return is ignored and the count stays 1.
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(primary, 1);
    }
    EXPECT_EQ(secondary, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(PageStackTest, PagesArePushedOverTheRootAndPoppedByEscape) {
    auto* root = new QWidget;
    PageStack stack(root);
    stack.resize(400, 300);
    stack.show();
    int popped = 0;
    auto* page = new QLineEdit;
    // The callback runs when the page is popped. PageStack::of finds the stack from the page
    // itself.
    stack.push(page, [&] { ++popped; });
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.top(), page);
    EXPECT_EQ(PageStack::of(page), &stack);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(page, &escape);
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(stack.top(), root);

    // Popping an empty stack returns false and leaves the root on top.
    EXPECT_FALSE(stack.pop());
    EXPECT_EQ(stack.top(), root);
}

TEST(FullPageRouteTest, APageGoesOnTheStackOfItsContextOrIntoAWindowOfItsOwn) {
    auto* root = new QWidget;
    auto* context = new QWidget(root);
    PageStack stack(root);
    stack.resize(400, 300);
    stack.show();
    int closed = 0;
    auto* page = new QWidget;
    // The context sits under the stack's root, so the page goes onto that stack; closing it pops
    // it and runs the callback.
    FullPageRoute::push(context, page, [&] { ++closed; });
    EXPECT_EQ(stack.top(), page);
    FullPageRoute::close(page);
    EXPECT_EQ(stack.depth(), 0);
    EXPECT_EQ(closed, 1);

    // A page over the whole window goes on the outermost stack, and closing it closes what was
    // opened over it as well.
    auto* inner = new PageStack(new QWidget);
    stack.push(inner);
    auto* full = new QWidget;
    // Over::window puts the page on the outermost stack even though the context belongs to the
    // inner stack.
    FullPageRoute::push(inner->root(), full, [&] { ++closed; }, FullPageRoute::Over::window);
    EXPECT_EQ(stack.top(), full);
    FullPageRoute::push(full, new QWidget);
    EXPECT_EQ(stack.depth(), 3);
    // Closing full also pops the page pushed over it, so the depth drops from 3 to 1 and inner is
    // back on top.
    FullPageRoute::close(full);
    EXPECT_EQ(stack.top(), inner);
    EXPECT_EQ(closed, 2);
    stack.pop();
    // The callback count is set back to 1 so that the count after the outside case is 2 again.
    closed = 1;

    // Outside any stack the page stands in a window over the context's window, which keeps the
    // rest waiting until the page is closed.
    QWidget outside;
    outside.resize(500, 400);
    outside.show();
    QPointer<QWidget> alone = new QWidget;
    alone->setWindowTitle(QStringLiteral("Receipt: R-1"));
    FullPageRoute::push(&outside, alone, [&] { ++closed; });
    // Outside any stack, the page is placed in a new modal window that takes the page's title and
    // the context window's size.
    QWidget* window = alone->window();
    EXPECT_NE(window, alone.data());
    EXPECT_NE(window, &outside);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Receipt: R-1"));
    EXPECT_EQ(window->size(), outside.size());
    FullPageRoute::close(alone);
    // The window is deleted with deleteLater, so posted deferred deletes are delivered before the
    // QPointer is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alone.isNull());
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace nivora
