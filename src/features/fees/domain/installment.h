#pragma once

#include "core/money.h"

#include <QDate>

#include <optional>

namespace nivora {

// One instalment of a plan: an amount the family agreed to pay by a date.
struct Installment {
    // Nothing for an instalment of a schedule not stored yet.
    std::optional<qint64> id{};
    // 1 for the first.
    int seq = 1;
    QDate dueDate{};
    // Always above zero once stored.
    Money amount{};

    bool operator==(const Installment&) const = default;
};

}  // namespace nivora
