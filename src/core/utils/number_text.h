#pragma once

#include <QString>

namespace nivora {

// The number of a percentage as every label and value box writes it.
class NumberText {
public:
    NumberText() = delete;

    // A whole number without a decimal point (10.0 gives "10"), anything else as the shortest
    // decimal text that reads back as the same number ("12.5", "33.33", "0.05").
    static QString trimmed(double number);
};

}  // namespace nivora
