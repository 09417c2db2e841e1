#pragma once

#include "core/money.h"

#include <QString>

namespace nivora {

// A student owing money on challans already past their due date.
struct DefaulterRow {
    QString fullName;
    QString fatherName;
    QString grNo;
    // The class name, " - " and the section.
    QString className;
    // The sum of the past-due balances.
    Money outstanding;
    // Days since the oldest past-due challan fell due.
    int daysOverdue = 0;
    // Past-due challans.
    int unpaid = 0;

    bool operator==(const DefaulterRow&) const = default;
};

}  // namespace nivora
