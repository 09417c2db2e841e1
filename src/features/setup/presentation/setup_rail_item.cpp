/*
 * Paints one step of the wizard's rail. Behind the current step it paints a faint accent
 * highlight; behind a done step under the pointer or with focus it paints a hover fill. It then
 * draws a disc holding the step's number or a check mark, and the title cut short to fit.
 * setProgress sets whether the item can be pressed and focused, then repaints. Enter and leave
 * events track the pointer only so that paintEvent can choose the highlight.
 */
#include "features/setup/presentation/setup_rail_item.h"

#include "core/theme/app_theme.h"
#include "core/widgets/theme_color.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace nivora {

namespace {

// These are the row height, the disc's diameter, and the left inset of the disc, which is also the
// title's right margin.
constexpr int itemHeight = 36;
constexpr int circle = 20;
constexpr int inset = 12;

}  // namespace

SetupRailItem::SetupRailItem(int step, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_step(step) {
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Called here so that a new item starts disabled, unfocusable and with the arrow cursor.
    setProgress(Progress::toCome);
}

void SetupRailItem::setProgress(Progress progress) {
    m_progress = progress;
    // Only a done step is enabled, so the current step and later steps cannot be pressed or
    // reached with Tab.
    const bool tappable = progress == Progress::done;
    setEnabled(tappable);
    setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize SetupRailItem::sizeHint() const {
    return {200, itemHeight};
}

void SetupRailItem::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SetupRailItem::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SetupRailItem::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const ThemeColors& colors = theme.colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // One pixel is trimmed at the top and bottom, so the highlights of stacked items do not touch.
    const QRectF row = QRectF(rect()).adjusted(0, 1, 0, -1);
    if (m_progress == Progress::current) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colors.accent, 0.12));
        painter.drawRoundedRect(row, 6, 6);
    } else if (m_progress == Progress::done && (m_hovered || hasFocus())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.hoverFill);
        painter.drawRoundedRect(row, 6, 6);
    }

    // The disc is centred vertically: with the 36-pixel height its top is at (36 - 20) / 2 = 8.
    const QRectF disc(inset, (height() - circle) / 2.0, circle, circle);
    const bool filled = m_progress != Progress::toCome;
    painter.setPen(Qt::NoPen);
    painter.setBrush(filled ? colors.accent : colors.secondaryFill);
    painter.drawEllipse(disc);
    if (m_progress == Progress::done) {
        QPainterPath check;
        check.moveTo(disc.left() + 5.5, disc.center().y() + 0.5);
        check.lineTo(disc.left() + 8.8, disc.center().y() + 3.6);
        check.lineTo(disc.right() - 5.2, disc.center().y() - 3.4);
        painter.setPen(QPen(colors.onAccent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    } else {
        QFont number = theme.font(TextStyle::caption);
        number.setWeight(QFont::DemiBold);
        painter.setFont(number);
        painter.setPen(filled ? colors.onAccent : colors.textSecondary);
        // m_step counts from zero, so step 0 shows "1".
        painter.drawText(disc, Qt::AlignCenter, QString::number(m_step + 1));
    }

    QFont titleFont = theme.font(TextStyle::body);
    if (m_progress == Progress::current) {
        titleFont.setWeight(QFont::DemiBold);
    }
    painter.setFont(titleFont);
    painter.setPen(m_progress == Progress::current ? colors.text : colors.textSecondary);
    // The title starts 10 pixels after the disc and stops inset pixels before the right edge. At a
    // width of 200, disc.right() is 32, so the box runs from 42 to 188 and is 146 wide.
    const QRectF titleBox(disc.right() + 10, 0, width() - disc.right() - 10 - inset, height());
    // The title is cut with an ellipsis to that width, so a long title never runs past the right
    // margin.
    const QString shown = QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight,
                                                             static_cast<int>(titleBox.width()));
    painter.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
}

}  // namespace nivora
