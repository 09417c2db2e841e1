#pragma once

#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"

#include <QList>
#include <QString>

namespace nivora {

// The read-only summary of the school's rules on the settings page's school setup card: one
// label and one value per line, changed only through the setup wizard.
class SchoolSummary {
public:
    struct Line {
        QString label;
        QString value;

        bool operator==(const Line&) const = default;
    };

    SchoolSummary() = delete;

    static QList<Line> lines(const SchoolProfile& profile, const AppSettings& settings);
};

}  // namespace nivora
