#pragma once

#include "features/setup/presentation/setup_step_body.h"

#include <QList>

class QGridLayout;

namespace nivora {

class ThemedLabel;

// Step 9: what the wizard is about to finish with, from its own state: the school, sessions,
// classes, fee heads and challan rules; then what to do next. "Finish setup" is the footer's.
class SetupFinishStep : public SetupStepBody {
    Q_OBJECT

public:
    explicit SetupFinishStep(QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    // The eight rows as "label: value".
    QStringList rows() const;

private:
    QList<ThemedLabel*> m_labels;
    QList<ThemedLabel*> m_values;
};

}  // namespace nivora
