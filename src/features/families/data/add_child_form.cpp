/*
 * Holds the state behind adding a child to a family: sibling suggestions, a search by name, and
 * the rows shown for each. suggest gathers matches from the family's own guardian keys and from
 * each member's keys; find fills the search results. suggestionRows is empty while searching, so a
 * search takes the place of the suggestions. moveQuestion gives the confirmation text for a child
 * already in another family, and add links the child and then refreshes the family providers.
 */
#include "features/families/data/add_child_form.h"

#include "core/core_providers.h"
#include "core/utils/run_area_write.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_list_texts.h"
#include "features/families/domain/family_write_exception.h"
#include "features/students/data/student_providers.h"

#include <QSet>

#include <exception>
#include <utility>

namespace nivora {

AddChildForm::AddChildForm(FamilyProviders& families, Family family)
    : m_families(families), m_family(std::move(family)) {
    try {
        m_classes = families.core().classesByIdProvider.read();
    } catch (const std::exception&) {
        // Without the classes the rows leave the class out.
    }
}

QString AddChildForm::title() const {
    return QStringLiteral("Add a child to ") + m_family.name;
}

void AddChildForm::suggest() {
    FamilyRepository& store = m_families.familyRepository();
    // A family without an id is looked up as 0.
    const qint64 familyId = m_family.id.value_or(0);
    const QList<Student> members = store.members(familyId);
    QSet<qint64> seen;
    // The family's own CNIC and phone come first, then each member's father CNIC and guardian
    // phone, so a match on any of these keys is collected.
    QList<std::pair<std::optional<QString>, std::optional<QString>>> keys{
        {m_family.guardianCnic, m_family.phone}};
    for (const Student& member : members) {
        // Members go into `seen` so they are not offered back; `seen` also drops a student that
        // several keys match a second time.
        seen.insert(member.id().value_or(0));
        keys.append({member.fatherCnic(), member.guardianPhone()});
    }
    QList<SiblingMatch> found;
    for (const auto& [cnic, phone] : keys) {
        for (const SiblingMatch& match : store.suggestMatches(cnic, phone)) {
            const qint64 id = match.student.id().value_or(0);
            // A child who joined this family since the members were read is not offered.
            if (!seen.contains(id) && match.student.familyId() != m_family.id) {
                seen.insert(id);
                found.append(match);
            }
        }
    }
    m_suggestions = std::move(found);
}

void AddChildForm::find(const QString& text) {
    m_query = text;
    m_results.clear();
    // When searching() is false, the query is still stored and the results stay empty.
    if (!searching()) {
        return;
    }
    // Only active students are searched. Students already in this family are skipped, and the loop
    // stops once resultLimit students are collected.
    const QList<Student> active = m_families.students().studentRepository().list(
        StudentFilters(text, std::nullopt, StudentStatus::active));
    for (const Student& student : active) {
        if (student.familyId() != m_family.id) {
            m_results.append(student);
            if (m_results.size() == resultLimit) {
                break;
            }
        }
    }
}

QList<AddChildForm::Row> AddChildForm::suggestionRows() const {
    QList<Row> rows;
    if (searching()) {
        return rows;
    }
    for (const SiblingMatch& match : m_suggestions) {
        rows.append(row(match.student, match.reason.label()));
    }
    return rows;
}

QList<AddChildForm::Row> AddChildForm::resultRows() const {
    QList<Row> rows;
    for (const Student& student : m_results) {
        rows.append(row(student));
    }
    return rows;
}

bool AddChildForm::showsNoMatch() const {
    return searching() && m_results.isEmpty();
}

AddChildForm::Row AddChildForm::row(const Student& student, const QString& why) const {
    // A class id missing from m_classes, which is empty when the classes could not be read, gives
    // an empty class part. The reason and the "another family" note are likewise empty when they
    // do not apply.
    const auto found = m_classes.constFind(student.classId());
    return {student, student.nameWithFather(),
            FamilyListTexts::joined(
                {found == m_classes.constEnd() ? QString() : found->label(),
                 QStringLiteral("GR ") + student.grNo(), why,
                 student.familyId() ? QStringLiteral("in another family") : QString()})};
}

std::optional<AddChildForm::MoveQuestion> AddChildForm::moveQuestion(const Student& student) const {
    // Returns nullopt for a child who is in no family.
    if (!student.familyId()) {
        return std::nullopt;
    }
    const std::optional<Family> other = m_families.familyRepository().byId(*student.familyId());
    // If the other family is not found, the text says "another family".
    const QString otherName = other ? other->name : QStringLiteral("another family");
    return MoveQuestion{QStringLiteral("Move %1?").arg(student.fullName()),
                        QStringLiteral("%1 is in %2. Moving them takes them out of it. Any "
                                       "sibling discount they have stays until it is changed.")
                            .arg(student.fullName(), otherName),
                        QStringLiteral("Move to ") + m_family.name};
}

void AddChildForm::add(const Student& student) {
    // Links the student to this family. refreshFamilies is reached only when runAreaWrite returns
    // normally.
    runAreaWrite<FamilyWriteException>(QStringLiteral("Could not add the child: "), [&] {
        m_families.familyRepository().link(student.id().value_or(0), m_family.id.value_or(0));
    });
    refreshFamilies(m_families);
}

}  // namespace nivora
