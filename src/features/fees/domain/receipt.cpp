/*
 * Totals a receipt: the advance taken plus every printed line's amount.
 */
#include "features/fees/domain/receipt.h"

namespace nivora {

Money Receipt::total() const {
    Money sum = advance;
    for (const ReceiptLine& line : lines) {
        sum += line.amount;
    }
    return sum;
}

}  // namespace nivora
