/*
 * Shows a logo from raw image bytes in a fixed square: setLogo decodes the bytes only when they
 * change, and paintEvent draws a rounded frame with the fitted pixmap or a document glyph.
 */
#include "core/widgets/setup_logo_preview.h"

#include "core/theme/app_theme.h"
#include "core/widgets/glyph_painter.h"

#include <QPainter>

namespace nivora {

SetupLogoPreview::SetupLogoPreview(QWidget* parent, int side) : QWidget(parent), m_side(side) {
    setFixedSize(side, side);
}

void SetupLogoPreview::setLogo(const std::optional<QByteArray>& bytes) {
    const QByteArray next = bytes.value_or(QByteArray());
    // Same bytes return early unless they are non-empty and the last decode gave a null pixmap;
    // then they are decoded again.
    if (next == m_bytes && (next.isEmpty() || !m_logo.isNull())) {
        return;
    }
    m_bytes = next;
    // Cleared first, so bytes that fail to load leave a null pixmap and the placeholder shows.
    m_logo = QPixmap();
    if (!next.isEmpty()) {
        m_logo.loadFromData(next);
    }
    update();
}

void SetupLogoPreview::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(colors.stroke);
    painter.setBrush(colors.control);
    // Corner radius 6 for boxes of 64 pixels or more, 4 for smaller ones.
    painter.drawRoundedRect(frame, m_side >= defaultSide ? 6 : 4, m_side >= defaultSide ? 6 : 4);
    // The placeholder mark is 3/8 of the side, e.g. 24 in a 64 box, centred.
    const int mark = m_side * 3 / 8;
    if (m_logo.isNull()) {
        GlyphPainter::paint(painter, GlyphPainter::Glyph::document,
                            QRectF((m_side - mark) / 2.0, (m_side - mark) / 2.0, mark, mark),
                            colors.textTertiary);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits within the side minus 8, keeping the aspect ratio: a 200x100 logo in a 64 box becomes
    // 56x28, placed at (4, 18).
    const QSize fitted = m_logo.size().scaled(QSize(m_side - 8, m_side - 8), Qt::KeepAspectRatio);
    const QRect target(QPoint((m_side - fitted.width()) / 2, (m_side - fitted.height()) / 2),
                       fitted);
    painter.drawPixmap(target, m_logo);
}

}  // namespace nivora
