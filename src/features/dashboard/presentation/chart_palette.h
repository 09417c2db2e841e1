#pragma once

#include <QColor>
#include <QList>

namespace nivora {

class AppTheme;

// The colours the dashboard's charts share, one set per theme.
struct ChartPalette {
    QColor collected;
    QColor billed;
    // The aging segments by their place in the bar.
    QList<QColor> agingRamp;
    QColor grid;
    QColor axisLabel;
    QColor tooltipBackground;

    static ChartPalette light();
    static ChartPalette dark();
    static ChartPalette of(const AppTheme& theme);
    // The palette of the theme in use.
    static ChartPalette current();
};

}  // namespace nivora
