#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/payment_dialog_model.h"
#include "features/fees/domain/payment_child.h"

#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QScrollArea;

namespace nivora {

class LineList;

class AmountBox;
class AppScope;
class MoneyText;
class PaymentMethodBox;
class ThemedLabel;

// Where money is taken: the charges one student or the children of a family still owe, the
// amount received spread over the oldest first, any line changed or discounted, the summary of
// what the receipt will do, and "Record payment". It shows PaymentDialogModel and forwards
// every edit to it; it is accepted once the receipt is recorded and the fee providers
// refreshed, and receiptNo() then gives its number.
class PaymentDialog : public ContentDialog {
    Q_OBJECT

public:
    PaymentDialog(PaymentDialogModel model, QWidget* parent = nullptr);

    const PaymentDialogModel& model() const { return m_model; }
    const std::optional<QString>& receiptNo() const { return m_model.recordedReceipt(); }

private:
    // The widgets of one line, in the order of model().lines().
    struct Row {
        QWidget* widget;
        AmountBox* paying;
        AmountBox* discount;
    };

    QWidget* buildBody();
    QWidget* buildTopRow();
    QWidget* buildLines();
    QWidget* buildSummary();
    QWidget* buildReferenceRow();
    void rebuildRows();
    // Shows the model: the boxes the model changed, the summary and the problem line.
    void refresh();
    void record();

    PaymentDialogModel m_model;

    AmountBox* m_received = nullptr;
    QDateEdit* m_receivedOn = nullptr;
    PaymentMethodBox* m_method = nullptr;
    ThemedLabel* m_hint = nullptr;
    QWidget* m_lines = nullptr;
    QScrollArea* m_lineScroll = nullptr;
    LineList* m_rowList = nullptr;
    QList<Row> m_rows;
    ThemedLabel* m_problem = nullptr;
    MoneyText* m_totalDue = nullptr;
    QWidget* m_waivedRow = nullptr;
    MoneyText* m_waived = nullptr;
    MoneyText* m_allocated = nullptr;
    QWidget* m_advanceRow = nullptr;
    MoneyText* m_advance = nullptr;
    QWidget* m_heldForRow = nullptr;
    QComboBox* m_heldFor = nullptr;
    MoneyText* m_stillOutstanding = nullptr;
    QLineEdit* m_reference = nullptr;
    QLineEdit* m_receivedBy = nullptr;
};

// Takes a payment from one student; the receipt number once it is recorded, nothing when the
// dialog is cancelled.
std::optional<QString> showPaymentDialog(QWidget* parent, AppScope& scope, qint64 studentId,
                                         const QString& studentName);
// Takes one payment for the children of a family, in the family's order.
std::optional<QString> showFamilyPaymentDialog(QWidget* parent, AppScope& scope,
                                               const QList<PaymentChild>& children, qint64 familyId,
                                               const QString& familyName);

}  // namespace nivora
