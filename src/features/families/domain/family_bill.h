#pragma once

#include "core/money.h"
#include "features/families/domain/family.h"
#include "features/families/domain/family_bill_row.h"

#include <QDate>
#include <QList>

#include <optional>

namespace nivora {

// One family's challan sheet for one month: a row per child listed, in family order. The
// first four totals count the rows' challans only (a row without one adds nothing).
struct FamilyBill {
    Family family{};
    // The first day of the billed month.
    QDate month{};
    QList<FamilyBillRow> rows{};

    // Gross totals of the challans.
    Money charges() const;
    // Concession totals of the challans.
    Money discount() const;
    // Net payable of the challans.
    Money thisMonth() const;
    // What was paid on the challans.
    Money paid() const;
    Money earlierDue() const;
    // What settles every row: each row's month still due plus its earlier dues.
    Money payable() const;
    // The earliest due date among the challans; nothing when no row has one.
    std::optional<QDate> dueDate() const;
};

}  // namespace nivora
