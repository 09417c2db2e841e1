#pragma once

#include "features/setup/presentation/setup_step_body.h"

class QLineEdit;

namespace nivora {

class Clock;
class NumberBox;
class SetupAmountCell;
class SetupController;
class ThemedLabel;
class ToggleSwitch;

// Step 7: how challans are numbered (with an example of this month's first), the day they fall
// due, the late fine and whether unpaid balances carry forward. Edits the wizard's settings;
// Next writes them.
class SetupChallanRulesStep : public SetupStepBody {
    Q_OBJECT

public:
    SetupChallanRulesStep(SetupController& controller, SetupTextControllers& texts, Clock& clock,
                          QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    QLineEdit* formatBox() const { return m_format; }
    ThemedLabel* example() const { return m_example; }
    NumberBox* dueDayBox() const { return m_dueDay; }
    ToggleSwitch* fineSwitch() const { return m_fine; }
    SetupAmountCell* fineBox() const { return m_fineAmount; }
    ToggleSwitch* arrearsSwitch() const { return m_arrears; }

private:
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    Clock& m_clock;
    QLineEdit* m_format;
    ThemedLabel* m_example;
    NumberBox* m_dueDay;
    ToggleSwitch* m_fine;
    QWidget* m_fineField;
    SetupAmountCell* m_fineAmount;
    ToggleSwitch* m_arrears;
};

}  // namespace nivora
