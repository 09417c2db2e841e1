#pragma once

#include "core/widgets/section_card.h"
#include "features/families/data/sibling_rule_form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace nivora {

class AmountBox;
class FamilyProviders;
class FlowLayout;
class InfoBar;

// The settings card of the school's sibling discount rule: one line per place of a family's
// order (the last covers every child after it), each a percentage or a fixed amount a month,
// and the fee heads the discount comes off. "Save sibling discounts" stores the rule and marks
// for review the families it gives something different; no bill changes until a family's
// discounts are set again. It shows SiblingRuleForm and forwards every edit to it; what was
// typed stays through every save and every refresh of the rule.
class SiblingRuleCard : public SectionCard {
    Q_OBJECT

public:
    explicit SiblingRuleCard(FamilyProviders& families, QWidget* parent = nullptr);

    const SiblingRuleForm& form() const { return m_form; }
    // The widgets of each place, in order.
    const QList<QComboBox*>& kindBoxes() const { return m_kinds; }
    const QList<AmountBox*>& amountBoxes() const { return m_amounts; }
    // The box of each active fee head, in the fee head list's order.
    const QList<QCheckBox*>& headBoxes() const { return m_heads; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* saveButton() const { return m_save; }
    // The outcome of the last save, until it is closed.
    InfoBar* messageBar() const { return m_message; }
    // The rule or the fee heads that could not be read.
    InfoBar* loadFailureBar() const { return m_loadFailure; }

    void save();

private:
    void reload();
    void showPlaces();
    void showHeads();
    void setBusy(bool busy);

    SiblingRuleForm m_form;
    bool m_busy = false;
    InfoBar* m_message;
    InfoBar* m_loadFailure;
    QWidget* m_editor;
    QVBoxLayout* m_places;
    FlowLayout* m_headFlow;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_save;
    QList<QWidget*> m_placeLines;
    QList<QComboBox*> m_kinds;
    QList<AmountBox*> m_amounts;
    QList<QCheckBox*> m_heads;
};

}  // namespace nivora
