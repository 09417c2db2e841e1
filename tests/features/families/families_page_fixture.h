/*
 * Opens the Families screen over the seeded family desk, with the program's scope reading the
 * desk's database, folder and clock. The helpers find widgets by object name, click and then let
 * events run, read grid text as it is painted, and query the database. The desk, the scope and the
 * screen are members, each built from the one before.
 */
#pragma once

#include "app/app_scope.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/kpi_tile.h"
#include "core/widgets/themed_label.h"
#include "features/families/families_screen.h"
#include "features/families/presentation/families_page.h"
#include "features/families/presentation/family_detail.h"
#include "features/families/presentation/family_list_pane.h"
#include "support/family_desk.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace nivora::testing {

// The family desk (the Ahmed and Raza families, April and May billed) seen through the
// program's scope on 15 May 2025, on the Families page of the shell.
class FamiliesScreenTest : public ::testing::Test {
protected:
    // Members are built in declaration order, desk, scope and then screen, whatever this list
    // says, so the scope can read the desk and the screen the scope.
    FamiliesScreenTest() : scope(desk.database(), desk.folder(), desk.clock()), screen(scope) {
        useLightTheme();
        screen.resize(1360, 820);
        screen.show();
        settle();
    }

    // Several rounds also run events posted while earlier ones were handled, before a test reads
    // the screen.
    static void settle() {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
        }
    }

    FamiliesPage& page() { return *screen.page(); }
    FamilyListPane& list() { return *page().listPane(); }
    FamilyDetail& detail() {
        EXPECT_NE(page().detail(), nullptr);
        return *page().detail();
    }
    // Looks the widget up by object name anywhere under parent; the default type lets click and
    // the enabled checks reach buttons directly.
    template <typename Widget = QPushButton>
    Widget* child(QWidget& parent, const char* name) {
        auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(QWidget& parent, const char* name) {
        QTest::mouseClick(child(parent, name), Qt::LeftButton);
        settle();
    }

    // The texts of each grid line, cell by cell, as the grid paints them.
    template <typename Row>
    static QList<QStringList> lines(const DataGrid<Row>& grid) {
        QList<QStringList> shown;
        for (int line = 0; line < grid.lineCount(); ++line) {
            QStringList cells;
            for (int column = 0; column < grid.columnCount(); ++column) {
                QStringList texts;
                for (const QList<CellRun>& runs : grid.cellAt(line, column).lines) {
                    QString text;
                    for (const CellRun& run : runs) {
                        text += run.content;
                    }
                    texts << text;
                }
                cells << texts.join(QStringLiteral(" / "));
            }
            shown << cells;
        }
        return shown;
    }
    QStringList familyNames() {
        QStringList names;
        for (const FamilySummary& row : list().grid()->rows()) {
            names << row.family.name;
        }
        return names;
    }
    QStringList childNames() {
        QStringList names;
        for (const FamilyDetailModel::ChildRow& row : detail().grid()->rows()) {
            names << row.dues.student.fullName();
        }
        return names;
    }
    QStringList tiles() {
        QStringList shown;
        for (KpiTile* tile : detail().tiles()) {
            // The first ThemedLabel in a tile is taken as its caption, giving texts such as
            // Household owes: Rs. 0/-.
            shown << tile->findChildren<ThemedLabel*>().first()->text() + QStringLiteral(": ") +
                         tile->value();
        }
        return shown;
    }
    QStringList rows(const char* sql) { return desk.rows(QString::fromUtf8(sql)); }
    // Finds the first line whose cells, joined with bars, contain name; a miss records a failure
    // and returns -1.
    int row(const QList<QStringList>& shown, const QString& name) {
        for (int line = 0; line < shown.size(); ++line) {
            if (shown.at(line).join(QLatin1Char('|')).contains(name)) {
                return line;
            }
        }
        ADD_FAILURE() << "no line with " << name.toStdString();
        return -1;
    }

    FamilyDesk desk;
    AppScope scope;
    FamiliesScreen screen;
};

}  // namespace nivora::testing
