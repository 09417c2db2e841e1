#pragma once

#include "features/fees/domain/payment.h"

#include <QWidget>

namespace nivora {

class AppScope;
class DeferredReload;
class InfoBar;
template <typename T>
class DataGrid;

// The "Payments" tab of a student's detail: every payment taken for the student, newest first,
// with its receipt, date, entry time, amount, method, reference and who took it. It follows the
// student's payments, which every fee write refreshes.
class StudentPaymentsTab : public QWidget {
    Q_OBJECT

public:
    StudentPaymentsTab(AppScope& scope, qint64 studentId, QWidget* parent = nullptr);

    DataGrid<Payment>* grid() const { return m_grid; }

private:
    void reload();

    AppScope& m_scope;
    qint64 m_studentId;
    DeferredReload* m_reload;
    InfoBar* m_loadError = nullptr;
    DataGrid<Payment>* m_grid = nullptr;
};

}  // namespace nivora
