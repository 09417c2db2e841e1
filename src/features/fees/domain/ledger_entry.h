#pragma once

#include "core/money.h"
#include "features/fees/domain/ledger_entry_kind.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace nivora {

// One line of a student's ledger.
struct LedgerEntry {
    // When it happened: the issue date, payment date or due date (each from the start of its
    // day), or the moment of a charge edit.
    QDateTime date{};
    LedgerEntryKind kind = LedgerEntryKind::charge;
    // The first line of the particulars.
    QString title{};
    // Further particulars, in order.
    QStringList details{};
    // What the entry adds to the amount owed.
    Money debit{};
    // What it takes off.
    Money credit{};
    // The running balance after the entry: set on brought-forward, charge and payment entries.
    std::optional<Money> balance{};
    // A payment made in a month after its challan's billing month.
    bool paidLate = false;
    // The label of an instalment's status.
    std::optional<QString> status{};

    bool operator==(const LedgerEntry&) const = default;
};

}  // namespace nivora
