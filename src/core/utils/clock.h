#pragma once

#include <QDate>
#include <QDateTime>

#include <chrono>
#include <optional>

namespace nivora {

// Where the program asks what day and time it is. A default clock follows the system clock;
// a fixed clock stands still at a chosen local moment and moves only when told to, so every
// rule that depends on the date can be tried on any day.
class Clock {
public:
    Clock() = default;
    static Clock fixedAt(const QDateTime& moment);

    // The current local moment.
    QDateTime now() const;
    // The current local calendar day.
    QDate today() const;

    bool isFixed() const { return m_fixed.has_value(); }
    // From now on the clock stands at `moment` (taken as local time).
    void setNow(const QDateTime& moment);
    // Moves the clock on by `step`; a clock that follows the system is first fixed at the
    // current moment.
    void advance(std::chrono::milliseconds step);
    // Follows the system clock again.
    void followSystem() { m_fixed.reset(); }

private:
    std::optional<QDateTime> m_fixed;
};

}  // namespace nivora
