#pragma once

#include "core/money.h"
#include "core/settings/app_settings.h"
#include "features/fees/domain/payment_allocation.h"
#include "features/fees/domain/payment_method.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora {

// What the payment dialog hands over for one visit to the fee counter by one student.
struct ReceiptRequest {
    // The student paying: every charge paid or discounted must be theirs, and money left
    // over is held for them.
    qint64 studentId = 0;
    // Money put on challan lines; one line may appear more than once.
    QList<PaymentAllocation> allocations{};
    // Challan line id -> discount given at the counter on it.
    QMap<qint64, Money> waivers{};
    // Challan id -> money paid against its late fee.
    QMap<qint64, Money> finePayments{};
    // Challan id -> discount given on its late fee.
    QMap<qint64, Money> fineWaivers{};
    // Money left over, held as an advance credit.
    Money advance{};
    PaymentMethod method = PaymentMethod::cash;
    // The date the receipt bears, chosen by the user.
    QDate paidOn{};
    std::optional<QString> receivedBy{};
    // Cheque, transfer or voucher reference.
    std::optional<QString> reference{};
    // Supplies the late fee rule and the receipt number format.
    AppSettings settings{};
};

}  // namespace nivora
