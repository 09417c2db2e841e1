#pragma once

#include "core/money.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QString>

namespace nivora {

class CoreProviders;
class FamilyProviders;
class FeeProviders;
class StudentProviders;

// The actions of a student's header, in the order it shows them.
enum class StudentAction { payment, refundAdvance, extraCharge, billAhead, edit, remove };

// One line of the profile: its label and the value shown beside it.
struct ProfileRow {
    QString label;
    QString value;

    bool operator==(const ProfileRow&) const = default;
};

// What the remove confirmation asks about one student.
struct RemoveQuestion {
    QString title;
    QString text;
    // A student on the roll is offered leaving the school instead.
    bool offersLeave = false;
};

// What the detail of one student shows and does, without widgets: the header's line and
// actions, the profile with the family line, the remove question and the delete. It reads the
// providers it names when asked; the detail watches the same providers and asks again when
// they change.
class StudentDetailModel {
public:
    StudentDetailModel(CoreProviders& core, StudentProviders& students, FeeProviders& fees,
                       FamilyProviders& families);

    // The student's class as "One - A", or "—" when it is not found.
    QString classLabel(const Student& student) const;
    // "s/o Raza Khan  ·  One - A  ·  GR 1001".
    QString subtitle(const Student& student) const;
    // What the student's ledger holds as advance; zero while it cannot be read.
    Money advanceHeld(qint64 studentId) const;
    // Payment, edit and remove always; refunding when an advance is held; an extra charge and
    // billing ahead only for a student on the roll.
    static QList<StudentAction> actions(const Student& student, Money advanceHeld);

    // The thirteen lines of the profile tab.
    QList<ProfileRow> profile(const Student& student) const;
    // "Not linked to a family", the family's name alone, or the name, ", with " and the other
    // members with their classes.
    QString familyLine(const Student& student) const;

    static RemoveQuestion removeQuestion(const Student& student);
    // Deletes a student who has no challans, then clears the selection and refreshes the
    // roster and the families. A refusal throws StudentWriteException with its sentence and
    // changes nothing.
    void remove(const Student& student);

private:
    CoreProviders& m_core;
    StudentProviders& m_students;
    FeeProviders& m_fees;
    FamilyProviders& m_families;
};

}  // namespace nivora
