#pragma once

#include "core/widgets/section_card.h"

class QPushButton;

namespace nivora {

class SetupController;
class SetupSubmitBox;

// "Add a class": a class the preset list does not have. The button or Enter adds the trimmed
// name (a name already listed, in any case, is not added twice) and empties the box.
class SetupAddClassCard : public SectionCard {
    Q_OBJECT

public:
    explicit SetupAddClassCard(SetupController& controller, QWidget* parent = nullptr);

    SetupSubmitBox* nameBox() const { return m_name; }
    QPushButton* addButton() const { return m_add; }

private:
    void add();

    SetupController& m_controller;
    SetupSubmitBox* m_name;
    QPushButton* m_add;
};

}  // namespace nivora
