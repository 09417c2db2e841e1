#pragma once

#include "features/families/domain/family.h"
#include "features/students/domain/student.h"

#include <QList>

namespace nivora {

// Everything about sibling discounts that needs the office's attention, school-wide.
struct SiblingReviews {
    // Families whose sibling discounts need review, by name without regard to case.
    QList<Family> families{};
    // Active students in no family who still hold a current sibling discount, by full name.
    QList<Student> orphans{};

    // The count the Families badge shows: both lists together.
    int count() const { return static_cast<int>(families.size() + orphans.size()); }

    bool operator==(const SiblingReviews&) const = default;
};

}  // namespace nivora
