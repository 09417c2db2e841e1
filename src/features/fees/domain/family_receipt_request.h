#pragma once

#include "features/fees/domain/receipt_request.h"

namespace nivora {

// One receipt over the charges of several children of one family.
struct FamilyReceiptRequest {
    qint64 familyId = 0;
    // The child for whom money left over is held; not looked at without an advance.
    qint64 advanceFor = 0;
    // What the receipt pays, discounts and holds, as for one student; its studentId is not
    // looked at: the charges may be any of the family's children's, and advanceFor names who
    // the money left over is held for.
    ReceiptRequest request{};

    // The same payment as a receipt whose advance is held for `advanceFor`.
    ReceiptRequest receipt() const {
        ReceiptRequest receipt = request;
        receipt.studentId = advanceFor;
        return receipt;
    }
};

}  // namespace nivora
