/*
 * Paints in the caption font and tertiary colour, centred and wrapped, and restores the painter
 * afterwards so the caller's font and pen are unchanged.
 */
#include "features/dashboard/presentation/no_data_label.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace nivora {

void paintNoData(QPainter& painter, const QRectF& box, const QString& message) {
    const AppTheme& theme = AppTheme::current();
    painter.save();
    painter.setFont(theme.font(TextStyle::caption));
    painter.setPen(theme.colors().textTertiary);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.restore();
}

}  // namespace nivora
