#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace nivora {

// The native file-open dialogs of the logo and receipt pickers. Each offers one type group,
// copies the chosen file into the storage folder through LogoPicker or ReceiptPicker and
// returns the stored path, or nothing when the dialog is cancelled (no file is touched then).
// Copy failures reach the caller as StorageFileException.
class FilePickerDialog {
public:
    FilePickerDialog() = delete;

    // Asks for a file: the chosen file's full path, or "" when cancelled. The default shows
    // QFileDialog::getOpenFileName; tests pass their own.
    using Chooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& nameFilter)>;

    // The logo in use is not touched: the caller drops it once the profile naming the new
    // one is saved (LogoPicker::keepOnly).
    static std::optional<QString> pickLogo(QWidget* parent, const QString& storageDir,
                                           const Chooser& choose = Chooser());

    static std::optional<QString> pickReceipt(QWidget* parent, const QString& storageDir,
                                              const Chooser& choose = Chooser());

private:
    static QString ask(QWidget* parent, const QString& caption, const QString& nameFilter,
                       const Chooser& choose);
};

}  // namespace nivora
