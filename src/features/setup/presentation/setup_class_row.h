#pragma once

#include "features/setup/domain/class_form.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nivora {

class FlowLayout;
class SetupAddSectionControl;
class SetupController;
struct SetupState;
class SetupSectionChip;
class SetupTextControllers;
class ThemedLabel;

// One class on the classes step: whether the school offers it and its name; while offered,
// its sections as chips, the box that adds one and, with several wings, the session it
// belongs to; otherwise "not offered", and with several wings its session beside its name.
class SetupClassRow : public QWidget {
    Q_OBJECT

public:
    SetupClassRow(const QString& key, SetupController& controller, SetupTextControllers& texts,
                  QWidget* parent = nullptr);

    void follow(const ClassForm& form, const SetupState& state);

    const QString& key() const { return m_key; }
    QCheckBox* offeredBox() const { return m_offered; }
    QLineEdit* nameBox() const { return m_name; }
    // The session beside the name of a class not offered; hidden while the school runs one
    // wing.
    ThemedLabel* wingLabel() const { return m_wing; }
    SetupAddSectionControl* addSection() const { return m_addSection; }
    QComboBox* sessionBox() const { return m_session; }
    QList<SetupSectionChip*> chips() const { return m_chips; }
    bool showsNotOffered() const;

private:
    QString m_key;
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    QCheckBox* m_offered;
    QLineEdit* m_name;
    ThemedLabel* m_wing;
    ThemedLabel* m_notOffered;
    QWidget* m_line;
    FlowLayout* m_flow;
    QList<SetupSectionChip*> m_chips;
    QStringList m_shownSections;
    SetupAddSectionControl* m_addSection;
    QComboBox* m_session;
};

}  // namespace nivora
