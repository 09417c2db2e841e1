#pragma once

#include "features/setup/presentation/setup_step_body.h"

namespace nivora {

// Step 0: what the wizard will set up, and that only the school's name must be typed.
class SetupWelcomeStep : public SetupStepBody {
    Q_OBJECT

public:
    explicit SetupWelcomeStep(QWidget* parent = nullptr);

    void follow(const SetupState&) override {}
};

}  // namespace nivora
