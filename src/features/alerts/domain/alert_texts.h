#pragma once

#include <QString>

#include <optional>

namespace nivora {

// How the alerts list writes an alert's age and its guardian's phone.
class AlertTexts {
public:
    AlertTexts() = delete;

    // "in 3d" while the oldest due date is ahead or today, "12d" once it has passed.
    static QString age(int days) {
        return days < 1 ? QStringLiteral("in %1d").arg(-days) : QStringLiteral("%1d").arg(days);
    }
    // The phone as shown, or "—" without one.
    static QString phone(const std::optional<QString>& phone);
};

}  // namespace nivora
