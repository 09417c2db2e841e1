/*
 * Shows a window in the light theme for the fee dialogs to open over, and drives the dialogs by
 * keys, as a person would.
 */
#include "support/fee_dialog_fixture.h"

#include "support/screenshots.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace nivora::testing {

FeeDialogFixture::FeeDialogFixture() {
    useLightTheme();
    window.resize(1000, 800);
    window.show();
}

void FeeDialogFixture::activate(QWidget& dialog) {
    dialog.activateWindow();
    // Waits until the window system reports the dialog active; a timeout marks the test failed but
    // does not stop it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

void FeeDialogFixture::retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    // Ctrl+A selects the whole text, so the typed keys replace it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

void FeeDialogFixture::pick(QComboBox* box, int downs) {
    box->setFocus();
    for (int step = 0; step < downs; ++step) {
        QTest::keyClick(box, Qt::Key_Down);
    }
}

QStringList FeeDialogFixture::wrongTries() {
    return desk.rows(QStringLiteral("SELECT failed_attempts FROM approvers ORDER BY id;"));
}

}  // namespace nivora::testing
