/*
 * Turns an advance into the single ledger line that lists of advances show, with its use so far
 * spelt out in the details.
 */
#include "features/fees/domain/advance_credit.h"

namespace nivora {

LedgerEntry AdvanceCredit::entry() const {
    QStringList details{method.label()};
    // Applied and refunded appear only when above zero; "still held" always appears, even at zero,
    // and a note that is blank after trimming is dropped.
    if (applied.paisa() > 0) {
        details << QStringLiteral("applied ") + applied.format();
    }
    if (refunded.paisa() > 0) {
        details << QStringLiteral("refunded ") + refunded.format();
    }
    details << QStringLiteral("still held ") + remaining().format();
    const QString trimmedNote = note.value_or(QString()).trimmed();
    if (!trimmedNote.isEmpty()) {
        details << trimmedNote;
    }
    // The whole amount goes in as credit with a zero debit; the balance is left empty. The title
    // is the receipt number when there is one.
    return LedgerEntry{
        .date = receivedOn.startOfDay(),
        .kind = LedgerEntryKind::advance,
        .title = receiptNo ? QStringLiteral("Receipt ") + *receiptNo
                           : QStringLiteral("Advance received"),
        .details = details,
        .debit = Money(),
        .credit = amount,
        .balance = std::nullopt,
        .paidLate = false,
        .status = std::nullopt,
    };
}

}  // namespace nivora
