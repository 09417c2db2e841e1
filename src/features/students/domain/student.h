#pragma once

#include "features/students/domain/gender.h"
#include "features/students/domain/student_status.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace nivora {

// One row of the students table, as read by StudentRepository or built by the student form
// for saving. Immutable: a change is a new value built from fields().
class Student {
public:
    // The columns of the row, in table order; built with designated initialisers, e.g.
    // Student({.grNo = "12", .fullName = "Ali", ...}).
    struct Fields {
        std::optional<qint64> id{};  // absent for a student not saved yet
        QString grNo{};
        std::optional<QString> rollNo{};
        QString fullName{};
        QString fatherName{};
        std::optional<QString> fatherCnic{};
        std::optional<QString> bFormNo{};
        std::optional<QString> guardianPhone{};
        std::optional<Gender> gender{};
        std::optional<QDate> dob{};
        std::optional<QString> address{};
        qint64 classId = 0;
        QDate admissionDate{};
        StudentStatus status = StudentStatus::active;
        std::optional<QString> notes{};
        std::optional<QDate> leftOn{};
        std::optional<QString> leavingNote{};
        std::optional<qint64> familyId{};
        std::optional<qint64> siblingOrder{};

        bool operator==(const Fields&) const = default;
    };

    explicit Student(Fields fields) : m_fields(std::move(fields)) {}

    const Fields& fields() const { return m_fields; }

    const std::optional<qint64>& id() const { return m_fields.id; }
    const QString& grNo() const { return m_fields.grNo; }
    const std::optional<QString>& rollNo() const { return m_fields.rollNo; }
    const QString& fullName() const { return m_fields.fullName; }
    const QString& fatherName() const { return m_fields.fatherName; }
    const std::optional<QString>& fatherCnic() const { return m_fields.fatherCnic; }
    const std::optional<QString>& bFormNo() const { return m_fields.bFormNo; }
    const std::optional<QString>& guardianPhone() const { return m_fields.guardianPhone; }
    const std::optional<Gender>& gender() const { return m_fields.gender; }
    const std::optional<QDate>& dob() const { return m_fields.dob; }
    const std::optional<QString>& address() const { return m_fields.address; }
    qint64 classId() const { return m_fields.classId; }
    const QDate& admissionDate() const { return m_fields.admissionDate; }
    StudentStatus status() const { return m_fields.status; }
    const std::optional<QString>& notes() const { return m_fields.notes; }
    const std::optional<QDate>& leftOn() const { return m_fields.leftOn; }
    const std::optional<QString>& leavingNote() const { return m_fields.leavingNote; }
    const std::optional<qint64>& familyId() const { return m_fields.familyId; }
    const std::optional<qint64>& siblingOrder() const { return m_fields.siblingOrder; }

    // "Ali Raza s/o Raza Khan": how lists and receipts name a student.
    QString nameWithFather() const {
        return m_fields.fullName + QStringLiteral(" s/o ") + m_fields.fatherName;
    }

    bool operator==(const Student&) const = default;

private:
    Fields m_fields;
};

}  // namespace nivora
