#pragma once

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "support/active_window.h"
#include "support/fee_desk.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace nivora::testing {

// A shown window over the fee desk school for the widget tests of the fee dialogs: the dialogs
// open over it as they open over the program's window, in the program's light theme.
class FeeDialogFixture : public ::testing::Test {
protected:
    FeeDialogFixture() {
        useLightTheme();
        window.resize(1100, 860);
        window.show();
    }

    // The named child; the test fails when there is none.
    template <typename Widget>
    static Widget* child(const QWidget& parent, const QString& name) {
        auto* widget = parent.findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Replaces everything in the box with `text`, as a person does with Ctrl+A and typing.
    static void retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Makes the dialog the active window: only there does focus move, and a box is left, as
    // when a person uses it.
    static void activate(QWidget& dialog) { EXPECT_TRUE(nivora::testing::activate(dialog)); }
    // Picks by keys the entry `downs` below the one shown.
    static void pick(QComboBox* box, int downs = 1) {
        box->setFocus();
        for (int step = 0; step < downs; ++step) {
            QTest::keyClick(box, Qt::Key_Down);
        }
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    // How many wrong PINs in a row each approver has, by id.
    QStringList wrongTries() { return rows("SELECT failed_attempts FROM approvers ORDER BY id;"); }

    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    QWidget window;
};

}  // namespace nivora::testing
