#pragma once

#include "core/widgets/card_frame.h"
#include "features/students/data/student_discounts_model.h"

class QPushButton;

namespace nivora {

class StatusPill;

// One standing discount on the discounts tab: what it is and its state, what it comes off,
// and its months, reason and approver; a current one also offers "Change" and "End".
class DiscountCard : public CardFrame {
    Q_OBJECT

public:
    explicit DiscountCard(const StudentDiscountsModel::Card& card, QWidget* parent = nullptr);

    const StudentDiscountsModel::Card& card() const { return m_card; }
    StatusPill* statePill() const { return m_state; }
    // Null on a card that offers no commands.
    QPushButton* changeButton() const { return m_change; }
    QPushButton* endButton() const { return m_end; }

Q_SIGNALS:
    void changeClicked();
    void endClicked();

private:
    StudentDiscountsModel::Card m_card;
    StatusPill* m_state;
    QPushButton* m_change = nullptr;
    QPushButton* m_end = nullptr;
};

}  // namespace nivora
