/*
 * The wizard's side rail: a fixed-width column with a heading and one clickable item per step.
 * Clicking an item emits stepChosen() with its step. follow() marks steps before the given one as
 * done, that step as current and later ones as still to come; for example, follow(3) marks steps 0
 * to 2 as done and 3 as current.
 */
#include "features/setup/presentation/setup_step_rail.h"

#include "core/widgets/themed_label.h"
#include "features/setup/domain/setup_state.h"
#include "features/setup/domain/setup_steps.h"
#include "features/setup/presentation/setup_rail_item.h"

#include <QVBoxLayout>

namespace nivora {

SetupStepRail::SetupStepRail(QWidget* parent) : QWidget(parent) {
    setFixedWidth(railWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 16);
    column->setSpacing(2);
    auto* heading = new ThemedLabel(QStringLiteral("School Setup"), TextStyle::subtitle);
    column->addWidget(heading);
    column->addSpacing(14);
    for (int step = 0; step < SetupState::stepCount; ++step) {
        auto* item = new SetupRailItem(step, SetupSteps::title(step));
        // The step is captured by value, so each item reports its own index.
        connect(item, &SetupRailItem::clicked, this, [this, step] { Q_EMIT stepChosen(step); });
        column->addWidget(item);
        m_items.append(item);
    }
    column->addStretch(1);
}

void SetupStepRail::follow(int step) {
    for (int index = 0; index < m_items.size(); ++index) {
        using Progress = SetupRailItem::Progress;
        m_items.at(index)->setProgress(index < step    ? Progress::done
                                       : index == step ? Progress::current
                                                       : Progress::toCome);
    }
}

}  // namespace nivora
