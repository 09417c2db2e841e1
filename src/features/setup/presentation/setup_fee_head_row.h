#pragma once

#include "features/setup/domain/fee_head_form.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nivora {

class SetupController;
class SetupMonthPills;
class SetupTextControllers;
class ThemedLabel;

// One fee head on the fee heads step, on a line that wraps: ticked or not with its name, how
// it is billed, its short code, and for a ticked head either the note that tuition is the
// monthly fee or the months of a seasonal charge. The kind and code stay as they were while
// the head is unticked, and come back with it.
class SetupFeeHeadRow : public QWidget {
    Q_OBJECT

public:
    SetupFeeHeadRow(const QString& headName, SetupController& controller,
                    SetupTextControllers& texts, QWidget* parent = nullptr);

    void follow(const FeeHeadForm& head);

    const QString& headName() const { return m_name; }
    QCheckBox* chargedBox() const { return m_charged; }
    QComboBox* kindBox() const { return m_kind; }
    QLineEdit* codeBox() const { return m_code; }
    ThemedLabel* tuitionNote() const { return m_tuitionNote; }
    SetupMonthPills* months() const { return m_months; }

private:
    QString m_name;
    SetupController& m_controller;
    SetupTextControllers& m_texts;
    QCheckBox* m_charged;
    QComboBox* m_kind;
    QLineEdit* m_code;
    ThemedLabel* m_tuitionNote;
    SetupMonthPills* m_months;
};

}  // namespace nivora
