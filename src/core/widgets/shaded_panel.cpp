/*
 * Draws a rounded box with the theme's divider outline and secondary fill behind a vertical
 * layout, whose margins all equal the given padding and whose children sit 8 px apart.
 */
#include "core/widgets/shaded_panel.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace nivora {

ShadedPanel::ShadedPanel(int padding, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(8);
}

void ShadedPanel::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colors.divider, 1));
    painter.setBrush(colors.secondaryFill);
    // The half-pixel inset puts the 1 px outline on whole pixels inside the widget, so no edge is
    // clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius,
                            cornerRadius);
}

}  // namespace nivora
