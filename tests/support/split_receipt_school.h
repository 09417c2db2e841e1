#pragma once

#include "features/fees/domain/payment_allocation.h"
#include "support/fixture_school.h"

#include <QList>

namespace nivora::testing {

// The fixture school with session 2024-25 behind it (FixtureSchool::addOlderSession), as in
// ArchivedSchool but not yet archived, so that a receipt can reach across the two sessions:
// March 2025 is billed under 2024-25 and April 2025 under 2025-26, and every March challan is
// paid on 5 March but Ali's and Bilal's, which stay open for a receipt that pays them together
// with April. 2024-25 is settled, and can be archived, once they are paid.
class SplitReceiptSchool : public FixtureSchool {
public:
    SplitReceiptSchool();

    // Every line the student still owes on the month's challan, paid in full.
    QList<PaymentAllocation> inFull(qint64 studentId, int year, int month);
    // Archives 2024-25 through the program's own ArchiveService; its record as it reads back.
    ArchivedSession archiveOlder() { return archive(olderSession); }

    qint64 olderSession = 0;
};

}  // namespace nivora::testing
