#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace nivora::testing {

// Makes the window holding `widget` the active one and waits until it is. Offscreen a shown
// window is activated only when the event loop comes to it, which under load can be after the
// test has typed; focus moves, Tab walks and hasFocus() answers only in the active window.
inline bool activate(QWidget& widget) {
    QWidget* window = widget.window();
    if (QApplication::activeWindow() == window) {
        return true;
    }
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

}  // namespace nivora::testing
