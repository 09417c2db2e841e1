#pragma once

#include <QDate>
#include <QString>

namespace nivora {

// A month of a student whose challan was cancelled: when, and why, as the cancellation was
// logged. Billing that month again brings back every fee the cancellation took off, so the
// billing run shows it before anything is written.
struct CancelledMonth {
    QDate cancelledOn{};
    QString reason{};

    // "Cancelled on 05/05/2025: Billed the wrong class".
    QString mark() const;

    bool operator==(const CancelledMonth&) const = default;
};

}  // namespace nivora
