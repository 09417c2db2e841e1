#pragma once

#include "features/setup/presentation/setup_step_body.h"

namespace nivora {

// A step whose own screen the wizard does not offer yet: it says that the step's defaults
// are kept, and Next confirms them.
class SetupDefaultStep : public SetupStepBody {
    Q_OBJECT

public:
    explicit SetupDefaultStep(int step, QWidget* parent = nullptr);

    void follow(const SetupState&) override {}
};

}  // namespace nivora
