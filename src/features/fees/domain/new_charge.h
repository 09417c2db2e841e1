#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

namespace nivora {

// A charge the office adds to an issued challan: a book, a uniform, a trip, or a fee head
// billed late.
struct NewCharge {
    qint64 challanId = 0;
    // As typed; stored trimmed.
    QString description{};
    Money amount{};
    // The fee head billed; nothing for an extra charge.
    std::optional<qint64> feeHeadId{};
    // Why it was added and who added it, each stored trimmed, nothing when blank.
    std::optional<QString> reason{};
    std::optional<QString> addedBy{};
};

}  // namespace nivora
