#pragma once

#include "core/money.h"

#include <QString>

namespace nivora {

// One allocation printed on a receipt.
struct ReceiptLine {
    int periodYear = 0;
    int periodMonth = 1;
    // The text of the challan line.
    QString description{};
    Money amount{};
    QString studentName{};

    bool operator==(const ReceiptLine&) const = default;
};

}  // namespace nivora
