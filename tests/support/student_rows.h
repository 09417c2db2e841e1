#pragma once

#include "core/database/app_database.h"
#include "core/database/database.h"
#include "features/students/domain/student.h"
#include "support/temp_folder.h"

#include <QDate>
#include <QString>

namespace nivora::testing {

// A fresh database at the current schema with one session and the rows a student test
// needs, written with plain SQL so that student tests depend on no other repository.
class StudentRows {
public:
    StudentRows() : m_database(AppDatabase::openAt(m_folder.file(QStringLiteral("nivora.db")))) {
        m_database.execute(
            QStringLiteral("INSERT INTO sessions (name, start_date, end_date)"
                           " VALUES ('2025-26', '2025-04-01', '2026-03-31');"));
        m_sessionId = m_database.lastInsertRowId();
    }

    Database& database() { return m_database; }
    QString databasePath() const { return m_folder.file(QStringLiteral("nivora.db")); }
    qint64 sessionId() const { return m_sessionId; }

    qint64 addClass(const QString& name, const QString& section = QStringLiteral("A")) {
        m_database.execute(
            QStringLiteral("INSERT INTO classes (name, section, session_id) VALUES (?, ?, ?);"),
            name, section, m_sessionId);
        return m_database.lastInsertRowId();
    }

    // A challan for the student, enough for the database to refuse deleting them.
    void addChallan(qint64 studentId, int month = 4) {
        m_database.execute(
            QStringLiteral("INSERT INTO challans (challan_no, student_id, session_id, period_year,"
                           " period_month, issue_date, due_date) VALUES (?, ?, ?, 2025, ?,"
                           " '2025-04-01', '2025-04-10');"),
            QStringLiteral("CH-%1-%2").arg(studentId).arg(month), studentId, m_sessionId, month);
    }

    // A student of the class, active, admitted on 1 April 2025; change fields as needed.
    static Student::Fields student(qint64 classId, const QString& grNo, const QString& name) {
        return Student::Fields{.grNo = grNo,
                               .fullName = name,
                               .fatherName = QStringLiteral("Father of ") + name,
                               .classId = classId,
                               .admissionDate = QDate(2025, 4, 1)};
    }

private:
    TempFolder m_folder;
    Database m_database;
    qint64 m_sessionId = 0;
};

}  // namespace nivora::testing
