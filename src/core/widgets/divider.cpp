/*
 * Paints a one-pixel-high strip across its full width in the theme's divider colour, read afresh
 * at each paint.
 */
#include "core/widgets/divider.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace nivora {

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppTheme::current().colors().divider);
}

}  // namespace nivora
