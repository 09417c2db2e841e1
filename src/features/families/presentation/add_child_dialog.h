#pragma once

#include "core/widgets/content_dialog.h"
#include "core/widgets/data_grid.h"
#include "features/families/data/add_child_form.h"

class QLineEdit;

namespace nivora {

class FamilyProviders;
class ThemedLabel;

// Adds one student to a family: likely brothers and sisters are offered before anything is
// typed, and typing searches the active students by name, father's name or GR number. Picking
// a row links that student (asking first when they are in another family), refreshes the
// family providers and closes the dialog; a link that fails shows "Not added" with its
// sentence and the dialog can be used again.
class AddChildDialog : public ContentDialog {
    Q_OBJECT

public:
    AddChildDialog(FamilyProviders& families, Family family, QWidget* parent = nullptr);

    const AddChildForm& form() const { return m_form; }
    QLineEdit* searchBox() const { return m_search; }
    DataGrid<AddChildForm::Row>* grid() const { return m_grid; }
    // "No student matches that." under the header, or nothing.
    ThemedLabel* emptyLine() const { return m_empty; }

    // Links the student of a row, as picking it does.
    void pick(const Student& student);

private:
    void search(const QString& text);
    void showRows();

    AddChildForm m_form;
    QLineEdit* m_search;
    DataGrid<AddChildForm::Row>* m_grid;
    ThemedLabel* m_empty;
};

// Opens the add-child dialog over `parent`; true once a child was added.
bool showAddChildDialog(QWidget* parent, FamilyProviders& families, const Family& family);

}  // namespace nivora
