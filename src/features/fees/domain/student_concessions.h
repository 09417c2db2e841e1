#pragma once

#include "features/fees/domain/concession.h"

#include <QList>

namespace nivora {

// The discounts of one student, in the order the store gave them (for the active ones: by
// start date, then id). The order matters: an earlier discount keeps its share first when
// stacked discounts would take a line below zero.
struct StudentConcessions {
    QList<Concession> list{};

    bool operator==(const StudentConcessions&) const = default;
};

}  // namespace nivora
