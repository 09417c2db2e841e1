#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/extra_charge_dialog_model.h"
#include "features/students/domain/student.h"

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;

namespace nivora {

class AmountBox;
class AppScope;
class LabelledField;
class ThemedLabel;

// Puts a one-off charge (books, a uniform, a trip, a breakage) on the student's challan for a
// chosen month of their session, billing that month first when it has none: what the charge
// is for, quick words for the usual ones, the amount, the month, where it will go, and why
// and by whom. It shows ExtraChargeDialogModel and forwards every edit to it; it is accepted
// once the charge is on a challan and the fee providers refreshed.
class ExtraChargeDialog : public ContentDialog {
    Q_OBJECT

public:
    ExtraChargeDialog(ExtraChargeDialogModel model, QWidget* parent = nullptr);

    const ExtraChargeDialogModel& model() const { return m_model; }

private:
    QWidget* buildBody();
    QWidget* buildPresets();
    QWidget* buildAmountRow();
    QWidget* buildDestination();
    QWidget* buildNoteRow();
    // Shows what the model now says: whether the charge can be added, the amount's problem and
    // where the charge goes.
    void refresh();
    void chooseMonth(int index);
    void save();

    ExtraChargeDialogModel m_model;
    QLineEdit* m_description = nullptr;
    AmountBox* m_amount = nullptr;
    LabelledField* m_amountField = nullptr;
    QComboBox* m_month = nullptr;
    ThemedLabel* m_destination = nullptr;
    QLineEdit* m_reason = nullptr;
    QLineEdit* m_addedBy = nullptr;
};

// Adds a one-off charge for the student; the number of the challan it went on, nothing when
// the dialog is cancelled.
std::optional<QString> showExtraChargeDialog(QWidget* parent, AppScope& scope,
                                             const Student& student);

}  // namespace nivora
