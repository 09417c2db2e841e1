#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QString>

namespace nivora {

// One child on a family statement: the challans billed in the statement's months and what the
// child owes today on all of its challans. The sums run over the challans of the period.
struct StatementChild {
    Student student;
    // "One - A"; empty when the child's class is gone.
    QString classLabel{};
    // Oldest billed month first.
    QList<Challan> challans{};
    // The positive balances of every challan of the child, in the period or not.
    Money outstanding{};

    Money billed() const;
    Money discount() const;
    Money received() const;
    // Net payable less paid, overpaid months included, so it can fall below zero.
    Money balance() const;
};

}  // namespace nivora
