#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/installment_plan_dialog_model.h"
#include "features/fees/domain/challan.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace nivora {

class AppScope;
class LineList;

// The instalments of one challan: the form that agrees a plan for what is still owed on it,
// with the schedule it would make, or the plan already agreed with what it has received, how
// far the family is behind, each instalment's status and "Cancel plan". It shows
// InstallmentPlanDialogModel and forwards every choice to it; it is accepted once a plan is
// agreed or cancelled and the fee providers refreshed.
class InstallmentPlanDialog : public ContentDialog {
    Q_OBJECT

public:
    InstallmentPlanDialog(InstallmentPlanDialogModel model, QWidget* parent = nullptr);

    const InstallmentPlanDialogModel& model() const { return m_model; }

private:
    QWidget* buildForm();
    QWidget* buildPlanView();
    QWidget* buildSettled();
    // Shows the schedule the form's choices make.
    void refreshSchedule();
    void setInputsEnabled(bool enabled) override;
    void agree();
    void cancelPlan();

    InstallmentPlanDialogModel m_model;
    QComboBox* m_count = nullptr;
    QDateEdit* m_firstDue = nullptr;
    QLineEdit* m_note = nullptr;
    LineList* m_schedule = nullptr;
};

// Agrees an instalment plan for the challan, or shows and cancels the one agreed; true when a
// plan was agreed or cancelled.
bool showInstallmentPlanDialog(QWidget* parent, AppScope& scope, const Challan& challan);

}  // namespace nivora
