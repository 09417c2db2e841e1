#pragma once

#include "features/setup/presentation/setup_step_body.h"

#include <QList>

class QVBoxLayout;

namespace nivora {

class SectionCard;
class SetupAddFeeHeadCard;
class SetupController;
class SetupFeeHeadRow;

// Step 4: every fee head, charged or not, with how it is billed, its short code and the months
// of a seasonal charge; and the card that adds a head of the school's own.
class SetupFeeHeadStep : public SetupStepBody {
    Q_OBJECT

public:
    SetupFeeHeadStep(SetupController& controller, SetupTextControllers& texts,
                     QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    QList<SetupFeeHeadRow*> rows() const { return m_rows; }
    // The row of the head with that name, or null.
    SetupFeeHeadRow* rowNamed(const QString& name) const;
    SetupAddFeeHeadCard* addCard() const { return m_add; }

private:
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    SectionCard* m_card;
    QVBoxLayout* m_rowsLayout;
    QList<SetupFeeHeadRow*> m_rows;
    SetupAddFeeHeadCard* m_add;
};

}  // namespace nivora
