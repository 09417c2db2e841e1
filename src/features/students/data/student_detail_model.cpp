/*
 * Builds the texts and choices a student's detail shows from providers read on each call: the
 * header subtitle and action list, the thirteen-line profile with its family line, and the remove
 * question. Reads that fail are absorbed here so the header and profile still render. Missing
 * classes give the class lookups an empty map, an unreadable ledger gives no advance, and an
 * unreadable family keeps its placeholder name. Only remove writes. It calls the repository first
 * and then clears the selection and refreshes the families, so if the repository throws, neither
 * of those happens.
 */
#include "features/students/data/student_detail_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "features/families/data/family_providers.h"
#include "features/fees/data/fee_providers.h"
#include "features/students/data/student_providers.h"
#include "features/students/domain/student_texts.h"

#include <QStringList>

#include <exception>

namespace nivora {

namespace {

// Shared by the optional profile lines that have no value; Roll No, Gender and Notes use their own
// wording instead.
const QString notProvided = QStringLiteral("Not provided");

// The classes by id, none while they cannot be read.
QMap<qint64, SchoolClass> classesOf(CoreProviders& core) {
    // Both classLabel and familyLine go through this, so an unreadable class list leaves class
    // lookups to an empty map rather than failing the whole view.
    try {
        return core.classesByIdProvider.read();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

StudentDetailModel::StudentDetailModel(CoreProviders& core, StudentProviders& students,
                                       FeeProviders& fees, FamilyProviders& families)
    : m_core(core), m_students(students), m_fees(fees), m_families(families) {}

QString StudentDetailModel::classLabel(const Student& student) const {
    return StudentTexts::classLabel(classesOf(m_core), student.classId());
}

QString StudentDetailModel::subtitle(const Student& student) const {
    return QStringLiteral("s/o ") + student.fatherName() + QStringLiteral("  ·  ") +
           classLabel(student) + QStringLiteral("  ·  GR ") + student.grNo();
}

Money StudentDetailModel::advanceHeld(qint64 studentId) const {
    try {
        // The ledger is optional: a student with no ledger holds no advance, the same zero as a
        // failed read.
        const std::optional<StudentLedger>& ledger = m_fees.studentLedgerProvider(studentId).read();
        return ledger ? ledger->advanceHeld() : Money();
    } catch (const std::exception&) {
        // The ledger tab says why it cannot be read; the header offers no refund meanwhile.
        return Money();
    }
}

QList<StudentAction> StudentDetailModel::actions(const Student& student, Money advanceHeld) {
    QList<StudentAction> shown{StudentAction::payment};
    // An advance below Money(1) counts as none, so no refund is offered for it.
    if (advanceHeld >= Money(1)) {
        shown << StudentAction::refundAdvance;
    }
    // An on-roll student holding an advance gets payment, refundAdvance, extraCharge, billAhead,
    // edit and remove. One off the roll with no advance gets payment, edit and remove.
    if (student.status().isOnRoll()) {
        shown << StudentAction::extraCharge << StudentAction::billAhead;
    }
    shown << StudentAction::edit << StudentAction::remove;
    return shown;
}

QList<ProfileRow> StudentDetailModel::profile(const Student& student) const {
    // orElse returns the fallback when a field is absent and otherwise passes the value through
    // the optional formatter, so a formatter never sees a missing value.
    const auto orElse = [](const std::optional<QString>& text, const QString& otherwise,
                           QString (*format)(const QString&) = nullptr) {
        if (!text) {
            return otherwise;
        }
        return format ? format(*text) : *text;
    };
    // The rows are listed in the order the profile tab shows them. Gender and Date of birth are
    // written inline because their values are not optional strings.
    return {
        {QStringLiteral("GR No"), student.grNo()},
        {QStringLiteral("Roll No"), orElse(student.rollNo(), QStringLiteral("Not assigned"))},
        {QStringLiteral("Class"), classLabel(student)},
        {QStringLiteral("Father"), student.fatherName()},
        {QStringLiteral("Father's CNIC"), orElse(student.fatherCnic(), notProvided, &Fmt::cnic)},
        {QStringLiteral("B-Form No"), orElse(student.bFormNo(), notProvided, &Fmt::cnic)},
        {QStringLiteral("Guardian phone"),
         orElse(student.guardianPhone(), notProvided, &Fmt::phone)},
        {QStringLiteral("Gender"),
         student.gender() ? student.gender()->label() : QStringLiteral("Not stated")},
        {QStringLiteral("Date of birth"), student.dob() ? Fmt::date(*student.dob()) : notProvided},
        {QStringLiteral("Admitted"), Fmt::date(student.admissionDate())},
        {QStringLiteral("Address"), orElse(student.address(), notProvided)},
        {QStringLiteral("Notes"), orElse(student.notes(), QStringLiteral("None"))},
        {QStringLiteral("Family"), familyLine(student)},
    };
}

QString StudentDetailModel::familyLine(const Student& student) const {
    if (!student.familyId()) {
        return QStringLiteral("Not linked to a family");
    }
    const qint64 familyId = *student.familyId();
    // Kept when the family cannot be read or no longer exists.
    QString name = QStringLiteral("A family");
    QList<Student> members;
    try {
        if (const std::optional<Family>& family = m_families.familyProvider(familyId).read()) {
            name = family->name;
        }
        // If the family read throws, this member read is skipped too, leaving members empty and
        // the line as the bare name.
        members = m_families.familyMembersProvider(familyId).read();
    } catch (const std::exception&) {
        // The line names what could be read.
    }
    const QMap<qint64, SchoolClass> classes = classesOf(m_core);
    QStringList others;
    for (const Student& member : members) {
        // The student's own entry is skipped so only the other members are listed.
        if (member.id() == student.id()) {
            continue;
        }
        const auto found = classes.constFind(member.classId());
        // For example, family "Khan family" with a member Ali in One - A gives "Khan family, with
        // Ali (One - A)".
        others << member.fullName() + QStringLiteral(" (") +
                      (found == classes.constEnd() ? QString() : found->label()) + QLatin1Char(')');
    }
    return others.isEmpty() ? name
                            : name + QStringLiteral(", with ") + others.join(QStringLiteral(", "));
}

RemoveQuestion StudentDetailModel::removeQuestion(const Student& student) {
    const QString deleting = QStringLiteral(
        "Deleting removes them entirely, and is only possible while they have no challans.");
    // Only a student on the roll gets the leaving explanation ahead of the deletion sentence and
    // the offer to leave instead; others are told only what deleting does.
    const bool onRoll = student.status().isOnRoll();
    return RemoveQuestion{
        .title = QStringLiteral("Remove ") + student.fullName() + QLatin1Char('?'),
        .text = onRoll ? QStringLiteral("A student who has left, been struck off or passed out "
                                        "stays on record, with their fee history intact, and is "
                                        "no longer billed. Their remaining challans and any "
                                        "advance are dealt with as they go. ") +
                             deleting
                       : deleting,
        .offersLeave = onRoll,
    };
}

void StudentDetailModel::remove(const Student& student) {
    // If this throws, the selection and the family lines are left as they were.
    m_students.studentRepository().remove(student.id().value_or(0));
    // Cleared so the Students page stops pointing at a student that is gone.
    m_students.selectedStudentIdProvider.set(std::nullopt);
    // A deleted member leaves the family lines of their brothers and sisters too.
    refreshFamilies(m_families);
}

}  // namespace nivora
