#pragma once

#include "core/money.h"
#include "features/fees/domain/payment_method.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace nivora {

// One row of payments: money put against one challan.
struct Payment {
    qint64 id = 0;
    // Always positive.
    Money amount{};
    // The day the money came in; for a payment drawn from an advance, the advance's day.
    QDate paidOn{};
    std::optional<QDateTime> createdAt{};
    PaymentMethod method = PaymentMethod::cash;
    // Cheque or transfer reference.
    std::optional<QString> reference{};
    std::optional<QString> receivedBy{};
    std::optional<QString> receiptNo{};

    bool operator==(const Payment&) const = default;
};

}  // namespace nivora
