#pragma once

#include <QString>

#include <optional>

namespace nivora {

// Which receipt of a student's history is meant: a numbered receipt by its number, or a
// payment entered without a number by its payment id. Exactly one of the two is set.
struct ReceiptRef {
    std::optional<QString> receiptNo{};
    std::optional<qint64> paymentId{};

    static ReceiptRef numbered(const QString& receiptNo) { return {receiptNo, std::nullopt}; }
    static ReceiptRef unnumbered(qint64 paymentId) { return {std::nullopt, paymentId}; }

    // The number, or "Unnumbered payment #" and the payment id.
    QString label() const {
        return receiptNo ? *receiptNo
                         : QStringLiteral("Unnumbered payment #") +
                               QString::number(paymentId.value_or(0));
    }

    bool operator==(const ReceiptRef&) const = default;
};

}  // namespace nivora
