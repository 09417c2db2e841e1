#pragma once

#include "core/security/approval_controller.h"
#include "core/widgets/content_dialog.h"
#include "features/families/data/sibling_discount_form.h"

#include <QList>

class QComboBox;
class QLineEdit;

namespace nivora {

class AmountBox;
class AppScope;
class ApprovalFields;
class MonthBox;
class ThemedLabel;

// Sets one family's sibling discounts: a line per active child, in the family's order, with
// what the child holds now, what the school's rule gives the place and what to give, from a
// chosen month, with an approver's PIN. It shows SiblingDiscountForm and forwards every edit
// to it; it is accepted once the discounts are written and the family and fee providers
// refreshed. Enter, in the PIN box too, saves only when "Save sibling discounts" could be
// pressed.
class SiblingDiscountDialog : public ContentDialog {
    Q_OBJECT

public:
    SiblingDiscountDialog(AppScope& scope, qint64 familyId, QWidget* parent = nullptr);

    const SiblingDiscountForm& form() const { return m_form; }
    // The kind and amount boxes of each line, in order.
    const QList<QComboBox*>& kindBoxes() const { return m_kinds; }
    const QList<AmountBox*>& amountBoxes() const { return m_amounts; }
    MonthBox* monthBox() const { return m_month; }
    QLineEdit* noteBox() const { return m_note; }
    ApprovalFields* approvalFields() const { return m_approvalFields; }
    ThemedLabel* startCaption() const { return m_caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(AppScope& scope);
    QWidget* buildLines();
    void save();

    SiblingDiscountForm m_form;
    ApprovalController m_approval;
    QList<QComboBox*> m_kinds;
    QList<AmountBox*> m_amounts;
    MonthBox* m_month = nullptr;
    QLineEdit* m_note = nullptr;
    ThemedLabel* m_caption = nullptr;
    ApprovalFields* m_approvalFields = nullptr;
};

// Opens the dialog over `parent` for the family; true once its discounts were saved.
bool showSiblingDiscountDialog(QWidget* parent, AppScope& scope, qint64 familyId);

}  // namespace nivora
