#pragma once

#include "core/money.h"
#include "features/fees/domain/ledger_entry.h"
#include "features/fees/domain/payment_method.h"

#include <QDate>
#include <QString>

#include <optional>

namespace nivora {

// Money a student paid ahead, with what the billing run has drawn from it and what was paid
// back: one row of the view advance_balances.
struct AdvanceCredit {
    qint64 id = 0;
    Money amount{};
    QDate receivedOn{};
    PaymentMethod method = PaymentMethod::cash;
    // Drawn into challans so far.
    Money applied{};
    // Paid back so far.
    Money refunded{};
    std::optional<QString> receiptNo{};
    std::optional<QString> note{};

    // What the advance still holds.
    Money remaining() const { return amount - applied - refunded; }
    // The ledger line of the advance, for the screens and prints that list advances; the
    // ledger's months never hold it.
    LedgerEntry entry() const;

    bool operator==(const AdvanceCredit&) const = default;
};

}  // namespace nivora
