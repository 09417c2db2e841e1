#pragma once

#include "core/academics/session.h"

namespace nivora {

// The values proposed for a new school or a new session.
class Presets {
public:
    Presets() = delete;

    // A new, unsaved session for the academic year that starts in April of `year`: "2025-26",
    // from 1 April 2025 to 31 March 2026, no wing, active.
    static Session sessionFor(int year);
};

}  // namespace nivora
