/*
 * Paints one navigation button entirely by hand: background, accent bar, focus ring, icon,
 * optional badge and elided label. Selection and badge arrive through setSelected and setBadge,
 * and hover comes from enter and leave events. Each of these only stores state and calls update;
 * paintEvent reads it all back on the next repaint.
 */
#include "core/widgets/navigation_item.h"

#include "core/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace nivora {

NavigationItem::NavigationItem(const QIcon& icon, const QString& label, bool selectable,
                               QWidget* parent)
    : QAbstractButton(parent), m_selectable(selectable) {
    setIcon(icon);
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click does not put the focus ring on the item.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavigationItem::setBadge(int count) {
    m_badge = count;
    update();
}

void NavigationItem::setSelected(bool selected) {
    m_selected = selected;
    update();
}

QSize NavigationItem::sizeHint() const {
    // A fixed hint. The Expanding horizontal policy lets the pane widen the item, while the Fixed
    // vertical policy holds it at 36 px.
    return {200, 36};
}

void NavigationItem::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NavigationItem::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void NavigationItem::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Everything is drawn inside a rect inset 4 px at the sides and 2 px at top and bottom,
    // leaving gaps between neighbouring items.
    const QRectF area = QRectF(rect()).adjusted(4, 2, -4, -2);
    if (m_selected || m_hovered || isDown()) {
        QColor fill = colors.hoverFill;
        if (m_selected) {
            fill = colors.secondaryFill;
            // The selected fill is the secondary fill at low alpha, stronger in the dark theme
            // (0x18, 24 of 255) than in the light one (0x0C, 12).
            fill.setAlpha(theme.isDark() ? 0x18 : 0x0C);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(area, 4, 4);
    }
    if (m_selected) {
        painter.setBrush(colors.accent);
        const qreal barHeight = 16;
        // A bar 3 px wide and 16 px tall, centred on the item's height at the inset's left edge.
        // The pen is still NoPen from the fill, because the fill block always runs when the item
        // is selected.
        painter.drawRoundedRect(
            QRectF(area.left(), area.center().y() - barHeight / 2, 3, barHeight), 1.5, 1.5);
    }
    if (hasFocus()) {
        painter.setPen(QPen(colors.text, 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so the 1 px stroke falls on whole pixels inside the area.
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

    // A 16 px icon placed 12 px inside the area and centred vertically: at height 36 its top is 36
    // / 2 - 8 = 10.
    const QRect iconRect(static_cast<int>(area.left()) + 12, height() / 2 - 8, 16, 16);
    icon().paint(&painter, iconRect);

    QRect textRect = rect().adjusted(iconRect.right() + 14, 0, -12, 0);
    if (m_badge > 0) {
        const QString number = QString::number(m_badge);
        QFont badgeFont = theme.font(TextStyle::caption);
        badgeFont.setPixelSize(11);
        badgeFont.setWeight(QFont::DemiBold);
        const QFontMetrics metrics(badgeFont);
        // At least 18 px wide, so one or two digits give a round pill. For example, "128" with a
        // 20 px advance gets 30 px.
        const int badgeWidth = qMax(18, metrics.horizontalAdvance(number) + 10);
        const QRectF badgeRect(textRect.right() - badgeWidth + 1, height() / 2.0 - 9, badgeWidth,
                               18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.accent);
        painter.drawRoundedRect(badgeRect, 9, 9);
        painter.setPen(colors.onAccent);
        painter.setFont(badgeFont);
        painter.drawText(badgeRect, Qt::AlignCenter, number);
        // The label's right edge moves to 6 px before the badge, so the elided label never runs
        // under it.
        textRect.setRight(static_cast<int>(badgeRect.left()) - 6);
    }

    // The label is bold while selected.
    QFont labelFont = theme.font(m_selected ? TextStyle::bodyStrong : TextStyle::body);
    painter.setFont(labelFont);
    painter.setPen(colors.text);
    const QString label =
        QFontMetrics(labelFont).elidedText(text(), Qt::ElideRight, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, label);
}

}  // namespace nivora
