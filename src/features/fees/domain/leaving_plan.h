#pragma once

#include "core/money.h"
#include "features/fees/domain/payment_method.h"
#include "features/students/domain/student_status.h"

#include <QDate>
#include <QSet>
#include <QString>

namespace nivora {

// What the leave-school dialog settles in one step. Who approved it is not part of the plan:
// a plan that moves money is carried out only with a verified approval beside it.
struct LeavingPlan {
    qint64 studentId = 0;
    // How they left: struck off, passed out or left.
    StudentStatus status = StudentStatus::left;
    // The last day on the roll.
    QDate leftOn{};
    QString note{};
    // Challans of months after the leaving month to cancel.
    QSet<qint64> cancelIds{};
    // Written off the leaving month's challan; 0 for none.
    Money writeOffNow{};
    // Writes off the whole balance of every earlier challan.
    bool writeOffEarlier = false;
    // Paid back from the advance; 0 for none.
    Money refund{};
    PaymentMethod refundMethod = PaymentMethod::cash;
    // Why money is moved.
    QString reason{};

    bool movesMoney() const {
        return !cancelIds.isEmpty() || writeOffNow > Money() || writeOffEarlier || refund > Money();
    }

    bool operator==(const LeavingPlan&) const = default;
};

}  // namespace nivora
