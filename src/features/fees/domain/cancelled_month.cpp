/*
 * Builds the cancellation mark: an invalid date drops the "on" part, and a blank reason drops the
 * colon, leaving just "Cancelled".
 */
#include "features/fees/domain/cancelled_month.h"

#include "core/fmt.h"

namespace nivora {

QString CancelledMonth::mark() const {
    const QString reasonText = reason.trimmed();
    QString text = cancelledOn.isValid()
                       ? QStringLiteral("Cancelled on ") + Fmt::date(cancelledOn)
                       : QStringLiteral("Cancelled");
    if (!reasonText.isEmpty()) {
        text += QStringLiteral(": ") + reasonText;
    }
    return text;
}

}  // namespace nivora
