/*
 * Turns review names into the warning: families first, then students tagged "(in no family)", with
 * the count of all of them in the title.
 */
#include "features/alerts/domain/sibling_reviews_notice.h"

namespace nivora {

std::optional<SiblingReviewsNotice> SiblingReviewsNotice::of(const SiblingReviewNames& names) {
    if (names.isEmpty()) {
        return std::nullopt;
    }
    QStringList all = names.families;
    for (const QString& student : names.students) {
        all.append(student + QStringLiteral(" (in no family)"));
    }
    // With seven names, the first five are joined and " and 2 more" is added; the title still
    // counts seven.
    QString text = all.mid(0, namesShown).join(QStringLiteral(", "));
    if (all.size() > namesShown) {
        text += QStringLiteral(" and %1 more").arg(all.size() - namesShown);
    }
    text += QStringLiteral(
        ". A child has joined or left, or the sibling discount changed. Review them under "
        "Families; a student in no family ends theirs from their Discounts tab.");
    return SiblingReviewsNotice{QStringLiteral("Sibling discounts to review (%1)").arg(all.size()),
                                text};
}

}  // namespace nivora
