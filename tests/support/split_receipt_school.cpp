/*
 * A test school that bills April 2025 on top of a 2024-25 session holding Ali's and Bilal's March
 * challans, and builds full-payment allocations.
 */
#include "support/split_receipt_school.h"

namespace nivora::testing {

SplitReceiptSchool::SplitReceiptSchool() : olderSession(addOlderSession({ali, bilal}).id) {
    bill(2025, 4);
}

QList<PaymentAllocation> SplitReceiptSchool::inFull(qint64 studentId, int year, int month) {
    QList<PaymentAllocation> allocations;
    for (const ChallanItem& item : challans().itemsFor(challanOf(studentId, year, month).id)) {
        // Lines already paid have no balance and are skipped, so the allocations add up to exactly
        // what the challan still owes.
        if (item.balance() > Money()) {
            allocations.append({*item.id, item.balance()});
        }
    }
    return allocations;
}

}  // namespace nivora::testing
