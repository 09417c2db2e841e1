#pragma once

#include "core/money.h"
#include "features/fees/domain/payment_method.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace nivora {

// One spend of the school's money: one row of expenses.
struct Expense {
    // Nothing until the row is written.
    std::optional<qint64> id{};
    // Nothing for an uncategorized entry.
    std::optional<qint64> categoryId{};
    // The monthly schedule it was recorded from; an edit never changes it.
    std::optional<qint64> recurringExpenseId{};
    // Always above zero once stored.
    Money amount{};
    QDate expenseDate{};
    std::optional<QString> paidTo{};
    PaymentMethod method = PaymentMethod::cash;
    // Cheque or transaction number.
    std::optional<QString> reference{};
    // The receipt or bill file, relative to the storage folder ("receipts/exp_...jpg").
    std::optional<QString> receiptPath{};
    std::optional<QString> notes{};
    // Nothing on entries older than the entry moments.
    std::optional<QDateTime> createdAt{};
    // Nothing until the first edit.
    std::optional<QDateTime> updatedAt{};

    // A typed text as it is stored: trimmed, and nothing when blank.
    static std::optional<QString> trimmedOrNone(const QString& text) {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }

    bool operator==(const Expense&) const = default;
};

}  // namespace nivora
