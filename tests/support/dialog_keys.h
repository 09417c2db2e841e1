#pragma once

#include "core/widgets/approval_fields.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace nivora::testing {

// The child of `parent` named `name`; a failure when there is none.
template <typename Widget>
Widget* childNamed(const QWidget& parent, const QString& name) {
    auto* widget = parent.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// Whether the child named `name` is there and shown.
inline bool isShown(const QWidget& parent, const QString& name) {
    const QWidget* widget = childNamed<QWidget>(parent, name);
    return widget != nullptr && widget->isVisible();
}

// Replaces everything in the box with `text`, as a person does with Ctrl+A and typing.
inline void retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
        return;
    }
    QTest::keyClicks(box, text);
}

// Picks the entry of a combo box with that text with the arrow keys.
inline void pick(QComboBox* box, const QString& text) {
    const int wanted = box->findText(text);
    ASSERT_GE(wanted, 0) << text.toStdString();
    box->setFocus();
    if (box->currentIndex() < 0) {
        QTest::keyClick(box, Qt::Key_Home);
    }
    while (box->currentIndex() != wanted) {
        QTest::keyClick(box, box->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }
}

// Chooses the first person offered in the dialog's approval fields and types `pin`.
inline void approveWithKeys(const QWidget& dialog, const QString& pin) {
    auto* fields = dialog.findChild<ApprovalFields*>();
    ASSERT_NE(fields, nullptr);
    fields->approverBox()->setFocus();
    QTest::keyClick(fields->approverBox(), Qt::Key_Down);
    QTest::keyClicks(fields->pinBox(), pin);
}

}  // namespace nivora::testing
