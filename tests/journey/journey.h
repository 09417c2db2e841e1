#pragma once

#include "app/app_scope.h"
#include "app/app_shell.h"
#include "app/nivora_app.h"
#include "app/root_gate.h"
#include "core/core_providers.h"
#include "core/database/app_database.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/widgets/navigation_item.h"
#include "core/widgets/navigation_pane.h"
#include "core/widgets/pdf_preview_pane.h"
#include "support/active_window.h"
#include "support/fee_invariants.h"
#include "support/fee_snapshot.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace nivora::testing {

// The program as a person starts it, on a storage folder of its own: the database opened as
// start-up opens it (a restore staged by the run before is swapped in first), the scope, and
// the window shown and active. Between runs the folder stays; everything else goes.
class Journey : public ::testing::Test {
protected:
    Journey() {
        watchForStrayWindows();
        start(QDateTime(QDate(2025, 4, 1), QTime(9, 0)));
    }
    ~Journey() override { stop(); }

    // Starts the program on the folder with its clock standing at `now`.
    void start(const QDateTime& now) {
        m_app = std::make_unique<AppDatabase>(m_folder.path());
        Database& database = m_app->open();
        m_scope =
            std::make_unique<AppScope>(database, m_app->storageDirectory(), Clock::fixedAt(now));
        m_window = std::make_unique<NivoraApp>(*m_scope);
        // Light whatever the machine prefers, so the pictures are alike on every machine.
        if (m_window->themeMode().brightness() == Brightness::dark) {
            m_window->themeMode().toggle(Brightness::dark);
        }
        m_window->show();
        ASSERT_TRUE(testing::activate(*m_window));
        settle();
    }

    // Ends the program as closing its window does, leaving the folder as it is.
    void stop() {
        m_window.reset();
        settle();
        m_scope.reset();
        m_app.reset();
    }

    AppScope& scope() { return *m_scope; }
    Database& database() { return m_app->open(); }
    NivoraApp& window() { return *m_window; }
    QString folder() const { return m_folder.path(); }
    // A folder outside the storage folder, where the user keeps files and saves printouts.
    QString outside(const QString& name) const { return m_outside.file(name); }

    // The office closes the program in the evening and opens it again on `day`: pages that
    // work out "today" once (the alerts, the due dates' grades) see the new day.
    void nextDay(const QDate& day) {
        stop();
        start(QDateTime(day, QTime(8, 30)));
    }
    // Later the same day.
    void setTime(const QTime& time) {
        Clock& clock = m_scope->core().clock();
        clock.setNow(QDateTime(clock.today(), time));
    }

    // Lets the event loop run what a click queued: reloads, layouts and painting.
    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    AppShell* shell() { return qobject_cast<AppShell*>(m_window->gate().page()); }

    // Clicks the page's item in the navigation pane, as the user moves between pages; the
    // page's widget once it shows.
    template <typename Screen>
    Screen* open(int page) {
        AppShell* frame = shell();
        if (frame == nullptr) {
            ADD_FAILURE() << "the window shows no application shell";
            return nullptr;
        }
        const QString label = frame->pane().itemText(page);
        for (NavigationItem* item : frame->pane().findChildren<NavigationItem*>()) {
            if (item->text() == label) {
                QTest::mouseClick(item, Qt::LeftButton);
                settle();
                break;
            }
        }
        EXPECT_EQ(frame->currentPage(), page) << label.toStdString();
        auto* screen = qobject_cast<Screen*>(frame->pageWidget(page));
        EXPECT_NE(screen, nullptr) << label.toStdString();
        return screen;
    }

