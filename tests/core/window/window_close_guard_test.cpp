/*
 * Checks WindowCloseGuard's process-wide set of armed widgets: per-widget arming and disarming,
 * deleted widgets dropping out, the close question a guarded window asks while anything is armed,
 * and closing the armed views under a given widget. The View helper arms with a callback that
 * counts each close and disarms itself, which is what lets closeLastArmed and closeArmedIn make
 * progress.
 */
#include "core/window/window_close_guard.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace nivora {
namespace {

class WindowCloseGuardTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Each call closes one armed view, whose callback disarms it, so the loop ends with the
        // shared set empty for the next test.
        while (WindowCloseGuard::closeLastArmed()) {
        }
    }

    // A view that arms the guard while it is open and counts how often it was closed.
    struct View {
        explicit View(QWidget* parent = nullptr) : widget(new QWidget(parent)) {}
        void open() {
            WindowCloseGuard::arm(widget, [this] {
                ++closed;
                WindowCloseGuard::disarm(widget);
            });
        }
        QWidget* widget;
        int closed = 0;
    };
};

TEST_F(WindowCloseGuardTest, EachViewArmsOnceAndADeletedViewNeverKeepsItArmed) {
    View first;
    View second;
    WindowCloseGuard::disarm(first.widget);  // never armed: nothing to undo
    EXPECT_EQ(WindowCloseGuard::armCount(), 0);

    first.open();
    // Arming the same widget twice counts once, and disarming it a second time does nothing.
    first.open();
    second.open();
    EXPECT_EQ(WindowCloseGuard::armCount(), 2);
    WindowCloseGuard::disarm(first.widget);
    WindowCloseGuard::disarm(first.widget);
    EXPECT_EQ(WindowCloseGuard::armCount(), 1);

    // Deleting an armed widget removes it from the set without a disarm call.
    delete second.widget;
    EXPECT_FALSE(WindowCloseGuard::isArmed());
    delete first.widget;
}

TEST_F(WindowCloseGuardTest, AsksOnlyWhileArmedAndClosesTheViewThatArmedItLast) {
    QWidget window;
    int questions = 0;
    auto* guard = new WindowCloseGuard(&window);
    WindowCloseGuard::Answer answer = WindowCloseGuard::Answer::none;
    guard->setQuestion([&](QWidget*) {
        ++questions;
        return answer;
    });
    View ledger(&window);
    View preview(&window);

    window.show();
    ledger.open();
    preview.open();
    // Answer::none cancels: close() returns false and no view is closed.
    EXPECT_FALSE(window.close());  // Cancel: everything stays
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ledger.closed + preview.closed, 0);

    // Wherever the keyboard focus is (nowhere here), the answer reaches the views themselves.
    answer = WindowCloseGuard::Answer::closePreview;
    // closePreview closes only the most recently armed view, so preview goes first, then ledger on
    // the next close.
    EXPECT_FALSE(window.close());
    EXPECT_EQ(preview.closed, 1);
    EXPECT_EQ(ledger.closed, 0);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(ledger.closed, 1);
    EXPECT_FALSE(WindowCloseGuard::isArmed());

    EXPECT_TRUE(window.close());  // disarmed: closes without a question
    EXPECT_EQ(questions, 3);

    window.show();
    ledger.open();
    answer = WindowCloseGuard::Answer::exitProgram;
    // exitProgram lets the window close without running any view's callback, so ledger's count
    // stays at 1.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(questions, 4);
    EXPECT_EQ(ledger.closed, 1);
}

TEST_F(WindowCloseGuardTest, APageLeftForAnotherClosesTheViewsShownInItAlone) {
    QWidget window;
    auto* students = new QWidget(&window);
    auto* families = new QWidget(&window);
    View ledger(students);
    View statement(new QWidget(families));
    ledger.open();
    statement.open();

    // Only views under families are closed, including one nested a level deeper; ledger under
    // students stays armed.
    WindowCloseGuard::closeArmedIn(families);
    EXPECT_EQ(statement.closed, 1);
    EXPECT_EQ(ledger.closed, 0);
    EXPECT_EQ(WindowCloseGuard::armCount(), 1);

    WindowCloseGuard::closeArmedIn(&window);
    EXPECT_EQ(ledger.closed, 1);
    EXPECT_FALSE(WindowCloseGuard::isArmed());
}

}  // namespace
}  // namespace nivora
