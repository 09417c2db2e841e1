/*
 * The session step: one SetupSessionCard per session in the state, followed by a card holding the
 * several-wings switch. follow() grows or shrinks the card list to the session count, passes each
 * card its form and sets the switch. Cards are built with their position as index, so cards are
 * added and removed only at the end of the list.
 */
#include "features/setup/presentation/setup_session_step.h"

#include "core/widgets/section_card.h"
#include "core/widgets/toggle_switch.h"
#include "features/setup/data/setup_controller.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/presentation/setup_session_card.h"

#include <QVBoxLayout>

namespace nivora {

SetupSessionStep::SetupSessionStep(SetupController& controller, SetupTextControllers& texts,
                                   QWidget* parent)
    : SetupStepBody(parent),
      m_controller(controller),
      m_texts(texts),
      m_cardsLayout(new QVBoxLayout),
      m_wings(new ToggleSwitch) {
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(12);
    m_wings->setLabels(QStringLiteral("Two sessions. Assign each class to one on the next step."),
                       QStringLiteral("One session for the whole school"));
    auto* wingsCard = new SectionCard(
        QStringLiteral("More than one wing?"),
        QStringLiteral("Only tick this if parts of your school run on different calendars. For "
                       "example, a Matric wing on April to March alongside a Cambridge wing on "
                       "August to July."));
    wingsCard->setChild(m_wings);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addLayout(m_cardsLayout);
    column->addWidget(wingsCard);
    column->addStretch(1);

    connect(m_wings, &ToggleSwitch::toggled, this, [this](bool on) {
        // Also emitted when the state is shown; only a flip by the user changes it.
        if (on != m_controller.state().multipleWings) {
            m_controller.setMultipleWings(on);
        }
    });
}

void SetupSessionStep::follow(const SetupState& state) {
    while (m_cards.size() < state.sessions.size()) {
        // The new card's index is the count before it is appended, which is its position in
        // state.sessions.
        auto* card = new SetupSessionCard(static_cast<int>(m_cards.size()), m_controller, m_texts);
        m_cardsLayout->addWidget(card);
        m_cards.append(card);
    }
    while (m_cards.size() > state.sessions.size()) {
        // The last card goes first, so the remaining cards keep indexes that match their sessions;
        // deleteLater() lets any signal still on its way out finish first.
        SetupSessionCard* gone = m_cards.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    for (int index = 0; index < m_cards.size(); ++index) {
        m_cards.at(index)->follow(state.sessions.at(index), state.multipleWings);
    }
    // setChecked() can emit toggled, and the handler above ignores it because the value already
    // matches the state.
    m_wings->setChecked(state.multipleWings);
}

}  // namespace nivora
