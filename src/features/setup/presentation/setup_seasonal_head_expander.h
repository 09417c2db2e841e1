#pragma once

#include "core/academics/fee_head.h"
#include "core/academics/school_class.h"
#include "core/widgets/expander.h"

#include <QList>
#include <QMap>

namespace nivora {

class ClassMonthsEditor;
class CoreProviders;
class LinkButton;
class SetupProviders;
class ThemedLabel;

// One seasonal charge in the seasonal months card: its name and months in the header, and when
// opened one line per class with the months it is charged in ("own months" where the class has
// its own), each opening the dialog that changes them.
class SetupSeasonalHeadExpander : public Expander {
    Q_OBJECT

public:
    SetupSeasonalHeadExpander(const FeeHead& head, CoreProviders& core, SetupProviders& setup,
                              ClassMonthsEditor& editor, QWidget* parent = nullptr);

    void follow(const FeeHead& head);
    // Whether each class is shown with its session: for a school with several wings, whose
    // wings may each run a class of one name.
    void setShowsSessions(bool shows);

    ThemedLabel* summary() const { return m_summary; }
    // The button of the class with that id, or null.
    LinkButton* monthsButton(qint64 classId) const;
    // Whether the class's line says "own months".
    bool showsOwnMonths(qint64 classId) const;
    // The session shown on the class's line; empty while sessions are not shown.
    QString shownSession(qint64 classId) const;

    // Opens the dialog for one class (what its button does).
    void openClass(const SchoolClass& schoolClass);

private:
    struct Line {
        QWidget* widget;
        LinkButton* button;
        ThemedLabel* own;
        ThemedLabel* session;
    };

    void refresh();
    // The label of the class's session, or nothing while sessions are not shown.
    QString sessionOf(const SchoolClass& schoolClass) const;

    FeeHead m_head;
    CoreProviders& m_core;
    SetupProviders& m_setup;
    ClassMonthsEditor& m_editor;
    ThemedLabel* m_name;
    ThemedLabel* m_summary;
    QWidget* m_lines;
    ThemedLabel* m_noClasses;
    QList<SchoolClass> m_classes;
    QMap<qint64, Line> m_byClass;
    bool m_showsSessions = false;
    QMap<qint64, QString> m_sessionLabels;
};

}  // namespace nivora
