/*
 * Paints a one-pixel rule in the theme's divider colour, read at each paint; the orientation fixes
 * the height or the width at 1 and leaves the other to the layout.
 */
#include "core/widgets/divider_line.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace nivora {

DividerLine::DividerLine(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
    } else {
        setFixedWidth(1);
    }
}

void DividerLine::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppTheme::current().colors().divider);
}

}  // namespace nivora
