/*
 * Holds the state of the add and edit student dialog and turns it into a saved student. The
 * constructor loads classes and class choices and, when editing, copies the student's fields into
 * the boxes. open then proposes GR and roll numbers for a new student and runs the sibling search.
 * edit and chooseClass keep the proposals and the sibling search in step as the user types, and
 * messages checks the boxes. save writes the student, links them to the first sibling match when
 * linkSibling is set, and invalidates the roster.
 */
#include "features/students/data/student_form.h"

#include "core/core_providers.h"
#include "core/database/archive_service.h"
#include "core/utils/app_exception.h"
#include "core/validate.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/match_key.h"
#include "features/students/data/student_providers.h"
#include "features/students/domain/student_write_exception.h"

#include <exception>

namespace nivora {

namespace {

// A trimmed text, or nothing for a blank one.
std::optional<QString> optionalText(const QString& text) {
    // Trimmed before the test, so a box holding only spaces counts as empty.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

}  // namespace

StudentForm::StudentForm(CoreProviders& core, StudentProviders& students, FamilyProviders& families,
                         std::optional<Student> student, std::optional<qint64> initialClassId)
    : admission(core.clock().today()),
      m_students(students),
      m_families(families),
      m_student(std::move(student)),
      m_classId(initialClassId) {
    // If any read here throws, the class choices stay empty and offered then drops every class,
    // including the one passed in.
    try {
        m_classes = core.classListProvider.read();
        const QList<Session> sessions = core.sessionListProvider.read();
        m_classChoices = ClassChoices::billable(
            m_classes, sessions, core.archiveServiceProvider.read()->archivedAmong(sessions),
            m_student ? std::optional<qint64>(m_student->classId()) : std::nullopt);
    } catch (const std::exception&) {
        // No classes to offer: the save then asks for one, which is what the user can act on.
    }
    if (!m_student) {
        // A new student keeps the initial class only if it is offered; the boxes stay empty for
        // open to fill.
        m_classId = offered(m_classId);
        return;
    }
    // Absent optional fields become empty boxes; request turns blank boxes back into none for
    // every optional field except the roll number.
    const Student::Fields& fields = m_student->fields();
    box(Box::grNo) = fields.grNo;
    box(Box::rollNo) = fields.rollNo.value_or(QString());
    box(Box::fullName) = fields.fullName;
    box(Box::fatherName) = fields.fatherName;
    box(Box::fatherCnic) = fields.fatherCnic.value_or(QString());
    box(Box::bFormNo) = fields.bFormNo.value_or(QString());
    box(Box::phone) = fields.guardianPhone.value_or(QString());
    box(Box::address) = fields.address.value_or(QString());
    box(Box::notes) = fields.notes.value_or(QString());
    // A class no longer offered is cleared, so save asks for a class again.
    m_classId = offered(fields.classId);
    gender = fields.gender;
    dob = fields.dob;
    admission = fields.admissionDate;
    status = fields.status;
}

QString StudentForm::title() const {
    return m_student ? QStringLiteral("Edit ") + m_student->fullName()
                     : QStringLiteral("New student");
}

QString StudentForm::saveLabel() const {
    return m_student ? QStringLiteral("Save changes") : QStringLiteral("Add student");
}

QList<StudentStatus> StudentForm::statusChoices() const {
    QList<StudentStatus> choices{StudentStatus::active, StudentStatus::inactive};
    // A student off the roll keeps their current status among the choices so it can stay selected.
    if (m_student && !m_student->status().isOnRoll()) {
        choices.append(m_student->status());
    }
    return choices;
}

void StudentForm::open() {
    if (!m_student) {
        suggestGrNo();
        suggestRollNo();
    }
    // An edited student already in a family gets no sibling search; a new student always does.
    m_searchesSiblings = !m_student || !m_student->familyId();
    searchSiblings();
}

void StudentForm::edit(Box which, const QString& text) {
    box(which) = text;
    // Typing in a number box marks it as the user's, so later proposals leave it alone. Only the
    // CNIC and phone boxes feed the sibling search.
    if (which == Box::grNo) {
        m_grTouched = true;
    } else if (which == Box::rollNo) {
        m_rollTouched = true;
    } else if (which == Box::fatherCnic || which == Box::phone) {
        searchSiblings();
    }
}

void StudentForm::chooseClass(qint64 classId) {
    m_classId = offered(classId);
    // A new class brings a new roll number proposal unless the user typed one.
    suggestRollNo();
}

std::optional<qint64> StudentForm::offered(std::optional<qint64> classId) const {
    return ClassChoices::contains(m_classChoices, classId) ? classId : std::nullopt;
}

void StudentForm::suggestGrNo() {
    // Proposes only while the box is empty or still holds the last proposal. After proposing 1001,
    // a box reading 1001 may be refilled, but one reading 1005 is kept.
    if (m_grTouched ||
        (!text(Box::grNo).isEmpty() && text(Box::grNo) != m_lastGrSuggestion.value_or(QString()))) {
        return;
    }
    try {
        const QString suggestion = m_students.studentRepository().suggestGrNo();
        box(Box::grNo) = suggestion;
        m_lastGrSuggestion = suggestion;
    } catch (const std::exception&) {
        // Only a proposal: the box stays as it is and the user types the number.
    }
}

void StudentForm::suggestRollNo() {
    // No roll number is proposed for an edited student or without a class.
    if (!m_classId || m_student || m_rollTouched) {
        return;
    }
    try {
        const QString suggestion = m_students.studentRepository().suggestRollNo(*m_classId);
        if (text(Box::rollNo).isEmpty() ||
            text(Box::rollNo) == m_lastRollSuggestion.value_or(QString())) {
            box(Box::rollNo) = suggestion;
            m_lastRollSuggestion = suggestion;
        }
    } catch (const std::exception&) {
        // Only a proposal: the box stays as it is and the user types the number.
    }
}

void StudentForm::searchSiblings() {
    if (!m_searchesSiblings) {
        return;
    }
    // Joins the two match keys, so edits that leave both keys unchanged cause no new lookup.
    const QString key = matchKey(text(Box::fatherCnic)).value_or(QString()) + QLatin1Char('|') +
                        matchKey(text(Box::phone)).value_or(QString());
    if (key == m_lastMatchKey) {
        return;
    }
    m_lastMatchKey = key;
    try {
        m_matches = m_families.familyRepository().suggestMatches(
            text(Box::fatherCnic), text(Box::phone),
            m_student ? m_student->id() : std::optional<qint64>());
    } catch (const std::exception&) {
        // A suggestion that cannot be looked up is simply not offered.
        m_matches.clear();
    }
    if (m_matches.isEmpty()) {
        // Without matches the link choice is turned off, so save does not act on an earlier tick.
        linkSibling = false;
    }
}

QString StudentForm::siblingSentence() const {
    if (m_matches.isEmpty()) {
        return {};
    }
    // Only the first match is named; with three matches the sentence ends " and 2 more.".
    const SiblingMatch& first = m_matches.constFirst();
    QString sentence = first.reason.label() + QStringLiteral(" as ") + first.student.fullName();
    for (const SchoolClass& schoolClass : m_classes) {
        // The class is named only when it is found among the classes read at construction.
        if (schoolClass.id == first.student.classId()) {
            sentence += QStringLiteral(" (") + schoolClass.label() + QLatin1Char(')');
            break;
        }
    }
    if (m_matches.size() > 1) {
        sentence += QStringLiteral(" and ") + QString::number(m_matches.size() - 1) +
                    QStringLiteral(" more");
    }
    return sentence + QLatin1Char('.');
}

QString StudentForm::linkLabel() const {
    // When the first match has no family, saving makes a new one, as linkToSibling does.
    if (m_matches.isEmpty() || !m_matches.constFirst().family) {
        return QStringLiteral("Make them a family when saved");
    }
    return QStringLiteral("Add to ") + m_matches.constFirst().family->name +
           QStringLiteral(" when saved");
}

QMap<StudentForm::Box, QString> StudentForm::messages() const {
    const std::pair<Box, std::optional<QString>> checks[] = {
        {Box::grNo, Validate::required(text(Box::grNo), QStringLiteral("GR No"))},
        {Box::fullName, Validate::required(text(Box::fullName), QStringLiteral("Student name"))},
        {Box::fatherName,
         Validate::required(text(Box::fatherName), QStringLiteral("Father's name"))},
        {Box::fatherCnic,
         Validate::cnic(text(Box::fatherCnic), false, QStringLiteral("father's CNIC"))},
        {Box::bFormNo, Validate::cnic(text(Box::bFormNo), false, QStringLiteral("B-Form No"))},
        {Box::phone, Validate::phone(text(Box::phone))},
    };
    QMap<Box, QString> found;
    // A check that yields a message marks its box; the map is empty when every check passes.
    for (const auto& [which, message] : checks) {
        if (message) {
            found.insert(which, *message);
        }
    }
    return found;
}

Student StudentForm::request() const {
    // Starting from the edited student's fields keeps any fields the form does not set.
    Student::Fields fields = m_student ? m_student->fields() : Student::Fields();
    fields.grNo = text(Box::grNo);
    fields.rollNo = text(Box::rollNo);
    fields.fullName = text(Box::fullName);
    fields.fatherName = text(Box::fatherName);
    fields.fatherCnic = optionalText(text(Box::fatherCnic));
    fields.bFormNo = optionalText(text(Box::bFormNo));
    fields.guardianPhone = optionalText(text(Box::phone));
    fields.address = optionalText(text(Box::address));
    fields.notes = optionalText(text(Box::notes));
    fields.gender = gender;
    fields.dob = dob;
    // Zero is used when no class is chosen; save refuses before calling request in that case.
    fields.classId = m_classId.value_or(0);
    fields.admissionDate = admission;
    fields.status = status;
    return Student(std::move(fields));
}

StudentFormOutcome StudentForm::save() {
    if (!m_classId) {
        // Checked before any write, so a missing class saves nothing.
        throw StudentWriteException(QStringLiteral("Choose a class for this student."));
    }
    // The student save is not guarded: if it throws, save stops before any linking.
    StudentFormOutcome outcome{.studentId = m_students.studentRepository().save(request())};
    try {
        // A failed family link does not undo the save; it becomes a sentence in the outcome for
        // the dialog to show.
        linkToSibling(outcome.studentId);
    } catch (const std::exception& error) {
        outcome.familyProblem = QStringLiteral("Saved, but could not put them into the family: ") +
                                AppException::sentenceOf(error);
    }
    // Invalidated after the link attempt, whether or not it succeeded, so the roster reloads with
    // the saved student.
    m_students.studentListProvider.invalidate();
    return outcome;
}

void StudentForm::linkToSibling(qint64 studentId) {
    if (!linkSibling || m_matches.isEmpty()) {
        return;
    }
    const SiblingMatch& first = m_matches.constFirst();
    FamilyRepository& families = m_families.familyRepository();
    // A match with a saved family is joined. Otherwise a family is created from the sibling's
    // father and contact details, holding both students.
    if (first.family && first.family->id) {
        families.link(studentId, *first.family->id);
    } else {
        const Student& sibling = first.student;
        families.create(Family{.name = sibling.fatherName() + QStringLiteral(" family"),
                               .guardianName = sibling.fatherName(),
                               .guardianCnic = sibling.fatherCnic(),
                               .phone = sibling.guardianPhone(),
                               .address = sibling.address()},
                        {sibling.id().value_or(0), studentId});
    }
    // Reached only when the link or create did not throw.
    refreshFamilies(m_families);
}

}  // namespace nivora
