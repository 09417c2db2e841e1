/*
 * Builds the body widget for a wizard step number. Each body gets the shared setup controller, the
 * providers from the scope or the text controllers it needs. The welcome, alert and finish bodies
 * get fewer or none of these.
 */
#include "features/setup/presentation/setup_step_body.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "features/setup/data/setup_providers.h"
#include "features/setup/presentation/setup_alert_step.h"
#include "features/setup/presentation/setup_challan_rules_step.h"
#include "features/setup/presentation/setup_class_step.h"
#include "features/setup/presentation/setup_fee_grid_step.h"
#include "features/setup/presentation/setup_fee_head_step.h"
#include "features/setup/presentation/setup_finish_step.h"
#include "features/setup/presentation/setup_profile_step.h"
#include "features/setup/presentation/setup_session_step.h"
#include "features/setup/presentation/setup_welcome_step.h"
#include "features/setup/presentation/terms_step.h"

namespace nivora {

SetupStepBody* SetupStepBody::create(int step, AppScope& scope, SetupTextControllers& texts,
                                     QWidget* parent) {
    // Looked up once, though the welcome, terms and finish bodies do not take it.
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
        case 4:
            return new SetupFeeHeadStep(controller, texts, parent);
        case 5:
            return new SetupFeeGridStep(controller, scope.core(), scope.setup(), parent);
        case 6:
            return new TermsStep(scope.core(), scope.setup(), texts, parent);
        case 7:
            return new SetupChallanRulesStep(controller, texts, scope.core().clock(), parent);
        case 8:
            return new SetupAlertStep(controller, parent);
        // Covers step 9 and any other number, negative ones included.
        default:
            return new SetupFinishStep(parent);
    }
}

}  // namespace nivora
