#pragma once

#include "core/academics/class_choices.h"
#include "features/families/domain/sibling_match.h"
#include "features/students/domain/gender.h"
#include "features/students/domain/student.h"
#include "features/students/domain/student_status.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace nivora {

class CoreProviders;
class FamilyProviders;
class StudentProviders;

// What a saved form leaves behind: the student's id, and, when the student was saved but could
// not be put into the sibling's family, the sentence that says so.
struct StudentFormOutcome {
    qint64 studentId = 0;
    std::optional<QString> familyProblem{};
};

// What the admission and edit form holds and does, without widgets: the student's fields, the
// GR and roll numbers it proposes for a new student, the brothers and sisters it finds by the
// father's CNIC and the guardian phone, the checks, the save and the family link after it. The
// dialog shows the fields and forwards every edit here; nothing is written before save().
class StudentForm {
public:
    // The text boxes, in the order the form shows them.
    enum class Box {
        grNo,
        rollNo,
        fullName,
        fatherName,
        fatherCnic,
        bFormNo,
        phone,
        address,
        notes
    };

    // Without `student` it admits a new student into `initialClassId` (when given and among the
    // choices); with one it edits that student in their own class.
    StudentForm(CoreProviders& core, StudentProviders& students, FamilyProviders& families,
                std::optional<Student> student = std::nullopt,
                std::optional<qint64> initialClassId = std::nullopt);

    bool isEditing() const { return m_student.has_value(); }
    // "New student", or "Edit " and the student's name.
    QString title() const;
    // "Add student" or "Save changes".
    QString saveLabel() const;
    // The classes a student may be put in, in the class list's order: those of every session
    // not archived, and the edited student's own class whatever its session; empty when the
    // classes cannot be read.
    const QList<ClassChoice>& classChoices() const { return m_classChoices; }
    // Active and Inactive, and an edited student's own status when it takes them off the roll.
    QList<StudentStatus> statusChoices() const;

    // What runs as the form opens: a new student's GR number and the roll number of the class,
    // then the first look for brothers and sisters.
    void open();

    const QString& text(Box box) const { return m_texts.at(static_cast<size_t>(box)); }
    // The user changed a box: the first change of the GR or the roll number ends that number's
    // suggestions for good; a change of the father's CNIC or the phone looks for siblings again.
    void edit(Box box, const QString& text);

    // Always one of classChoices(), or nothing: a class the box cannot show (the roster's filter
    // on an archived session's class, say) is never kept, so the save asks for one instead of
    // writing a class the user did not see.
    const std::optional<qint64>& classId() const { return m_classId; }
    // Proposes the roll number of the class for a new student whose roll number is not typed.
    // A class not among the choices leaves no class chosen.
    void chooseClass(qint64 classId);

    std::optional<Gender> gender;
    // Nothing until a date of birth is picked.
    std::optional<QDate> dob;
    QDate admission;
    StudentStatus status = StudentStatus::active;
    // Whether the student is put into the first match's family when saved.
    bool linkSibling = false;

    // The students on the roll who may be brothers or sisters, the father's CNIC matches first.
    const QList<SiblingMatch>& matches() const { return m_matches; }
    // "Same father's CNIC as Ali Raza (One - A) and 1 more."; empty without matches.
    QString siblingSentence() const;
    // "Make them a family when saved", or "Add to Ahmed family when saved".
    QString linkLabel() const;

    // The message under each box whose check fails.
    QMap<Box, QString> messages() const;

    // Saves the student (the boxes' checks must pass first), puts them into the first match's
    // family when asked, and refreshes the roster and the families. A refused or failed save
    // throws with its sentence and writes nothing: StudentWriteException "Choose a class for
    // this student." or the repository's. A failed family link does not undo the saved student:
    // the outcome says what went wrong.
    StudentFormOutcome save();

private:
    QString& box(Box which) { return m_texts.at(static_cast<size_t>(which)); }
    // The class when it is among the choices, else nothing.
    std::optional<qint64> offered(std::optional<qint64> classId) const;
    void suggestGrNo();
    void suggestRollNo();
    void searchSiblings();
    void linkToSibling(qint64 studentId);
    Student request() const;

    StudentProviders& m_students;
    FamilyProviders& m_families;
    std::optional<Student> m_student;
    QList<SchoolClass> m_classes;
    QList<ClassChoice> m_classChoices;
    std::array<QString, 9> m_texts{};
    std::optional<qint64> m_classId;
    bool m_grTouched = false;
    bool m_rollTouched = false;
    std::optional<QString> m_lastGrSuggestion;
    std::optional<QString> m_lastRollSuggestion;
    // A student already in a family is never offered another.
    bool m_searchesSiblings = false;
    QList<SiblingMatch> m_matches;
    QString m_lastMatchKey;
};

}  // namespace nivora
