#pragma once

#include <QDate>

namespace nivora {

// A span of calendar days, both ends included.
struct DateRange {
    QDate from;
    QDate to;

    bool operator==(const DateRange&) const = default;
};

}  // namespace nivora
