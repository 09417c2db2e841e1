#pragma once

#include "core/money.h"
#include "features/students/domain/student.h"

namespace nivora {

// What one child owes, seen from one month (the as-of month). Only challans with something
// still to pay count.
struct ChildDues {
    Student student;
    // Challans billed for the as-of month.
    Money thisMonth{};
    // Challans of earlier months.
    Money earlier{};
    // Challans of later months, billed ahead.
    Money ahead{};
    // Unspent advance held for the child; never taken off total().
    Money advance{};

    Money total() const { return thisMonth + earlier + ahead; }

    bool operator==(const ChildDues&) const = default;
};

}  // namespace nivora
