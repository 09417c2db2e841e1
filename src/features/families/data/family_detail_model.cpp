/*
 * Builds the family detail pane's data from the family providers and carries out its writes.
 * load() reads the household's dues and decides the state, then reads the sibling review and the
 * class list, treating either failure as missing data, and turns each child into a ChildRow.
 * family() and dues() read the loaded dues, so they hold only after load() reports ready. move(),
 * unlink() and remove() each wrap one repository call in runAreaWrite with its own failure prefix
 * and then call refreshFamilies. The texts for the confirm dialogs read the same loaded family and
 * review.
 */
#include "features/families/data/family_detail_model.h"

#include "core/core_providers.h"
#include "core/fmt.h"
#include "core/utils/app_exception.h"
#include "core/utils/run_area_write.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_list_texts.h"
#include "features/families/domain/family_write_exception.h"

#include <QHash>
#include <QStringList>

#include <exception>

namespace nivora {

namespace {

// The dash shown for a child with no sibling order, and in the sibling column of an inactive child
// or of an active child missing from the review.
const QString none = QStringLiteral("—");

}  // namespace

FamilyDetailModel::FamilyDetailModel(FamilyProviders& families, qint64 familyId)
    : m_families(families), m_familyId(familyId) {}

// Rows and review are cleared first, so a failed or gone load never keeps the rows or review marks
// of an earlier load.
void FamilyDetailModel::load() {
    m_rows.clear();
    m_review.reset();
    try {
        m_dues = m_families.familyDuesProvider(m_familyId).read();
    } catch (const std::exception& error) {
        // Dues are reset as well, so nothing from an earlier successful load stays behind the
        // failure message.
        m_dues.reset();
        m_state = State::failed;
        m_failure = QStringLiteral("Could not load the family: ") + AppException::sentenceOf(error);
        return;
    }
    // The provider answered with nothing for this id, which is reported as gone rather than
    // failed.
    if (!m_dues) {
        m_state = State::gone;
        return;
    }
    m_state = State::ready;
    // Marks and labels that cannot be read are left out; the dues still show.
    try {
        // A review that cannot be read leaves needsReview() false and every active child's sibling
        // column as "—".
        m_review = m_families.siblingReviewProvider(m_familyId).read();
    } catch (const std::exception&) {
        m_review.reset();
    }
    QMap<qint64, SchoolClass> classes;
    try {
        classes = m_families.core().classesByIdProvider.read();
    } catch (const std::exception&) {
        // Without classes, every caption loses its class part and keeps the GR number and status.
        classes.clear();
    }
    // Keyed by student id, with 0 for a student without one. A suggestion with no current discount
    // reads "None". For example, a suggestion for student 12 holding "10%" shows "10%" on that
    // child's row.
    QHash<qint64, QString> siblingLabels;
    if (m_review) {
        for (const SiblingSuggestion& suggestion : m_review->suggestions) {
            siblingLabels.insert(
                suggestion.student.id().value_or(0),
                suggestion.current ? suggestion.current->label() : QStringLiteral("None"));
        }
    }
    const QList<ChildDues>& children = m_dues->children;
    // An index loop instead of a range loop, because each row records its position and whether it
    // is first or last. A single child is both.
    for (int index = 0; index < children.size(); ++index) {
        const Student& student = children.at(index).student;
        const auto found = classes.constFind(student.classId());
        // An inactive child gets its status label in the caption and "—" for the sibling discount,
        // whatever the review holds.
        const bool active = student.status() == StudentStatus::active;
        m_rows.append(
            {children.at(index),
             student.siblingOrder() ? QString::number(*student.siblingOrder()) : none,
             FamilyListTexts::joined({found == classes.constEnd() ? QString() : found->label(),
                                      QStringLiteral("GR ") + student.grNo(),
                                      active ? QString() : student.status().label()}),
             active ? siblingLabels.value(student.id().value_or(0), none) : none, index, index == 0,
             index == children.size() - 1});
    }
}

QString FamilyDetailModel::contactLine() const {
    const Family& household = family();
    // Each part is trimmed before it is formatted, and an absent field gives an empty part.
    return FamilyListTexts::joined(
        {household.guardianName.value_or(QString()).trimmed(),
         household.guardianCnic ? Fmt::cnic(household.guardianCnic->trimmed()) : QString(),
         household.phone ? Fmt::phone(household.phone->trimmed()) : QString()});
}

QList<FamilyDetailModel::Tile> FamilyDetailModel::tiles() const {
    const FamilyDues& owed = dues();
    // Four tiles in a fixed order. The second is labelled with the month and year of the as-of
    // date rather than with a fixed text.
    return {{QStringLiteral("Household owes"), owed.total()},
            {Fmt::monthYear(owed.asOf), owed.thisMonth()},
            {QStringLiteral("Earlier months"), owed.earlier()},
            {QStringLiteral("Advance held"), owed.advance()}};
}

bool FamilyDetailModel::showsAhead() const {
    // Only an amount above zero shows the column. Zero or less hides it.
    return dues().ahead() > Money();
}

QList<Student> FamilyDetailModel::children() const {
    QList<Student> students;
    for (const ChildRow& row : m_rows) {
        students.append(row.dues.student);
    }
    return students;
}

void FamilyDetailModel::move(int from, int to) {
    // The ids are taken in the current table order, with 0 for a child without an id.
    QList<qint64> ids;
    for (const ChildRow& row : m_rows) {
        ids.append(row.dues.student.id().value_or(0));
    }
    // An index outside the table returns without writing or refreshing.
    if (from < 0 || from >= ids.size() || to < 0 || to >= ids.size()) {
        return;
    }
    // For example, ids [5, 7, 9] with move(2, 0) become [9, 5, 7]. That whole list is what reorder
    // receives.
    ids.move(from, to);
    runAreaWrite<FamilyWriteException>(QStringLiteral("Could not reorder the children: "), [&] {
        m_families.familyRepository().reorder(m_familyId, ids);
    });
    // Reached only when the write did not throw, so a failed reorder leaves the providers as they
    // were.
    refreshFamilies(m_families);
}

void FamilyDetailModel::unlink(const Student& child) {
    runAreaWrite<FamilyWriteException>(QStringLiteral("Could not take the child out: "), [&] {
        m_families.familyRepository().unlink(child.id().value_or(0));
    });
    refreshFamilies(m_families);
}

void FamilyDetailModel::remove() {
    runAreaWrite<FamilyWriteException>(QStringLiteral("Could not delete the family: "),
                                       [&] { m_families.familyRepository().remove(m_familyId); });
    // The selection is cleared only after the delete succeeded, and before the providers are
    // refreshed.
    m_families.selectedFamilyIdProvider.set(std::nullopt);
    refreshFamilies(m_families);
}

QString FamilyDetailModel::unlinkTitle(const Student& child) const {
    // Reads family(), so it needs a ready model.
    return QStringLiteral("Take %1 out of %2?").arg(child.fullName(), family().name);
}

QString FamilyDetailModel::unlinkText() {
    return QStringLiteral(
        "Their challans and payments are untouched. Any sibling discount they have stays until "
        "it is changed or ended on their Discounts tab.");
}

QString FamilyDetailModel::deleteTitle() const {
    return QStringLiteral("Delete %1?").arg(family().name);
}

QString FamilyDetailModel::deleteText() const {
    const QString stays = QStringLiteral(
        "The children stay on the roll, in no family, with their fee records untouched.");
    // Deleting ends nobody's sibling discount; those who keep one are said by name, since the
    // office has to end each from the child's own Discounts tab.
    QStringList keeping;
    if (m_review) {
        for (const SiblingSuggestion& suggestion : m_review->suggestions) {
            if (suggestion.current) {
                keeping << suggestion.student.fullName();
            }
        }
    }
    if (keeping.isEmpty()) {
        return stays;
    }
    // The count is taken before takeLast shrinks the list. For "A", "B", "C" the count is 3 and
    // the names read "A, B and C". A single name stands alone with the singular sentence.
    const qsizetype count = keeping.size();
    const QString last = keeping.takeLast();
    const QString names = keeping.isEmpty()
                              ? last
                              : keeping.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    if (count == 1) {
        return stays + QStringLiteral(" 1 child keeps a sibling discount: %1. Until it is ended "
                                      "on the child's Discounts tab, or the child joins a family, "
                                      "Families lists it for review.")
                           .arg(names);
    }
    return stays + QStringLiteral(" %1 children keep a sibling discount: %2. Until each is ended "
                                  "on the child's Discounts tab, or the child joins a family, "
                                  "Families lists them for review.")
                       .arg(count)
                       .arg(names);
}

}  // namespace nivora
