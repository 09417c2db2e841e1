#pragma once

#include "support/active_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace nivora::testing {

// Drives the next modal dialog of type `Dialog` once it is shown (a dialog run by exec()
// inside the action a test triggers): `act` types and clicks in it, once the dialog is the
// active window, so the box it focused on opening has the focus. A dialog still open after
// `act` is rejected, so a test that fails never hangs on it.
template <typename Dialog>
void onNextModal(std::function<void(Dialog&)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++*tries > 300) {
                timer->deleteLater();
                ADD_FAILURE() << "no dialog was shown";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<Dialog> open = dialog;
        EXPECT_TRUE(activate(*dialog)) << "the dialog never became the active window";
        act(*dialog);
        if (open && open->isVisible()) {
            open->reject();
        }
    });
    timer->start(10);
}

}  // namespace nivora::testing
