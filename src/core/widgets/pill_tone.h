#pragma once

#include "core/theme/app_theme.h"

#include <QColor>

namespace nivora {

// What a status pill's colour says.
enum class PillTone {
    neutral,  // plain state, no emphasis
    success,  // settled, done
    caution,  // needs attention soon
    danger,   // problem, overdue, locked
    info,     // informational mark
};

inline QColor pillToneColor(PillTone tone, const ThemeColors& colors) {
    switch (tone) {
        case PillTone::neutral:
            return colors.textSecondary;
        case PillTone::success:
            return colors.green;
        case PillTone::caution:
            return colors.orange;
        case PillTone::danger:
            return colors.red;
        case PillTone::info:
            return colors.accent;
    }
    return colors.textSecondary;
}

}  // namespace nivora
