#pragma once

#include "features/fees/domain/receipt_request.h"

namespace nivora {

// One receipt over the charges of several children of one family; the fields beyond the
// first two mean what they mean in ReceiptRequest.
struct FamilyReceiptRequest {
    qint64 familyId = 0;
    // The child for whom money left over is held; not looked at without an advance.
    qint64 advanceFor = 0;
    QList<PaymentAllocation> allocations{};
    QMap<qint64, Money> waivers{};
    QMap<qint64, Money> finePayments{};
    QMap<qint64, Money> fineWaivers{};
    Money advance{};
    PaymentMethod method = PaymentMethod::cash;
    QDate paidOn{};
    std::optional<QString> receivedBy{};
    std::optional<QString> reference{};
    AppSettings settings{};

    // The same payment as a receipt whose advance is held for `advanceFor`.
    ReceiptRequest receipt() const {
        return ReceiptRequest{.studentId = advanceFor,
                              .allocations = allocations,
                              .waivers = waivers,
                              .finePayments = finePayments,
                              .fineWaivers = fineWaivers,
                              .advance = advance,
                              .method = method,
                              .paidOn = paidOn,
                              .receivedBy = receivedBy,
                              .reference = reference,
                              .settings = settings};
    }
};

}  // namespace nivora
