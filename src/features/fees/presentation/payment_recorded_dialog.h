#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace nivora {

class AppScope;

// What the office chose to print once a payment was recorded.
enum class PaymentRecordedChoice { nothing, challan, receipt };

// Asks "Print anything for the parent?" after a payment, offering "Nothing", the updated
// challan (only when `challanId` is given) and the receipt. The chosen preview opens as a full
// page over `parent`, unless `parent` has been closed meanwhile; `onPreviewClosed` runs once it
// is closed again, and at once when nothing is opened.
PaymentRecordedChoice showPaymentRecorded(QWidget* parent, AppScope& scope,
                                          const QString& receiptNo,
                                          std::optional<qint64> challanId = std::nullopt,
                                          const QString& challanNo = {},
                                          std::function<void()> onPreviewClosed = {});

}  // namespace nivora
