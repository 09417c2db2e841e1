#pragma once

#include "core/settings/app_settings.h"
#include "features/alerts/domain/alert_summary.h"

#include <optional>
#include <utility>

namespace nivora {

class Clock;
class Database;

// Finds every student who owes money that is overdue or falls due within three days, graded
// by the age of the oldest unpaid challan with the alert settings it was built with. Challans
// on an instalment plan whose payments are on schedule raise no alert.
class AlertRepository {
public:
    AlertRepository(Database& database, const Clock& clock, AppSettings settings)
        : m_database(database), m_clock(clock), m_settings(std::move(settings)) {}

    // As of the clock's current moment; a database error throws DatabaseException.
    AlertSummary load() const;

    // The grade of an oldest unpaid challan `days` overdue (negative while still ahead);
    // nothing when it falls due more than three days ahead.
    static std::optional<AlertSeverity> grade(int days, int warningDays, int criticalDays);

    // How many days ahead a due date raises a "Due soon" alert.
    static constexpr int dueSoonDays = 3;

private:
    Database& m_database;
    const Clock& m_clock;
    AppSettings m_settings;
};

}  // namespace nivora
