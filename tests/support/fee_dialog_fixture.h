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
    // Puts the student in a class of session 2024-25, recorded as archived as archiving
    // leaves it (inactive, its challans gone to its archive file).
    void inAnArchivedSession(qint64 studentId) {
        const Session older =
            desk.addSession(QStringLiteral("2024-25"), QDate(2024, 4, 1), QDate(2025, 3, 31));
        desk.database().execute(QStringLiteral("UPDATE sessions SET is_active = 0 WHERE id = ?;"),
                                *older.id);
        desk.database().execute(
            QStringLiteral("INSERT INTO archived_sessions (session_name, file_path, start_date,"
                           " end_date, archived_at, row_counts, session_id) VALUES ('2024-25',"
                           " ?, '2024-04-01', '2025-03-31', '2025-04-02T10:00:00.000', '{}', ?);"),
            desk.folder() + QStringLiteral("/session_2024-25.db"), *older.id);
        desk.database().execute(
            QStringLiteral("UPDATE students SET class_id = ? WHERE id = ?;"),
            desk.addClass(QStringLiteral("Two"), QStringLiteral("A"), *older.id), studentId);
    }
    // How many wrong PINs in a row each approver has, by id.
    QStringList wrongTries() { return rows("SELECT failed_attempts FROM approvers ORDER BY id;"); }

    FeeDesk desk;
    AppScope scope{desk.database(), desk.folder(), desk.clock()};
    QWidget window;
};

}  // namespace nivora::testing
