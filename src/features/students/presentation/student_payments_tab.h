#pragma once

#include "features/fees/domain/payment.h"
#include "features/fees/domain/receipt_ref.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace nivora {

class AppScope;
class DeferredReload;
class InfoBar;
template <typename T>
class DataGrid;

// The "Payments" tab of a student's detail: every payment taken for the student, newest first,
// with its receipt, date, entry time, amount, method, reference and who took it, and where a
// receipt is voided: "Void a receipt" to pick one, or a row's "Void". It follows the student's
// payments and receipts, which every fee write refreshes.
class StudentPaymentsTab : public QWidget {
    Q_OBJECT

public:
    StudentPaymentsTab(AppScope& scope, qint64 studentId, QString fullName,
                       QWidget* parent = nullptr);

    // The name the void dialog is titled with, after the student is edited.
    void setFullName(const QString& fullName) { m_fullName = fullName; }

    DataGrid<Payment>* grid() const { return m_grid; }
    QPushButton* voidButton() const { return m_voidButton; }

private:
    void reload();
    void voidReceipt(const std::optional<ReceiptRef>& receipt);

    AppScope& m_scope;
    qint64 m_studentId;
    QString m_fullName;
    DeferredReload* m_reload;
    QPushButton* m_voidButton = nullptr;
    InfoBar* m_loadError = nullptr;
    DataGrid<Payment>* m_grid = nullptr;
};

}  // namespace nivora
