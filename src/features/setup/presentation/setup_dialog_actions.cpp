/*
 * Gives a dialog a Save button, a Cancel button and an optional second button. Both write buttons
 * run their write through dialog.attempt under the heading "Not saved", and the dialog is accepted
 * only when the write succeeds.
 */
#include "features/setup/presentation/setup_dialog_actions.h"

namespace nivora {

void SetupDialogActions::install(ContentDialog& dialog, std::function<void()> save,
                                 const QString& secondText, std::function<void()> second,
                                 ContentDialog::SecondaryPlace place) {
    dialog.setPrimaryButton(QStringLiteral("Save"));
    if (!secondText.isEmpty()) {
        dialog.setSecondaryButton(secondText, place);
    }
    dialog.setCloseButton(QStringLiteral("Cancel"));
    // The helper keeps a reference to the dialog. Using the dialog as the context of both
    // connections ends them when the dialog is destroyed.
    const auto run = [&dialog](const std::function<void()>& write) {
        if (dialog.attempt(QStringLiteral("Not saved"), write)) {
            dialog.accept();
        }
    };
    QObject::connect(&dialog, &ContentDialog::primaryClicked, &dialog,
                     [run, save = std::move(save)] { run(save); });
    QObject::connect(&dialog, &ContentDialog::secondaryClicked, &dialog,
                     [run, second = std::move(second)] { run(second); });
}

}  // namespace nivora
