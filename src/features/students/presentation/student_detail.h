#pragma once

#include "core/widgets/info_bar.h"
#include "features/students/data/student_detail_model.h"
#include "features/students/domain/student.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace nivora {

class AppScope;
class DeferredReload;
struct FeeActionNotice;
class FlowLayout;
class StatusPill;
class StudentLedgerTab;
class StudentPaymentsTab;
class StudentProfileTab;
class TabView;
class ThemedLabel;

// Where the office works on one student: the name and class line, the status pill and the
// actions (take a payment, refund an advance, add an extra charge, bill months ahead, edit,
// remove or leave the school), the results of those actions, and the tabs of the profile, the
// fee ledger, the payments and the discounts. The Students page makes one per selected student
// and hands it the student's new row after an edit, so the chosen tab stays.
class StudentDetail : public QWidget {
    Q_OBJECT

public:
    StudentDetail(AppScope& scope, Student student, QWidget* parent = nullptr);

    qint64 studentId() const { return m_student.id().value_or(0); }
    const Student& student() const { return m_student; }
    void setStudent(Student student);

    TabView* tabs() const { return m_tabs; }

private:
    void buildHeader(QWidget* header);
    // The bar in `bar`, made and placed the first time it is needed.
    InfoBar* closableBar(InfoBar*& bar, const QString& name);
    void showHeader();
    void showActions();
    QPushButton* actionButton(StudentAction action);
    // Results of the actions, closed by the user.
    void showNotice(InfoBarSeverity severity, const QString& title, const QString& text);
    void takePayment();
    void refundAdvance();
    void extraCharge();
    void billAhead();
    void showFeeNotice(const FeeActionNotice& notice);
    void edit();
    void confirmRemove();

    AppScope& m_scope;
    StudentDetailModel m_model;
    Student m_student;
    QVBoxLayout* m_bars;
    DeferredReload* m_reload;

    ThemedLabel* m_name = nullptr;
    ThemedLabel* m_subtitle = nullptr;
    StatusPill* m_status = nullptr;
    QWidget* m_actions = nullptr;
    FlowLayout* m_actionsFlow = nullptr;
    QList<StudentAction> m_shownActions;
    InfoBar* m_removeError = nullptr;
    InfoBar* m_notice = nullptr;
    TabView* m_tabs = nullptr;
    StudentProfileTab* m_profile = nullptr;
    StudentLedgerTab* m_ledger = nullptr;
    StudentPaymentsTab* m_payments = nullptr;
};

}  // namespace nivora
