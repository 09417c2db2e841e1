#pragma once

#include "features/setup/presentation/setup_step_body.h"

#include <QList>
#include <QStringList>

class QVBoxLayout;

namespace nivora {

class SectionCard;
class SetupAddClassCard;
class SetupClassRow;
class SetupController;

// Step 3: every class, offered or not, with its sections, and the card that adds a class.
class SetupClassStep : public SetupStepBody {
    Q_OBJECT

public:
    SetupClassStep(SetupController& controller, SetupTextControllers& texts,
                   QWidget* parent = nullptr);

    void follow(const SetupState& state) override;

    SectionCard* classesCard() const { return m_card; }
    QList<SetupClassRow*> rows() const { return m_rows; }
    // The row of the class with that name now, or null.
    SetupClassRow* rowNamed(const QString& name) const;
    // The row of the class with that key, or null: with two wings, two rows may share a name.
    SetupClassRow* rowWithKey(const QString& key) const;
    SetupAddClassCard* addClassCard() const { return m_addClass; }

private:
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    SectionCard* m_card;
    QVBoxLayout* m_rowsLayout;
    QList<SetupClassRow*> m_rows;
    SetupAddClassCard* m_addClass;
};

}  // namespace nivora
