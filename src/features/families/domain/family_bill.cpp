#include "features/families/domain/family_bill.h"

#include <algorithm>

namespace nivora {

namespace {

Money sumOfChallans(const QList<FamilyBillRow>& rows, Money (*figure)(const Challan&)) {
    Money sum;
    for (const FamilyBillRow& row : rows) {
        if (row.challan) {
            sum += figure(*row.challan);
        }
    }
    return sum;
}

}  // namespace

Money FamilyBillRow::thisMonthDue() const {
    return challan ? std::max(Money(), challan->balance()) : Money();
}

Money FamilyBill::charges() const {
    return sumOfChallans(rows, [](const Challan& challan) { return challan.grossTotal; });
}

Money FamilyBill::discount() const {
    return sumOfChallans(rows, [](const Challan& challan) { return challan.concessionTotal; });
}

Money FamilyBill::thisMonth() const {
    return sumOfChallans(rows, [](const Challan& challan) { return challan.netPayable; });
}

Money FamilyBill::paid() const {
    return sumOfChallans(rows, [](const Challan& challan) { return challan.paid; });
}

Money FamilyBill::earlierDue() const {
    Money sum;
    for (const FamilyBillRow& row : rows) {
        sum += row.earlier;
    }
    return sum;
}

Money FamilyBill::payable() const {
    Money sum;
    for (const FamilyBillRow& row : rows) {
        sum += row.thisMonthDue() + row.earlier;
    }
    return sum;
}

std::optional<QDate> FamilyBill::dueDate() const {
    std::optional<QDate> earliest;
    for (const FamilyBillRow& row : rows) {
        if (row.challan && (!earliest || row.challan->dueDate < *earliest)) {
            earliest = row.challan->dueDate;
        }
    }
    return earliest;
}

}  // namespace nivora
