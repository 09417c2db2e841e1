#pragma once

#include "core/theme/app_theme.h"
#include "support/active_window.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QWidget>

namespace nivora::testing {

// Driving the setup wizard as a user does: keys go to whatever has the keyboard.
inline QWidget* focused() {
    return QApplication::focusWidget();
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), key, modifiers);
}

inline void type(const QString& text) {
    ASSERT_NE(focused(), nullptr);
    QTest::keyClicks(focused(), text);
}

// Tab until `target` has the keyboard (at most a long screenful of fields).
inline bool tabTo(QWidget* target) {
    for (int count = 0; count < 120 && focused() != target; ++count) {
        press(Qt::Key_Tab);
    }
    return focused() == target;
}

// Light and dark pictures of a window as it stands, saved as setup_screens/<name>_light.png
// and _dark.png beside the test program, for looking at.
inline void photographWindow(QWidget& window, const QString& name) {
    const QPointer<QWidget> hadFocus = focused();
    savePictures(window, name, QStringLiteral("setup_screens"));
    // Restyling the application can take the window's activation away offscreen.
    if (QApplication::activeWindow() != window.window()) {
        EXPECT_TRUE(activate(window));
        if (hadFocus) {
            hadFocus->setFocus();
        }
    }
}

}  // namespace nivora::testing
