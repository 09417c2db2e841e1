/*
 * Paints a month as a toggle button. m_on is set from outside through setOn, and hover is tracked
 * by the enter and leave handlers. A pill that is on fills with the accent color; a hovered pill
 * that is off uses the hover color. Focus adds an inner ring, and the label is drawn centered at
 * 12 pixels.
 */
#include "features/setup/presentation/setup_month_pill.h"

#include "core/theme/app_theme.h"

#include <QPainter>

namespace nivora {

SetupMonthPill::SetupMonthPill(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    setText(label);
    // The size is fixed once from the label's size hint.
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
}

void SetupMonthPill::setOn(bool on) {
    // Repaints only when the value actually changes.
    if (on != m_on) {
        m_on = on;
        update();
    }
}

void SetupMonthPill::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel border on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_on ? colors.accent : colors.control;
    if (m_hovered && !m_on) {
        fill = colors.controlHover;
    }
    painter.setPen(QPen(m_on ? colors.accent : colors.stroke, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 4, 4);
    if (hasFocus()) {
        painter.setPen(QPen(colors.text, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 3, 3);
    }
    QFont font = theme.font(TextStyle::body);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(m_on ? colors.onAccent : colors.text);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void SetupMonthPill::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    // The base handler still runs after the hover flag is set.
    QAbstractButton::enterEvent(event);
}

void SetupMonthPill::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace nivora
