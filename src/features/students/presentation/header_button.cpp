/*
 * Draws a push button whose icon and label are centred together with iconGap pixels between them,
 * in place of the style's own spacing. The size hints widen the style's hints by the difference.
 * paintEvent lets the style draw the button with no text or icon, then paints the icon and an
 * elided label itself.
 */
#include "features/students/presentation/header_button.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace nivora {

HeaderButton::HeaderButton(const QIcon& icon, const QString& label, QWidget* parent)
    : QPushButton(icon, label, parent) {
    // The 14-pixel icon size also sets the icon's share of the centring and its vertical placement
    // in paintEvent.
    setIconSize(QSize(14, 14));
}

QSize HeaderButton::sizeHint() const {
    // iconGap 6 minus styleGap 4 makes the hint 2 pixels wider than the style's, room for the
    // larger gap.
    return QPushButton::sizeHint() + QSize(iconGap - styleGap, 0);
}

QSize HeaderButton::minimumSizeHint() const {
    return QPushButton::minimumSizeHint() + QSize(iconGap - styleGap, 0);
}

void HeaderButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button without its content; the icon and the label follow here.
    const QString label = option.text;
    const QIcon shownIcon = option.icon;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QFontMetrics metrics(font());
    const int labelWidth = metrics.horizontalAdvance(label);
    // With no icon, no gap is kept. With an icon at 14 pixels, the label starts 14 + 6 = 20 pixels
    // after the block's left edge.
    const int shownIconWidth = shownIcon.isNull() ? 0 : iconSize().width() + iconGap;
    // Icon and label are centred as one block. qMax keeps a block wider than the contents from
    // starting left of them: contents 100 and block 120 give an offset of 0, not -10.
    const int left =
        contents.left() + qMax(0, (contents.width() - shownIconWidth - labelWidth) / 2);
    if (!shownIcon.isNull()) {
        // The +1 sets the icon one pixel below exact vertical centre.
        const QRect iconBox(QPoint(left, contents.center().y() - iconSize().height() / 2 + 1),
                            iconSize());
        shownIcon.paint(&painter, iconBox, Qt::AlignCenter,
                        isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    // The label runs from after the icon to the contents' inclusive right edge, hence the +1; a
    // label wider than that is elided on the right.
    const QRect labelBox(left + shownIconWidth, contents.top(),
                         contents.right() + 1 - left - shownIconWidth, contents.height());
    style()->drawItemText(&painter, labelBox, Qt::AlignLeft | Qt::AlignVCenter, option.palette,
                          isEnabled(), metrics.elidedText(label, Qt::ElideRight, labelBox.width()),
                          QPalette::ButtonText);
}

}  // namespace nivora
