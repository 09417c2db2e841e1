/*
 * Returns the fixed moment when one is set and the system time otherwise. Fixing always stores
 * local time, and advance() starts from now(), so it fixes a following clock.
 */
#include "core/utils/clock.h"

namespace nivora {

Clock Clock::fixedAt(const QDateTime& moment) {
    Clock clock;
    clock.setNow(moment);
    return clock;
}

QDateTime Clock::now() const {
    return m_fixed ? *m_fixed : QDateTime::currentDateTime();
}

QDate Clock::today() const {
    return now().date();
}

void Clock::setNow(const QDateTime& moment) {
    m_fixed = moment.toLocalTime();
}

void Clock::advance(std::chrono::milliseconds step) {
    setNow(now().addMSecs(step.count()));
}

}  // namespace nivora
