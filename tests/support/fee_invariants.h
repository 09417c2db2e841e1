#pragma once

#include "core/database/database.h"

#include <QStringList>

namespace nivora::testing {

// The rules the fee tables keep after every write, whatever the write was; a test calls
// expectHeld() after each write it makes. They are:
// - every payment equals the sum of its allocations;
// - no line has more paid on it than its net (amount less concession), and no concession is
//   negative;
// - every challan's totals agree with its lines: gross and concession are their sums, the
//   late fee is the sum of its "Late fee" lines, and net payable is gross less concession;
// - what an advance has remaining is its amount less what was drawn from it and refunded,
//   and never negative;
// - no challan number is used twice, by a challan or a cancelled one;
// - no receipt number belongs to two receipts: all live rows under one number bear one
//   date, a voided number is never on a live row, and one void covers each voided number;
// - no receipt vanishes: every number in `issued` (those recordReceipt returned to the test)
//   still has its payments, counter discounts or advance, or a void record, so numbering can
//   never hand it out again.
class FeeInvariants {
public:
    FeeInvariants() = delete;

    // One sentence per breach; empty when every rule holds.
    static QStringList breaches(Database& database, const QStringList& issued = {});
    // Records a test failure listing every breach.
    static void expectHeld(Database& database, const QStringList& issued = {});
};

}  // namespace nivora::testing
