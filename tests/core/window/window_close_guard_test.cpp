#include "core/window/window_close_guard.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace nivora {
namespace {

class WindowCloseGuardTest : public ::testing::Test {
protected:
    void TearDown() override {
        while (WindowCloseGuard::isArmed()) {
            WindowCloseGuard::disarm();
        }
    }
};

TEST_F(WindowCloseGuardTest, ArmCountNeverGoesBelowZero) {
    WindowCloseGuard::disarm();
    EXPECT_EQ(WindowCloseGuard::armCount(), 0);
    WindowCloseGuard::arm();
    WindowCloseGuard::arm();
    WindowCloseGuard::disarm();
    EXPECT_TRUE(WindowCloseGuard::isArmed());
    WindowCloseGuard::disarm();
    WindowCloseGuard::disarm();
    EXPECT_EQ(WindowCloseGuard::armCount(), 0);
}

TEST_F(WindowCloseGuardTest, AsksOnlyWhileArmedAndFollowsTheAnswer) {
    QWidget window;
    int pagesClosed = 0;
    int questions = 0;
    auto* guard = new WindowCloseGuard(&window, [&] {
        ++pagesClosed;
        WindowCloseGuard::disarm();  // the full-window view disarms as it closes
    });
    WindowCloseGuard::Answer answer = WindowCloseGuard::Answer::none;
    guard->setQuestion([&](QWidget*) {
        ++questions;
        return answer;
    });

    window.show();
    WindowCloseGuard::arm();
    EXPECT_FALSE(window.close());  // Cancel: everything stays
    EXPECT_TRUE(window.isVisible());

    answer = WindowCloseGuard::Answer::closePreview;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(pagesClosed, 1);
    EXPECT_FALSE(WindowCloseGuard::isArmed());

    EXPECT_TRUE(window.close());  // disarmed: closes without a question
    EXPECT_EQ(questions, 2);

    window.show();
    WindowCloseGuard::arm();
    answer = WindowCloseGuard::Answer::exitProgram;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(questions, 3);
}

}  // namespace
}  // namespace nivora
