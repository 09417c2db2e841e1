#pragma once

#include "features/students/domain/student.h"

#include <QMap>
#include <QScrollArea>

class QLabel;

namespace nivora {

class AppScope;
class DeferredReload;
class StudentDetailModel;

// The "Profile" tab of a student's detail: thirteen lines of what the office knows about the
// student, each value selectable for copying, the family line with the brothers and sisters.
// It follows the classes and the family records, and the detail hands it the student's new row.
class StudentProfileTab : public QScrollArea {
    Q_OBJECT

public:
    StudentProfileTab(AppScope& scope, StudentDetailModel& model, Student student,
                      QWidget* parent = nullptr);

    void setStudent(Student student);
    // The value shown beside a label, for tests.
    QString valueOf(const QString& label) const;

private:
    void showRows();

    StudentDetailModel& m_model;
    Student m_student;
    DeferredReload* m_reload;
    QMap<QString, QLabel*> m_values;
};

}  // namespace nivora
