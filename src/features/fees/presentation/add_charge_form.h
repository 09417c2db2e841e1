#pragma once

#include "core/academics/fee_head.h"
#include "core/widgets/shaded_panel.h"
#include "features/fees/data/charges_dialog_model.h"

#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace nivora {

class AmountBox;

// The charges dialog's inline form for a new charge: what it is for and its amount, the fee
// head it bills (which decides the standing discounts it takes), why and who entered it.
// "Add", or Enter in any of its boxes, asks for it through addClicked() once; "Cancel" closes
// it through cancelClicked(). It keeps what was typed until it is closed.
class AddChargeForm : public ShadedPanel {
    Q_OBJECT

public:
    AddChargeForm(const QList<FeeHead>& feeHeads, QWidget* parent = nullptr);

    ChargesDialogModel::NewChargeForm form() const;
    // While a write runs nothing here starts another.
    void setBusy(bool busy);

    QLineEdit* descriptionBox() const { return m_description; }
    AmountBox* amountBox() const { return m_amount; }
    QComboBox* feeHeadBox() const { return m_feeHead; }
    QLineEdit* reasonBox() const { return m_reason; }
    QLineEdit* enteredByBox() const { return m_enteredBy; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void addClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_description;
    AmountBox* m_amount;
    QComboBox* m_feeHead;
    QLineEdit* m_reason;
    QLineEdit* m_enteredBy;
    QPushButton* m_cancel;
    QPushButton* m_add;
    bool m_busy = false;
};

}  // namespace nivora
