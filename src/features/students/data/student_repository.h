#pragma once

#include "features/students/domain/birthday.h"
#include "features/students/domain/student.h"
#include "features/students/domain/student_filters.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class Database;
class Statement;

// Reads and writes the students table over the one open connection. Writes that fail for
// the user throw StudentWriteException; reads pass database errors on unchanged.
class StudentRepository {
public:
    explicit StudentRepository(Database& database) : m_database(database) {}

    // A Student from the current row of any query over students that selects its columns by
    // name; every reader of student rows builds its students here.
    static Student fromRow(const Statement& row);

    // The roster: students matching every part of the filter, those without a roll number
    // first, then by the leading number of the roll number, then by name.
    QList<Student> list(const StudentFilters& filters) const;
    std::optional<Student> byId(qint64 id) const;

    // Inserts a student without an id (returning the new id) or updates the row with its id.
    // The leaving fields, the family link and the sibling order are never written here, except
    // that a student brought back onto the roll loses the leaving date and note.
    qint64 save(const Student& student);

    // Deletes a student without fee challans; the rows that belong to the student go too.
    void remove(qint64 id);

    // Moves the active students of one class into another, clearing their roll numbers;
    // returns how many moved.
    int promote(qint64 fromClassId, qint64 toClassId);

    // The number of active students in a class.
    int countIn(qint64 classId) const;

    // One more than the largest GR number that begins with a digit ("1" when there is none);
    // "12A" counts as 12.
    QString suggestGrNo() const;
    // The same over the roll numbers of one class.
    QString suggestRollNo(qint64 classId) const;

    // Birthdays of the active students with a date of birth, from `first` to `last`.
    QList<Birthday> birthdays(const QDate& first, const QDate& last) const;

private:
    QString explainRefusedSave(const Student& student, const QString& databaseMessage) const;

    Database& m_database;
};

}  // namespace nivora
