#pragma once

#include "core/widgets/file_picker_dialog.h"
#include "features/setup/presentation/setup_step_body.h"

#include <QString>

#include <optional>
#include <utility>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nivora {

class SetupController;
class SetupLogoPreview;
class SetupPhoneList;
class ThemedLabel;

// Step 1: the school's name, address, principal, phones and logo. A picked logo file is copied
// in at once, so that it can be shown; everything else, and the deletion of a logo no longer
// used, waits until Next saves the step.
class SetupProfileStep : public SetupStepBody {
    Q_OBJECT

public:
    SetupProfileStep(SetupController& controller, SetupTextControllers& texts,
                     const QString& storageDir, QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    // The file dialog of "Upload logo"; tests choose the file themselves.
    void setLogoChooser(FilePickerDialog::Chooser chooser) { m_chooser = std::move(chooser); }

    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* addressBox() const { return m_address; }
    QLineEdit* principalBox() const { return m_principal; }
    SetupPhoneList* phoneList() const { return m_phones; }
    QPushButton* uploadButton() const { return m_upload; }
    QPushButton* removeButton() const { return m_remove; }
    bool showsLogo() const;

private:
    void pickLogo();
    void removeLogo();

    SetupController& m_controller;
    SetupTextControllers& m_texts;
    QString m_storageDir;
    FilePickerDialog::Chooser m_chooser;
    SetupLogoPreview* m_logo;
    QPushButton* m_upload;
    QPushButton* m_remove;
    QLineEdit* m_name;
    QPlainTextEdit* m_address;
    QLineEdit* m_principal;
    SetupPhoneList* m_phones;
    // The logo path whose file the preview shows; read again when it changes or a new file
    // was copied in under the same name.
    std::optional<std::optional<QString>> m_shownLogoPath;
};

}  // namespace nivora
