#pragma once

#include "core/widgets/content_dialog.h"
#include "features/families/data/family_form.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace nivora {

class FamilyProviders;
class LabelledField;

// The family form: creates a family without children, or edits a stored family's name,
// guardian, CNIC, phone, address and notes. The fields are checked when saving; a save that
// fails keeps everything typed and shows "Could not save" with the failure's sentence. It is
// accepted once the family is stored and the family providers refreshed; savedId() then
// gives the family's id.
class FamilyFormDialog : public ContentDialog {
    Q_OBJECT

public:
    FamilyFormDialog(FamilyProviders& families, std::optional<Family> family = std::nullopt,
                     QWidget* parent = nullptr);

    const FamilyForm& form() const { return m_form; }
    const std::optional<qint64>& savedId() const { return m_savedId; }

private:
    QWidget* buildBody();
    QLineEdit* lineBox(const char* name, const QString& placeholder, QString FamilyForm::*field);
    QPlainTextEdit* notesBox(const char* name, QString FamilyForm::*field);
    void save();
    void setFieldsEnabled(bool enabled);

    FamilyForm m_form;
    std::optional<qint64> m_savedId;
    QWidget* m_fields = nullptr;
    LabelledField* m_nameField = nullptr;
    LabelledField* m_cnicField = nullptr;
    LabelledField* m_phoneField = nullptr;
};

// Opens the family form over `parent`: empty for a new family, filled for `family`. The id of
// the family created or saved, or nothing when it was cancelled.
std::optional<qint64> showFamilyForm(QWidget* parent, FamilyProviders& families,
                                     std::optional<Family> family = std::nullopt);

}  // namespace nivora
