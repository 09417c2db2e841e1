#pragma once

#include "core/academics/school_class.h"
#include "features/students/domain/student.h"

#include <QMap>
#include <QString>

namespace nivora {

// The texts the students pages write the same way in several places: counted nouns, a
// student's status with the day they left, and the class a student is in.
class StudentTexts {
public:
    StudentTexts() = delete;

    // "1 student", "2 students", "0 students".
    static QString count(qsizetype number, const QString& singular, const QString& plural);
    // The status's label, and the leaving date when there is one: "Left 05/03/2025".
    static QString status(const Student& student);
    // "Class 5 - A"; "—" for a class that is not in the list.
    static QString classLabel(const QMap<qint64, SchoolClass>& classesById, qint64 classId);
};

}  // namespace nivora
