#pragma once

#include "core/money.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/installment_plan.h"
#include "features/fees/domain/ledger_entry.h"

#include <QList>

#include <optional>

namespace nivora {

// One challan of a student's ledger with its entries in ledger order.
struct LedgerMonth {
    Challan challan{};
    QList<LedgerEntry> entries{};
    // The running balance after the month's entries; it carries into the next month.
    Money closingBalance{};
    // Nothing when the challan has no instalment plan.
    std::optional<InstallmentPlan> plan{};

    // What the month's late payments took off: the credits of its entries paid late.
    Money arrearsCleared() const;

    bool operator==(const LedgerMonth&) const = default;
};

}  // namespace nivora
