#pragma once

namespace nivora {

// What one line of a student's ledger is. A charge is one line of a challan; an adjustment is
// a logged change to the charges, which moves no money of its own.
enum class LedgerEntryKind { broughtForward, charge, adjustment, payment, installment, advance };

}  // namespace nivora