    // The child of `parent` called `name`; the test fails when there is none.
    template <typename Widget = QWidget>
    static Widget* find(const QObject* parent, const char* name) {
        auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no " << name;
        return widget;
    }

    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }

    // Empties the box and types `text`, as a person replaces what a box holds.
    static void retype(QLineEdit* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }

    // Moves the combo box to `text` with the arrow keys.
    static void choose(QComboBox* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        const int target = box->findText(text);
        ASSERT_GE(target, 0) << "no entry " << text.toStdString();
        box->setFocus();
        while (box->currentIndex() != target) {
            const int before = box->currentIndex();
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(box->currentIndex(), before) << "stuck before " << text.toStdString();
        }
        settle();
    }

    // Saves light and dark pictures of `widget` (the window when null) as
    // "journey/<name>_light.png" and "_dark.png" beside the test program, switching the theme
    // as the pane's theme action does; the light theme and the keyboard are back afterwards.
    // `settleMilliseconds` lets a chart's lines draw in first: the picture only, no check.
    void photograph(const QString& name, QWidget* widget = nullptr, int settleMilliseconds = 0) {
        QWidget& shown = widget != nullptr ? *widget : static_cast<QWidget&>(*m_window);
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/journey");
        QDir().mkpath(folder);
        const QPointer<QWidget> active = QApplication::activeWindow();
        const QPointer<QWidget> focus = QApplication::focusWidget();
        ThemeModeNotifier& theme = m_window->themeMode();
        for (const bool dark : {false, true}) {
            if ((theme.brightness() == Brightness::dark) != dark) {
                theme.toggle(theme.brightness());
            }
            settle();
            if (settleMilliseconds > 0) {
                QTest::qWait(settleMilliseconds);
            }
            const QString file =
                QStringLiteral("%1/%2_%3.png")
                    .arg(folder, name, dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(shown.grab().save(file)) << file.toStdString();
        }
        theme.toggle(theme.brightness());
        settle();
        if (active) {
            EXPECT_TRUE(testing::activate(*active));
        }
        if (focus) {
            focus->setFocus();
        }
    }

    // The rows of a query, each row's columns joined by "|".
    QStringList rows(const QString& sql) {
        QStringList values;
        Statement statement = database().prepare(sql);
        while (statement.step()) {
            QStringList columns;
            for (int column = 0; column < statement.columnCount(); ++column) {
                columns << (statement.isNull(column) ? QStringLiteral("NULL")
                                                     : statement.text(column));
            }
            values << columns.join(QLatin1Char('|'));
        }
        return values;
    }
    qint64 number(const QString& sql) { return database().scalar(sql); }

    // Every row of every table, to compare the school before and after a restore.
    FeeSnapshot everything(const QStringList& skipped = {}) {
        return FeeSnapshot::ofEveryTable(database(), skipped);
    }

    // Lines only in `before` and lines only in `after`, for a readable failure.
    static QStringList differences(const QStringList& before, const QStringList& after) {
        return FeeSnapshot::differences(before, after);
    }

    // The money rules of the fee engine, over every receipt the journey was given.
    void expectMoneyHeld() { FeeInvariants::expectHeld(database(), m_receipts); }
    void issued(const QString& receiptNo) { m_receipts << receiptNo; }
    const QStringList& receipts() const { return m_receipts; }

    // Waits for the preview's pages, answers its save dialog with `path` and clicks "Save as
    // PDF"; the bytes saved.
    QByteArray saveFromPreview(PdfPreviewPane& pane, const QString& path) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane.pageCount() > 0; }, 20000))
            << "the preview shows no pages";
        pane.setSavePathPicker([path](const QString&) { return path; });
        QTest::mouseClick(pane.findChild<QPushButton*>(QStringLiteral("saveButton")),
                          Qt::LeftButton);
        settle();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    static QString pdfText(const QByteArray& pdf) {
        return PdfTools::available() ? PdfTools::text(pdf) : QString();
    }

private:
    // A window the journey does not expect (a message box, a dialog a step failed to answer)
    // would wait for a click for ever: after 20 seconds it is named as a failure and closed,
    // so a broken step fails instead of hanging the run.
    void watchForStrayWindows() {
        m_watchdog.setInterval(1000);
        QObject::connect(&m_watchdog, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != m_lastModal) {
                m_lastModal = modal;
                m_modalSeconds = 0;
                return;
            }
            if (modal == nullptr || ++m_modalSeconds < 20) {
                return;
            }
            ADD_FAILURE() << "a " << modal->metaObject()->className()
                          << " stayed open: " << modal->windowTitle().toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        });
        m_watchdog.start();
    }

    QTimer m_watchdog;
    QPointer<QWidget> m_lastModal;
    int m_modalSeconds = 0;
    TempFolder m_folder;
    TempFolder m_outside;
    std::unique_ptr<AppDatabase> m_app;
    std::unique_ptr<AppScope> m_scope;
    std::unique_ptr<NivoraApp> m_window;
    QStringList m_receipts;
};

}  // namespace nivora::testing
