#pragma once

#include "core/money.h"
#include "features/fees/domain/payment_method.h"
#include "features/fees/domain/receipt_line.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// A receipt read back by its number, across every student paid on it. Payments that the
// billing run later drew from an advance taken on the receipt are not part of it.
struct Receipt {
    QString receiptNo{};
    QDate date{};
    PaymentMethod method = PaymentMethod::cash;
    std::optional<QString> reference{};
    // The paying student.
    QString fullName{};
    QString fatherName{};
    QString grNo{};
    // "Class 1 - A".
    QString className{};
    QList<ReceiptLine> lines{};
    // Money taken as advance on the receipt; zero when none.
    Money advance{};
    // The positive challan balances, now, of the students on the receipt.
    Money balanceAfter{};
    QStringList studentNames{};
    // Only when the receipt covers two or more students of one family.
    std::optional<QString> familyName{};

    // Every line plus the advance.
    Money total() const;

    bool operator==(const Receipt&) const = default;
};

}  // namespace nivora
