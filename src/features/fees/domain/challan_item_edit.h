#pragma once

#include "core/money.h"
#include "features/fees/domain/charge_edit.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace nivora {

// One entry of the log of charges added, changed or removed on an issued challan.
struct ChallanItemEdit {
    qint64 id = 0;
    QString description{};
    ChargeEdit action = ChargeEdit::changed;
    // Zero for the side that does not exist (nothing before an addition, after a removal).
    Money oldAmount{};
    Money newAmount{};
    QDateTime changedAt{};
    std::optional<QString> reason{};
    std::optional<QString> changedBy{};

    bool operator==(const ChallanItemEdit&) const = default;
};

}  // namespace nivora
