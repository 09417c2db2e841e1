#pragma once

#include "core/theme/app_theme.h"

#include <QColor>

namespace nivora {

// A colour named by its role rather than its value, so that whatever is painted with it
// follows the theme in use at paint time: a switch between light and dark recolours it.
enum class ThemeColor {
    text,
    textSecondary,
    textTertiary,
    textDisabled,
    accent,
    green,
    orange,
    red,
};

inline QColor colorOf(ThemeColor role, const ThemeColors& colors) {
    switch (role) {
        case ThemeColor::text:
            return colors.text;
        case ThemeColor::textSecondary:
            return colors.textSecondary;
        case ThemeColor::textTertiary:
            return colors.textTertiary;
        case ThemeColor::textDisabled:
            return colors.textDisabled;
        case ThemeColor::accent:
            return colors.accent;
        case ThemeColor::green:
            return colors.green;
        case ThemeColor::orange:
            return colors.orange;
        case ThemeColor::red:
            return colors.red;
    }
    return colors.text;
}

inline QColor colorOf(ThemeColor role) {
    return colorOf(role, AppTheme::current().colors());
}

// `color` at the given opacity (0 to 1), whatever opacity it had.
inline QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(opacity);
    return color;
}

// `color` with its opacity multiplied by `opacity` (0 to 1).
inline QColor fadedColor(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

}  // namespace nivora
