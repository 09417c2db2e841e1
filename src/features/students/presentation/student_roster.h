#pragma once

#include "core/academics/class_choices.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;

namespace nivora {

class EmptyState;
class InfoBar;
class LinkButton;
class SearchBox;
class StudentProviders;
class ThemedLabel;
template <typename T>
class DataGrid;

// The roster pane of the Students page: the search box, the class and status choices, the
// count of students listed, and the grid of students, a tap on which selects one. It changes
// the roster's filter and the selection, and shows what the providers hold when told to
// reload(); the page follows the providers.
class StudentRoster : public QWidget {
    Q_OBJECT

public:
    StudentRoster(StudentProviders& students, QWidget* parent = nullptr);

    // Shows the filter, the class choices, the listed students and the selection as the
    // providers hold them now.
    void reload(const QList<ClassChoice>& classes);

Q_SIGNALS:
    // "Add a student" on the empty roster.
    void addStudentRequested();

private:
    QHBoxLayout* buildChoices();
    QHBoxLayout* buildCountLine();
    void buildGrid();
    QWidget* buildEmptyStates();
    void showLoadError(const QString& sentence);
    void fillClasses(const QList<ClassChoice>& classes);

    StudentProviders& m_students;
    QList<ClassChoice> m_classes;

    SearchBox* m_search = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_status = nullptr;
    ThemedLabel* m_count = nullptr;
    LinkButton* m_clear = nullptr;
    InfoBar* m_loadError = nullptr;
    DataGrid<Student>* m_grid = nullptr;
    EmptyState* m_emptyFiltered = nullptr;
    EmptyState* m_emptyUnfiltered = nullptr;
};

}  // namespace nivora
