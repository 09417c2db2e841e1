#pragma once

#include "core/widgets/section_card.h"

class QComboBox;
class QPushButton;

namespace nivora {

class SetupController;
class SetupSubmitBox;

// "Add your own": a fee head the preset list does not have, with how it is billed. The button
// or Enter adds the trimmed name (a name already listed, in any case, is ticked and given the
// chosen kind instead) and empties the box; the chosen kind stays for the next one.
class SetupAddFeeHeadCard : public SectionCard {
    Q_OBJECT

public:
    explicit SetupAddFeeHeadCard(SetupController& controller, QWidget* parent = nullptr);

    SetupSubmitBox* nameBox() const { return m_name; }
    QComboBox* kindBox() const { return m_kind; }
    QPushButton* addButton() const { return m_add; }

private:
    void add();

    SetupController& m_controller;
    SetupSubmitBox* m_name;
    QComboBox* m_kind;
    QPushButton* m_add;
};

}  // namespace nivora
