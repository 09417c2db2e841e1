/*
 * Paints a QAbstractButton as link text in the theme font for its style, elided to the current
 * width. sizeHint asks for the full text, and minimumSizeHint asks for no more than three ellipsis
 * widths, so layouts can squeeze it. Hover and focus only switch the underline, and Enter is
 * turned into a click.
 */
#include "core/widgets/link_button.h"

#include "core/theme/app_theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace nivora {

namespace {

// Added above and below the text line in both size hints; paintEvent centres the text vertically
// in the full rect.
constexpr int verticalPadding = 4;

}  // namespace

LinkButton::LinkButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QFont LinkButton::textFont() const {
    return AppTheme::current().font(m_style);
}

void LinkButton::setTextStyle(TextStyle style) {
    m_style = style;
    // updateGeometry is called because a new style changes the font and so both size hints.
    // setColor only repaints.
    updateGeometry();
    update();
}

void LinkButton::setColor(ThemeColor color) {
    m_color = color;
    update();
}

QString LinkButton::shownText() const {
    return QFontMetrics(textFont()).elidedText(text(), Qt::ElideRight, width());
}

QSize LinkButton::sizeHint() const {
    const QFontMetrics metrics(textFont());
    return {metrics.horizontalAdvance(text()) + 1, metrics.height() + 2 * verticalPadding};
}

QSize LinkButton::minimumSizeHint() const {
    const QFontMetrics metrics(textFont());
    // A long label may shrink down to three ellipsis widths. A short one never asks for less than
    // its own text plus one pixel, because qMin takes the smaller of the two.
    const int ellipsis = metrics.horizontalAdvance(u'…') * 3;
    return {qMin(metrics.horizontalAdvance(text()) + 1, ellipsis),
            metrics.height() + 2 * verticalPadding};
}

void LinkButton::paintEvent(QPaintEvent*) {
    const ThemeColors& colors = AppTheme::current().colors();
    QPainter painter(this);
    QFont font = textFont();
    // The underline appears only while enabled, so a disabled link stays plain even with focus or
    // under the pointer.
    font.setUnderline(isEnabled() && (m_hovered || hasFocus()));
    painter.setFont(font);
    painter.setPen(isEnabled() ? colorOf(m_color, colors) : colors.textDisabled);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void LinkButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses a focused link, as it would a focused push button, and goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled()) {
            click();
        }
        // Accepted even when disabled, so Enter stops here and does not travel on to the parent.
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LinkButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace nivora
