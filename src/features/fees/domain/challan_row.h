#pragma once

#include "features/fees/domain/challan.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace nivora {

// One row of the fee screen's challan list, and the header of a printed challan: the
// challan with its student, the student's current class and the challan's last payment.
struct ChallanRow {
    Challan challan{};
    QString fullName{};
    QString fatherName{};
    QString grNo{};
    std::optional<QString> rollNo{};
    // "One - A".
    QString className{};
    // The date of the payment entered last (the highest id), which need not be the latest
    // date; nothing without a payment.
    std::optional<QDate> lastPaidOn{};
    // When that same payment was entered; nothing when it carries no entry time.
    std::optional<QDateTime> lastEnteredAt{};

    bool operator==(const ChallanRow&) const = default;
};

}  // namespace nivora
