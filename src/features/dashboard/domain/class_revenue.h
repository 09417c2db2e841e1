#pragma once

#include "core/money.h"

#include <QString>

namespace nivora {

// Everything ever billed to the students now in one class, and what of it is paid.
struct ClassRevenue {
    // The class name, " - " and the section.
    QString className;
    Money billed;
    Money paid;
    int students = 0;

    bool operator==(const ClassRevenue&) const = default;
};

}  // namespace nivora
