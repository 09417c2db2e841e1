#pragma once

#include "core/widgets/content_dialog.h"

#include <QString>

#include <functional>

namespace nivora {

// The buttons of the wizard's small dialogs that write at once (a class's own months or
// dates): "Cancel", a second write when it is offered ("Follow the school"; "Follow the
// charge" stands before "Cancel"), and "Save" last. Each
// write runs through the dialog's attempt, so a failure keeps the dialog open with its
// sentence and the choices made; a write that succeeds closes the dialog accepted.
class SetupDialogActions {
public:
    SetupDialogActions() = delete;

    // An empty `secondText` offers no second write; `place` says where it stands.
    static void install(ContentDialog& dialog, std::function<void()> save,
                        const QString& secondText, std::function<void()> second,
                        ContentDialog::SecondaryPlace place =
                            ContentDialog::SecondaryPlace::afterClose);
};

}  // namespace nivora
