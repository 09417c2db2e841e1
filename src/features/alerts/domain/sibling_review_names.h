#pragma once

#include <QStringList>

namespace nivora {

// Who has sibling discounts to review, as the alerts page names them: the families whose
// discounts need review, and the students in no family who still hold a sibling discount.
struct SiblingReviewNames {
    QStringList families;
    QStringList students;

    bool isEmpty() const { return families.isEmpty() && students.isEmpty(); }
    bool operator==(const SiblingReviewNames&) const = default;
};

}  // namespace nivora
