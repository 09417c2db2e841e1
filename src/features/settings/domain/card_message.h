#pragma once

#include <QString>

namespace nivora {

// The result of a settings card's long action, shown in a bar at the card's top until it is
// closed: a success, or a failure with its sentence.
struct CardMessage {
    QString text;
    bool isError = false;

    bool operator==(const CardMessage&) const = default;
};

}  // namespace nivora
