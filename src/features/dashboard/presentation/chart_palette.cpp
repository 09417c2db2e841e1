/*
 * Builds the two fixed chart colour sets, and picks between them by whether the theme is dark.
 */
#include "features/dashboard/presentation/chart_palette.h"

#include "core/theme/app_theme.h"

namespace nivora {

ChartPalette ChartPalette::light() {
    // The fields follow ChartPalette's order: collected, billed, the four-colour aging ramp, grid,
    // axis label and tooltip background.
    return {QColor(0x08, 0x91, 0xB2),
            QColor(0xEB, 0x68, 0x34),
            {QColor(0x4F, 0xBA, 0xD2), QColor(0x1F, 0xA1, 0xBF), QColor(0x0A, 0x83, 0xA2),
             QColor(0x09, 0x5A, 0x76)},
            QColor(0xE1, 0xE0, 0xD9),
            QColor(0x89, 0x87, 0x81),
            QColor(Qt::white)};
}

ChartPalette ChartPalette::dark() {
    return {QColor(0x16, 0xA3, 0xC0),
            QColor(0xD9, 0x59, 0x26),
            {QColor(0x8F, 0xDC, 0xEC), QColor(0x4F, 0xC0, 0xDA), QColor(0x16, 0xA3, 0xC0),
             QColor(0x0E, 0x7C, 0x96)},
            QColor(0x2C, 0x2C, 0x2A),
            QColor(0x89, 0x87, 0x81),
            QColor(0x2B, 0x2B, 0x2B)};
}

// of and current differ only in where the theme comes from.
ChartPalette ChartPalette::of(const AppTheme& theme) {
    return theme.isDark() ? dark() : light();
}

ChartPalette ChartPalette::current() {
    return of(AppTheme::current());
}

}  // namespace nivora
