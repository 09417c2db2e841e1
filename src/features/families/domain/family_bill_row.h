#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_item.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// One child's line on a family challan sheet: the month's challan, if the child was billed
// for it, and what is still owed from earlier months.
struct FamilyBillRow {
    Student student;
    // "One - A"; empty when the child's class is gone.
    QString classLabel{};
    // Nothing when the child was not billed for the month.
    std::optional<Challan> challan{};
    // The challan's lines in their stored order; empty without a challan.
    QList<ChallanItem> items{};
    // The positive balances of the child's challans of earlier months.
    Money earlier{};

    // What is still to pay on the month's challan; an overpaid challan owes nothing, not less.
    Money thisMonthDue() const;
};

}  // namespace nivora
