#pragma once

#include "core/widgets/section_card.h"
#include "features/setup/domain/session_form.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace nivora {

class NumberBox;
class SetupController;
class SetupTextControllers;
class ThemedLabel;

// One session on the academic session step: its name, its wing when the school has several,
// the month and year it starts, and how many months its intake is billed for.
class SetupSessionCard : public SectionCard {
    Q_OBJECT

public:
    SetupSessionCard(int index, SetupController& controller, SetupTextControllers& texts,
                     QWidget* parent = nullptr);

    void follow(const SessionForm& form, bool multipleWings);

    QLineEdit* nameBox() const { return m_name; }
    QComboBox* wingBox() const { return m_wing; }
    QComboBox* monthBox() const { return m_month; }
    NumberBox* yearBox() const { return m_year; }
    QString note() const;

    // The wings a session can be given.
    static QStringList wings();

private:
    void update(const SessionForm::Changes& changes);

    int m_index;
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    QLineEdit* m_name;
    QGridLayout* m_grid;
    QWidget* m_nameField;
    QWidget* m_wingField;
    QComboBox* m_wing;
    QComboBox* m_month;
    NumberBox* m_year;
    ThemedLabel* m_note;
};

}  // namespace nivora
