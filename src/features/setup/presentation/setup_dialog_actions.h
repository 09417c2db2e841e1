#pragma once

#include <QString>

#include <functional>

namespace nivora {

class ContentDialog;

// The buttons of the wizard's small dialogs that write at once (a class's own months or
// dates): "Save", a second write when it is offered ("Follow the charge"), and "Cancel". Each
// write runs through the dialog's attempt, so a failure keeps the dialog open with its
// sentence and the choices made; a write that succeeds closes the dialog accepted.
class SetupDialogActions {
public:
    SetupDialogActions() = delete;

    // An empty `secondText` offers no second write.
    static void install(ContentDialog& dialog, std::function<void()> save,
                        const QString& secondText, std::function<void()> second);
};

}  // namespace nivora
