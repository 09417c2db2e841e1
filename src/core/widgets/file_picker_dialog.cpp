/*
 * Both pickers take the same path. ask shows the dialog or calls the given chooser, and an empty
 * answer returns nullopt before anything is copied. Otherwise the result of the picker's copyIn is
 * returned unchanged.
 */
#include "core/widgets/file_picker_dialog.h"

#include "core/utils/logo_picker.h"
#include "core/utils/receipt_picker.h"

#include <QFileDialog>

namespace nivora {

std::optional<QString> FilePickerDialog::pickLogo(QWidget* parent, const QString& storageDir,
                                                  const Chooser& choose) {
    const QString picked =
        ask(parent, QStringLiteral("Choose the school logo"), LogoPicker::nameFilter(), choose);
    if (picked.isEmpty()) {
        return std::nullopt;
    }
    // Whatever copyIn returns or throws goes straight to the caller.
    return LogoPicker::copyIn(picked, storageDir);
}

std::optional<QString> FilePickerDialog::pickReceipt(QWidget* parent, const QString& storageDir,
                                                     const Chooser& choose) {
    const QString picked = ask(parent, QStringLiteral("Choose a receipt or bill"),
                               ReceiptPicker::nameFilter(), choose);
    if (picked.isEmpty()) {
        return std::nullopt;
    }
    // Besides the file and the folder, ReceiptPicker also gets the current time in microseconds
    // from its own helper.
    return ReceiptPicker::copyIn(picked, storageDir, ReceiptPicker::currentMicroseconds());
}

QString FilePickerDialog::ask(QWidget* parent, const QString& caption, const QString& nameFilter,
                              const Chooser& choose) {
    // A non-empty chooser replaces the dialog; a default-constructed std::function falls through
    // to the native one.
    if (choose) {
        return choose(parent, caption, nameFilter);
    }
    // With an empty directory the dialog picks its own starting folder. Cancelling returns an
    // empty string.
    return QFileDialog::getOpenFileName(parent, caption, QString(), nameFilter);
}

}  // namespace nivora
