#pragma once

#include "core/widgets/file_picker_dialog.h"
#include "core/widgets/section_card.h"
#include "features/settings/data/school_logo_editor.h"

#include <QList>

class QPushButton;
class QGridLayout;

namespace nivora {

class CoreProviders;
class InfoBar;
class SetupLogoPreview;
class ThemedLabel;

// The "School Setup" card of the settings page: "Open setup" to go through the wizard again,
// the logo row (upload, change or remove the school logo) and the read-only summary of the
// school's name, phones and rules. It reads the profile and the settings again whenever
// either changes.
class SchoolSetupCard : public SectionCard {
    Q_OBJECT

public:
    explicit SchoolSetupCard(CoreProviders& core, QWidget* parent = nullptr);

    // Asks for the logo file; the native open dialog unless replaced.
    void setLogoChooser(FilePickerDialog::Chooser chooser) { m_chooser = std::move(chooser); }

    QPushButton* openSetupButton() const { return m_openSetup; }
    QPushButton* logoButton() const { return m_logoButton; }
    QPushButton* removeButton() const { return m_remove; }
    InfoBar* failureBar() const { return m_failure; }
    SetupLogoPreview* logo() const { return m_logo; }
    // The summary as shown: label and value of each line.
    QList<std::pair<QString, QString>> summary() const;

    void reload();

Q_SIGNALS:
    void openSetupRequested();

private:
    void pickLogo();
    void removeLogo();
    void showFailure(const std::exception& error);

    CoreProviders& m_core;
    SchoolLogoEditor m_editor;
    FilePickerDialog::Chooser m_chooser;
    QPushButton* m_openSetup;
    InfoBar* m_failure;
    SetupLogoPreview* m_logo;
    QPushButton* m_logoButton;
    QPushButton* m_remove;
    QGridLayout* m_summary;
    QList<std::pair<ThemedLabel*, ThemedLabel*>> m_lines;
    bool m_busy = false;
};

}  // namespace nivora
