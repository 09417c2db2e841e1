#pragma once

#include "core/widgets/content_dialog.h"
#include "features/fees/data/void_receipt_model.h"
#include "features/fees/domain/receipt_ref.h"

#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace nivora {

class AppScope;
class InfoBar;
enum class InfoBarSeverity;

// Undoes a receipt recorded by mistake: one of the student's receipts, what voiding it undoes
// (and whose part of a family receipt goes with it), the reason, who approves and their PIN.
// It shows VoidReceiptModel and follows the student's receipts and the people who can
// approve as they change; it is accepted once the receipt is voided, leaving a passing notice
// on the window below. Enter in the PIN box presses "Void receipt" through the dialog's
// default button, and so does nothing while that button is disabled.
class VoidReceiptDialog : public ContentDialog {
    Q_OBJECT

public:
    VoidReceiptDialog(AppScope& scope, qint64 studentId, const QString& studentName,
                      std::optional<ReceiptRef> receipt, QWidget* parent = nullptr);

    const VoidReceiptModel& model() const { return m_model; }
    QComboBox* receiptBox() const { return m_receiptBox; }
    QPlainTextEdit* reasonBox() const { return m_reason; }
    QComboBox* approverBox() const { return m_approverBox; }
    QLineEdit* pinBox() const { return m_pinBox; }
    InfoBar* nobodyBar() const { return m_nobody; }
    InfoBar* familyBar() const { return m_family; }
    InfoBar* archivedBar() const { return m_archived; }
    // The card of what voiding undoes; null while no receipt is shown.
    QWidget* undoesCard() const { return m_card; }

private:
    QWidget* buildBody();
    QWidget* buildApprovalRow();
    // Shows the receipts, the card for the one shown, and who can approve, as they are now.
    void refresh();
    void showCard();
    // What voiding the receipt undoes, under the card's dated lines.
    static void addUndoLines(QVBoxLayout& column, const ReceiptSummary& receipt);
    // A bar under the card, shown at once.
    InfoBar* addBar(InfoBarSeverity severity, const QString& title, const QString& text,
                    const QString& name);
    void voidReceipt();

    VoidReceiptModel m_model;
    bool m_filling = false;
    std::optional<ReceiptRef> m_cardFor;
    InfoBar* m_nobody = nullptr;
    QComboBox* m_receiptBox = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    QWidget* m_card = nullptr;
    InfoBar* m_family = nullptr;
    InfoBar* m_archived = nullptr;
    QPlainTextEdit* m_reason = nullptr;
    QComboBox* m_approverBox = nullptr;
    QLineEdit* m_pinBox = nullptr;
    QList<Approver> m_people;
};

// True once the receipt is voided; false when the dialog was left without voiding one. With
// no receipt given, the user picks one of the student's receipts in the dialog.
bool showVoidReceiptDialog(QWidget* parent, AppScope& scope, qint64 studentId,
                           const QString& studentName,
                           const std::optional<ReceiptRef>& receipt = std::nullopt);

}  // namespace nivora
