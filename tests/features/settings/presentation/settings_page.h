#pragma once

#include "core/widgets/link_button.h"
#include "core/widgets/tab_view.h"
#include "core/widgets/themed_label.h"
#include "features/settings/presentation/settings_screen.h"
#include "support/expense_fixture.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include <cstdlib>
#include <memory>

namespace nivora::testing {

// The settings page over the fixture school (15 May 2025, 10:00), shown in a window of its own
// at the size of the shell's content area.
class SettingsPage {
public:
    SettingsPage() {
        useLightTheme();
        screen = std::make_unique<SettingsScreen>(fixture.scope);
        screen->resize(1040, 800);
        screen->show();
        QApplication::processEvents();
    }

    Database& database() { return fixture.database(); }
    FixtureSchool& school() { return fixture.school; }

    // Clicks the tab as the user does.
    void showTab(int tab) {
        QTabBar* bar = screen->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
        EXPECT_EQ(screen->tabs()->currentIndex(), tab);
    }

    // The whole column of cards of a tab, however tall.
    QWidget* tabContent(int tab) const {
        auto* area = qobject_cast<QScrollArea*>(screen->tabs()->page(tab));
        return area != nullptr ? area->widget() : nullptr;
    }

    // Light and dark pictures of the tab's cards, whole, and of the page as it opens on it.
    void photographTab(int tab, const QString& name) {
        showTab(tab);
        saveScreenshots(screen.get(), QStringLiteral("settings_") + name);
        QWidget* content = tabContent(tab);
        content->adjustSize();
        saveScreenshots(content, QStringLiteral("settings_") + name + QStringLiteral("_cards"));
        // The column goes back to the width of its tab.
        screen->resize(screen->size() + QSize(1, 0));
        screen->resize(screen->size() - QSize(1, 0));
        QApplication::processEvents();
    }

    ExpenseFixture fixture;
    std::unique_ptr<SettingsScreen> screen;
};

// The visible widgets named `objectName` under `parent` whose first text is `text`.
inline QWidget* lineWith(QWidget* parent, const char* objectName, const QString& text) {
    QApplication::processEvents();
    for (QWidget* line : parent->findChildren<QWidget*>(QString::fromLatin1(objectName))) {
        const QList<ThemedLabel*> labels = line->findChildren<ThemedLabel*>();
        if (line->isVisibleTo(parent) && !labels.isEmpty() && labels[0]->text() == text) {
            return line;
        }
    }
    return nullptr;
}

inline int countLines(QWidget* parent, const char* objectName) {
    QApplication::processEvents();
    int count = 0;
    for (QWidget* line : parent->findChildren<QWidget*>(QString::fromLatin1(objectName))) {
        count += line->isVisibleTo(parent) ? 1 : 0;
    }
    return count;
}

inline LinkButton* linkIn(QWidget* parent, const QString& text) {
    for (LinkButton* link : parent->findChildren<LinkButton*>()) {
        if (link->text() == text) {
            return link;
        }
    }
    ADD_FAILURE() << "no link " << text.toStdString();
    return nullptr;
}

// Moves the combo box to the entry `text` with the arrow keys, as the user does: one key for
// each entry between the one shown and `text`.
inline void chooseIn(QComboBox* box, const QString& text) {
    box->setFocus();
    const int target = box->findText(text);
    ASSERT_GE(target, 0) << "no entry " << text.toStdString();
    const int steps = target - box->currentIndex();
    for (int step = 0; step < std::abs(steps); ++step) {
        QTest::keyClick(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    }
}

}  // namespace nivora::testing
