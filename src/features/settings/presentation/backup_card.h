#pragma once

#include "core/widgets/file_picker_dialog.h"
#include "core/widgets/section_card.h"
#include "features/settings/data/backup_card_model.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace nivora {

class CoreProviders;
class InfoBar;
class LineList;
class NumberBox;
class SettingSaver;
class ThemedLabel;

// "Backup and restore": the backup folder, the daily automatic backup and how many backups
// to keep, "Back up now", the backups in the folder with "Restore", and restoring from any
// backup file. A restore is staged for the next start; the card then offers to close the
// program, closing the database cleanly first.
class BackupCard : public SectionCard {
    Q_OBJECT

public:
    BackupCard(CoreProviders& core, SettingSaver& saver, QWidget* parent = nullptr);

    BackupCardModel& model() { return m_model; }
    // Asks for a backup file to restore from; the native open dialog unless replaced.
    void setFileChooser(FilePickerDialog::Chooser chooser) { m_chooser = std::move(chooser); }
    // Ends the program once the database is closed; the application's exit with code 0
    // unless replaced.
    void setCloseApp(std::function<void()> closeApp) { m_closeApp = std::move(closeApp); }

    QPushButton* backUpButton() const { return m_backUp; }
    InfoBar* pendingBar() const { return m_pending; }
    InfoBar* messageBar() const { return m_message; }
    InfoBar* onlyHereBar() const { return m_onlyHere; }
    QLineEdit* folderBox() const { return m_folder; }
    QPushButton* saveFolderButton() const { return m_saveFolder; }
    ThemedLabel* folderLine() const { return m_folderLine; }
    QCheckBox* autoBackupBox() const { return m_auto; }
    NumberBox* keepBox() const { return m_keep; }
    ThemedLabel* lastBackupLine() const { return m_last; }
    QPushButton* chooseFileButton() const { return m_chooseFile; }

    // Shows the stored settings, the pending restore and the listed backups again.
    void reload();
    // Lists the saved folder again.
    void refresh();

    void restore(const BackupFile& backup);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void backUpNow();
    void saveFolder();
    void restoreFromFile();
    void showMessage();
    QWidget* backupLine(const BackupFile& backup);

    BackupCardModel m_model;
    FilePickerDialog::Chooser m_chooser;
    std::function<void()> m_closeApp;
    QPushButton* m_backUp;
    InfoBar* m_pending;
    InfoBar* m_message;
    InfoBar* m_onlyHere;
    QLineEdit* m_folder;
    QPushButton* m_saveFolder;
    QPushButton* m_openFolder;
    ThemedLabel* m_folderLine;
    QCheckBox* m_auto;
    NumberBox* m_keep;
    ThemedLabel* m_last;
    LineList* m_backups;
    QPushButton* m_chooseFile;
};

}  // namespace nivora
