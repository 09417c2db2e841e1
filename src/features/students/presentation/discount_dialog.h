#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/domain/concession.h"
#include "features/students/data/discount_dialog_model.h"
#include "features/students/domain/student.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace nivora {

class AmountBox;
class ApprovalFields;
class AppScope;
class LabelledField;
class MonthBox;
class ThemedLabel;

// Gives a student a standing discount, or changes one of theirs: the kind and how much, the
// charges it comes off, its months, what it is for and the approver's PIN. It shows
// DiscountDialogModel and forwards every edit to it; it is accepted once the discount is saved
// and the fee providers refreshed.
class DiscountDialog : public ContentDialog {
    Q_OBJECT

public:
    DiscountDialog(AppScope& scope, Student student, std::optional<Concession> current = {},
                   QWidget* parent = nullptr);

    DiscountDialogModel& model() { return m_model; }

private:
    QWidget* buildBody(AppScope& scope);
    QWidget* buildValueRow();
    QWidget* buildHeads();
    QWidget* buildMonths();
    // Shows what follows the kind and the end month.
    void refresh();
    void setInputsEnabled(bool enabled) override;
    void save();

    DiscountDialogModel m_model;
    QComboBox* m_kind = nullptr;
    AmountBox* m_value = nullptr;
    LabelledField* m_valueField = nullptr;
    QList<QCheckBox*> m_heads;
    QCheckBox* m_extra = nullptr;
    ThemedLabel* m_fixedNote = nullptr;
    MonthBox* m_from = nullptr;
    QWidget* m_noEnd = nullptr;
    QWidget* m_endRow = nullptr;
    MonthBox* m_to = nullptr;
    QLineEdit* m_reason = nullptr;
    ApprovalFields* m_approval = nullptr;
};

// Opens the discount dialog over `parent`: a new discount for the student, or, given
// `current`, a change to it. True once saved; false when cancelled.
bool showDiscountDialog(QWidget* parent, AppScope& scope, const Student& student,
                        const std::optional<Concession>& current = std::nullopt);

}  // namespace nivora
