/*
 * Totals one family's month sheet from its rows. Challan figures are summed through one helper
 * that takes a member function, so rows without a challan add zero, while earlier dues come from
 * every row whether billed or not.
 */
#include "features/families/domain/family_bill.h"

#include <algorithm>
#include <functional>

namespace nivora {

namespace {

// One figure of every row's challan; a row without one adds nothing.
template <typename Figure>
Money sumOfChallans(const QList<FamilyBillRow>& rows, Figure figure) {
    return Money::sum(rows, [&figure](const FamilyBillRow& row) {
        // std::invoke lets the same helper call a pointer to a Challan member function.
        return row.challan ? Money(std::invoke(figure, *row.challan)) : Money();
    });
}

}  // namespace

Money FamilyBillRow::thisMonthDue() const {
    // A negative balance means overpaid, so it is clamped to zero rather than lowering the family
    // total.
    return challan ? std::max(Money(), challan->balance()) : Money();
}

Money FamilyBill::charges() const {
    return sumOfChallans(rows, &Challan::grossTotal);
}

Money FamilyBill::discount() const {
    return sumOfChallans(rows, &Challan::concessionTotal);
}

Money FamilyBill::thisMonth() const {
    return sumOfChallans(rows, &Challan::netPayable);
}

Money FamilyBill::paid() const {
    return sumOfChallans(rows, &Challan::paid);
}

Money FamilyBill::earlierDue() const {
    return Money::sum(rows, &FamilyBillRow::earlier);
}

Money FamilyBill::payable() const {
    // Each row's clamped month due plus its earlier dues; a row with no challan still adds its
    // earlier dues.
    return Money::sum(rows,
                      [](const FamilyBillRow& row) { return row.thisMonthDue() + row.earlier; });
}

std::optional<QDate> FamilyBill::dueDate() const {
    std::optional<QDate> earliest;
    for (const FamilyBillRow& row : rows) {
        // Rows without a challan are skipped, so the result is nothing only when no row was
        // billed.
        if (row.challan && (!earliest || row.challan->dueDate < *earliest)) {
            earliest = row.challan->dueDate;
        }
    }
    return earliest;
}

}  // namespace nivora
