#pragma once

#include "core/money.h"
#include "features/fees/domain/advance_credit.h"
#include "features/fees/domain/ledger_month.h"
#include "features/fees/domain/ledger_student.h"

#include <QDateTime>
#include <QList>

namespace nivora {

// One student's whole fee history, built on demand from the stored challans, lines, edits,
// payments, plans and advances; nothing of it is stored.
struct StudentLedger {
    LedgerStudent student{};
    // One per challan, oldest billing month first.
    QList<LedgerMonth> months{};
    // Every advance of the student, oldest first.
    QList<AdvanceCredit> advances{};
    // The moment the ledger was built for; the plans' statuses are as of its day.
    QDateTime today{};

    // The months' net payable.
    Money billed() const;
    // What the months' challans received.
    Money paid() const;
    Money concession() const;
    // The months' balances, not floored: below zero when the student has overpaid. Advances
    // are counted apart, in advanceHeld.
    Money outstanding() const;
    // What the advances still hold.
    Money advanceHeld() const;
    // What late payments took off, over every month.
    Money arrearsCleared() const;
    // No months and no advances.
    bool isEmpty() const { return months.isEmpty() && advances.isEmpty(); }

    bool operator==(const StudentLedger&) const = default;
};

}  // namespace nivora
