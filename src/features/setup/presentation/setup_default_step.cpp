#include "features/setup/presentation/setup_default_step.h"

#include "core/widgets/section_card.h"
#include "features/setup/domain/setup_steps.h"

#include <QVBoxLayout>

namespace nivora {

SetupDefaultStep::SetupDefaultStep(int step, QWidget* parent) : SetupStepBody(parent) {
    auto* card = new SectionCard(
        SetupSteps::title(step),
        QStringLiteral("The defaults for this step are kept. Press Next to go on; everything "
                       "here can be changed later from Settings."));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(card);
    column->addStretch(1);
}

}  // namespace nivora
