#pragma once

#include "features/setup/presentation/setup_step_body.h"

#include <QList>

class QVBoxLayout;

namespace nivora {

class SetupController;
class SetupSessionCard;
class ToggleSwitch;

// Step 2: one card per session, and the switch for a school whose wings run on different
// calendars (one session per wing).
class SetupSessionStep : public SetupStepBody {
    Q_OBJECT

public:
    SetupSessionStep(SetupController& controller, SetupTextControllers& texts,
                     QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    int cardCount() const { return static_cast<int>(m_cards.size()); }
    SetupSessionCard* card(int index) const { return m_cards.at(index); }
    ToggleSwitch* wingsSwitch() const { return m_wings; }

private:
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    QVBoxLayout* m_cardsLayout;
    QList<SetupSessionCard*> m_cards;
    ToggleSwitch* m_wings;
};

}  // namespace nivora
