#include "features/setup/presentation/setup_step_body.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_class_step.h"
#include "features/setup/presentation/setup_default_step.h"
#include "features/setup/presentation/setup_profile_step.h"
#include "features/setup/presentation/setup_session_step.h"
#include "features/setup/presentation/setup_welcome_step.h"

namespace nivora {

SetupStepBody* SetupStepBody::create(int step, AppScope& scope, SetupTextControllers& texts,
                                     QWidget* parent) {
    SetupController& controller = scope.setup().setupControllerProvider;
    switch (step) {
        case 0:
            return new SetupWelcomeStep(parent);
        case 1:
            return new SetupProfileStep(controller, texts,
                                        scope.core().storageDirectoryProvider.read(), parent);
        case 2:
            return new SetupSessionStep(controller, texts, parent);
        case 3:
            return new SetupClassStep(controller, texts, parent);
        default:
            return new SetupDefaultStep(step, parent);
    }
}

}  // namespace nivora
