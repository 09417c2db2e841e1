#pragma once

#include "app/app_scope.h"
#include "support/fee_desk.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace nivora::testing {

// The widget test of a fee dialog: the fee desk's school, the program's scope over it, and a
// window shown in the light theme for the dialog to stand over.
class FeeDialogFixture : public ::testing::Test {
protected:
    FeeDialogFixture();

    // Makes the dialog the active window: only there does focus move, and a box is left, as
    // when a person uses it.
    static void activate(QWidget& dialog);
    // Replaces everything in the box with `text`, as a person does with Ctrl+A and typing.
    static void retype(QLineEdit* box, const QString& text);
    // Picks by keys the entry `downs` below the one shown.
    static void pick(QComboBox* box, int downs = 1);
    // How many wrong PINs in a row each approver has, by id.
    QStringList wrongTries();

    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    QWidget window;
};

}  // namespace nivora::testing
