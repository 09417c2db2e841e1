#pragma once

#include "core/money.h"
#include "features/fees/domain/payment_method.h"
#include "features/fees/domain/receipt_ref.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// One receipt as it concerns one student: what the student's payments tab lists and what a
// void undoes.
struct ReceiptSummary {
    ReceiptRef ref{};
    QDate date{};
    // Nothing when the receipt holds only counter discounts for this student.
    std::optional<PaymentMethod> method{};
    std::optional<QString> receivedBy{};
    // When it was entered.
    std::optional<QDateTime> createdAt{};
    // Money received: cash payments plus the advance taken.
    Money amount{};
    // Paid on this student's challans since then out of the receipt's advance.
    Money drawn{};
    // Counter discounts.
    Money discounts{};
    // One line per payment, the advance, each payment drawn from it and each discount:
    // "May 2025  ·  QV-2505-0001  ·  Rs. 2,000/- paid".
    QStringList lines{};

    bool operator==(const ReceiptSummary&) const = default;
};

}  // namespace nivora
