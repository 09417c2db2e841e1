#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/domain/concession.h"
#include "features/students/data/end_discount_dialog_model.h"
#include "features/students/domain/student.h"

namespace nivora {

class ApprovalFields;
class AppScope;
class MonthBox;

// Ends one standing discount with a last month, with the approver's PIN. It shows
// EndDiscountDialogModel; it is accepted once the discount is ended and the fee providers
// refreshed.
class EndDiscountDialog : public ContentDialog {
    Q_OBJECT

public:
    EndDiscountDialog(AppScope& scope, Student student, Concession concession,
                      QWidget* parent = nullptr);

    EndDiscountDialogModel& model() { return m_model; }

private:
    void end();

    EndDiscountDialogModel m_model;
    MonthBox* m_month = nullptr;
    ApprovalFields* m_approval = nullptr;
};

// Opens the end-discount dialog over `parent`. True once the discount was ended; false when
// cancelled.
bool showEndDiscountDialog(QWidget* parent, AppScope& scope, const Concession& concession,
                           const Student& student);

}  // namespace nivora
