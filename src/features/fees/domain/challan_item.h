#pragma once

#include "core/money.h"
#include "features/fees/domain/concession_share.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

// One line of a challan, as the view challan_item_balances gives it, or as the challan
// builder makes it before it is written.
struct ChallanItem {
    // Nothing for a line not written yet.
    std::optional<qint64> id{};
    qint64 challanId = 0;
    // Nothing for an extra charge and for the late fee.
    std::optional<qint64> feeHeadId{};
    QString description{};
    Money amount{};
    // Standing discounts applied when the line was made plus discounts given at payment.
    Money concession{};
    // The sum of the payment allocations to the line.
    Money paid{};
    // Which discounts make up `concession`: filled on lines the builder makes, empty on lines
    // read back.
    QList<ConcessionShare> shares{};

    Money balance() const { return amount - concession - paid; }

    bool operator==(const ChallanItem&) const = default;
};

}  // namespace nivora
