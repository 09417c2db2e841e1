#pragma once

#include "features/setup/presentation/setup_step_body.h"

namespace nivora {

class InfoBar;
class NumberBox;
class SetupController;
class ToggleSwitch;

// Step 8: after how many days overdue a defaulter is flagged as a warning and as critical, and
// whether a reminder is shown. A warning at or past critical is allowed and pointed out.
class SetupAlertStep : public SetupStepBody {
    Q_OBJECT

public:
    explicit SetupAlertStep(SetupController& controller, QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    NumberBox* warningBox() const { return m_warning; }
    NumberBox* criticalBox() const { return m_critical; }
    InfoBar* checkBar() const { return m_check; }
    ToggleSwitch* reminderSwitch() const { return m_reminder; }

private:
    SetupController& m_controller;
    NumberBox* m_warning;
    NumberBox* m_critical;
    InfoBar* m_check;
    ToggleSwitch* m_reminder;
};

}  // namespace nivora
