/*
 * Builds the short line and the explaining sentence shown after a fee action: an advance refunded,
 * an advance charged to a named challan, or a number of months billed.
 */
#include "features/students/domain/fee_action_notice.h"

#include "features/students/domain/student_texts.h"

namespace nivora {

FeeActionNotice FeeActionNotice::refunded() {
    return {QStringLiteral("Advance refunded"),
            QStringLiteral("It comes off the collection figures for today, and is listed in the "
                           "Cancellations, Write-offs and Refunds report.")};
}

FeeActionNotice FeeActionNotice::charged(const QString& challanNo) {
    return {QStringLiteral("Charged to ") + challanNo,
            QStringLiteral("It is on that month's bill now, and can be paid with the rest of it or "
                           "on its own.")};
}

FeeActionNotice FeeActionNotice::billed(int months) {
    // StudentTexts::count gets the month count together with both the singular and the plural
    // word.
    return {StudentTexts::count(months, QStringLiteral("month"), QStringLiteral("months")) +
                QStringLiteral(" billed"),
            QStringLiteral("Take the payment against them when it arrives.")};
}

}  // namespace nivora
