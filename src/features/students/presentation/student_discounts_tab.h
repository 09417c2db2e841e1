#pragma once

#include "features/students/data/student_discounts_model.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace nivora {

class AppScope;
class DeferredReload;
class DiscountCard;

// The "Discounts" tab of a student's detail: the student's standing discounts, those in force
// or yet to start first with "Change" and "End", then those that have ended, for the record;
// "Add discount" while the student is on the roll. It writes nothing itself: the discount
// dialogs do, and their refresh of the fee providers brings the new list here.
class StudentDiscountsTab : public QWidget {
    Q_OBJECT

public:
    StudentDiscountsTab(AppScope& scope, qint64 studentId, QWidget* parent = nullptr);

    const StudentDiscountsModel& model() const { return m_model; }
    // Null while the student cannot be given a new discount, or the list could not be read.
    QPushButton* addButton() const { return m_add; }
    QList<DiscountCard*> cards() const;

    // Reads the discounts again now and shows them.
    void reload();

private:
    QWidget* buildFailure(const QString& sentence);
    QWidget* buildEmpty();
    QWidget* buildList();
    QPushButton* addDiscountButton();
    DiscountCard* cardFor(const StudentDiscountsModel::Card& card);
    void addDiscount();
    void change(const Concession& concession);
    void end(const Concession& concession);

    AppScope& m_scope;
    StudentDiscountsModel m_model;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
    QPushButton* m_add = nullptr;
    DeferredReload* m_reload;
};

}  // namespace nivora
